#pragma once

// The Salons section: the salon list with its header and "Salon Actions" bar beside the detail of
// the selected salon, of a draft, or "No Salon Selected".

#include <QColor>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QSplitter>
#include <QString>

#include "app/AppServices.h"
#include "workspaces/DraftFlagBinding.h"

class AlertPresenter;
class QLabel;
class QListWidget;
class QToolButton;
class QVBoxLayout;
class SalonDetailView;
class SalonsSection;

struct SalonDeletionRequest;

class SalonsView : public QSplitter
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

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What one row of the list shows.
    struct ListRow {
        QString name;
        QString detail;
        QString symbol;
        QColor color;
        QString id;
        QString toolTip;
        bool operator==(const ListRow &) const = default;
    };
    class ListItem;

    QWidget *makeSidebar();
    void fillList();
    void refreshSidebar();
    void rebuildDetail();
    bool keepsDetailBuiltBeforeAppearing() const;
    void listSelectionChanged();
    void showListContextMenu(const QPoint &position);

    AppServices m_services;
    AlertPresenter &m_alerts;
    SalonsSection *m_section = nullptr;
    QLabel *m_header = nullptr;
    QListWidget *m_list = nullptr;
    QToolButton *m_new = nullptr;
    QToolButton *m_duplicate = nullptr;
    QToolButton *m_delete = nullptr;
    QWidget *m_detailHost = nullptr;
    QVBoxLayout *m_detailLayout = nullptr;
    QPointer<QWidget> m_detailContent;
    SalonDetailView *m_detail = nullptr;
    bool m_appeared = false;
    // The section's first appearance is running (it selects a salon explicitly).
    bool m_appearing = false;
    // The detail view was built before the first appearance and nothing has changed the store
    // since.
    bool m_detailBuiltBeforeAppearing = false;
    // The rows were worked out at construction, in this same turn of the event loop, and the store
    // has not changed since: nothing can have changed a record they show.
    bool m_rowsFreshFromConstruction = false;
    // The day the rows were worked out for: a row's status depends on it.
    QDate m_rowsDay;
    bool m_fillingList = false;
    // The rows the list holds now.
    QList<ListRow> m_rows;
};
