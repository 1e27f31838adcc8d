#pragma once

// The Salons section: the salon list with its header and "Salon Actions" bar beside the detail of
// the selected salon, of a draft, or "No Salon Selected". Unsaved edits of the salon shown, and a
// draft that holds something, are unsaved work for the end of the application.

#include <QColor>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QSplitter>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppServices.h"
#include "platform/KeptSection.h"
#include "workspaces/DraftFlagBinding.h"
#include "workspaces/UnsavedWork.h"

class AlertPresenter;
class QLabel;
class QListWidget;
class QToolButton;
class QVBoxLayout;
class SalonDetailView;
class SalonModel;
class SalonsSection;

struct SalonDeletionRequest;

class SalonsView : public QSplitter, public UnsavedWork, public KeptSection
{
    Q_OBJECT

public:
    SalonsView(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent = nullptr);
    ~SalonsView() override;

    SalonsSection &section() const { return *m_section; }
    // The detail view shown now, or none while "No Salon Selected" shows.
    SalonDetailView *detailView() const { return m_detail; }
    QListWidget *salonList() const { return m_list; }

    // Shows the confirmation and deletes on confirmation; a failure shows its alert.
    void confirmDeletion(const SalonDeletionRequest &request);

    bool hasUnsavedChanges() const override;
    QString unsavedChangesSubject() const override;
    bool saveUnsavedChanges(AlertPresenter &alerts) override;
    void discardUnsavedChanges() override;

    // Hidden, the section keeps its list and lets its detail go; shown again, it selects a salon
    // as on its first appearance and opens it in a new detail.
    void sectionHidden() override;
    void sectionShownAgain() override;
    QWidget *mainList() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What one row of the list shows beside the salon's name.
    struct ListRow {
        QString detail;
        QString symbol;
        QColor color;
        QString toolTip;
    };
    class ListItem;
    ListRow listRow(const SalonModel &salon) const;

    QWidget *makeSidebar();
    void fillList();
    void refreshSidebar();
    void rebuildDetail();
    void removeDetail();
    bool keepsDetailBuiltBeforeAppearing() const;
    // After Create, Save or Cancel: the keyboard goes to the salon list or the entries table,
    // whichever had it last.
    void focusWorkingPlace();
    void listSelectionChanged();
    void showListContextMenu(const QPoint &position);

    AppServices m_services;
    AlertPresenter &m_alerts;
    SalonsSection *m_section = nullptr;
    QLabel *m_header = nullptr;
    QListWidget *m_list = nullptr;
    // The selection the list last showed, to bring a salon selected by other means into view.
    std::optional<QString> m_shownSelectionID;
    QToolButton *m_new = nullptr;
    QToolButton *m_duplicate = nullptr;
    QToolButton *m_delete = nullptr;
    QWidget *m_detailHost = nullptr;
    QVBoxLayout *m_detailLayout = nullptr;
    QPointer<QWidget> m_detailContent;
    SalonDetailView *m_detail = nullptr;
    QPointer<QWidget> m_workingPlace;
    bool m_focusWorkingPlacePending = false;
    bool m_appeared = false;
    // The section's first appearance is running (it selects a salon explicitly).
    bool m_appearing = false;
    // The detail view was built before the first appearance and nothing has changed the store
    // since.
    bool m_detailBuiltBeforeAppearing = false;
    // The rows are worked out when the list first shows them, once per fill (the generation):
    // for the day of the fill, with each closing day written out once.
    quint64 m_rowGeneration = 0;
    QDate m_rowsDay;
    mutable QHash<QDate, QString> m_dayTexts;
    bool m_fillingList = false;
    // The salons the list holds now, in its order.
    std::vector<std::weak_ptr<SalonModel>> m_listed;
    UnsavedWorkRegistry::Registration m_unsavedWork;
};
