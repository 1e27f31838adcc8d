#pragma once

// The detail of one salon (viewing) or of the draft (creating): the name header, the Salon Details
// form, the entries section, and the inspector with the statistics, beside each other in an
// inspector splitter. It presents the entry sheets, Enter Results and the alerts.

#include <QWidget>
#include <memory>

#include "app/AppServices.h"
#include "workspaces/salons/SalonDetailState.h"

class AlertPresenter;
class InspectorSplitter;
class QGroupBox;
class QLabel;
class QPushButton;
class SalonDetailsForm;
class SalonEntriesSection;
class SalonNameHeader;
class SalonStatisticsPanel;
class SalonsSection;

class SalonDetailView : public QWidget
{
    Q_OBJECT

public:
    SalonDetailView(const AppServices &services, SalonsSection &section, SalonModel &salon, QWidget *parent = nullptr);
    SalonDetailView(const AppServices &services, SalonsSection &section, SalonDraft &draft, QWidget *parent = nullptr);
    ~SalonDetailView() override;

    SalonDetailState &state() const { return *m_state; }
    SalonNameHeader *nameHeader() const { return m_header; }
    SalonDetailsForm *form() const { return m_form; }
    SalonEntriesSection *entriesSection() const { return m_entries; }
    SalonStatisticsPanel *statisticsPanel() const { return m_statistics; }
    QLabel *duplicateWarning() const { return m_duplicateWarning; }
    QGroupBox *detailsGroup() const { return m_detailsGroup; }
    QGroupBox *inspectorGroup() const { return m_inspectorGroup; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *cancelDraftButton() const { return m_cancelDraft; }
    InspectorSplitter *splitter() const { return m_splitter; }

    // The section showed this salon: applies a requested entry and publishes the unsaved flag.
    void handleAppear();
    // The section replaced this view (its salon may be gone already): it stops listening to the
    // store and the navigation state before it is deleted.
    void retire();

    // Actions of the buttons and keys. Saving and creating return whether the salon was stored.
    bool saveChanges();
    void cancelChanges();
    bool createSalon();
    void cancelDraft();

    // For the end of the application: stores the edits or the draft, explaining in an alert why
    // a blank or duplicate name cannot be stored; true when stored.
    bool saveUnsavedWork(AlertPresenter &alerts);
    // Drops the edits (Cancel Changes) or the draft.
    void discardUnsavedWork();
    void enterResults();
    void goToSelectedEntryImage();
    void editSelectedEntry();
    void addEntry();
    void deleteSelectedEntries();
    void requestEntryDeletion(const QSet<QString> &ids);

Q_SIGNALS:
    // Saved or cancelled changes brought the salon back to viewing: the keyboard goes back to where
    // the user was working.
    void viewingResumed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    QWidget *makeMainColumn();
    QWidget *makeInspector();
    // Redraws what depends on the working copy (header, warning, form enabling, statistics).
    void workingCopyChanged();
    // Redraws after the store changed.
    void storeChanged();
    void refreshEntries();
    void confirmPatronageRemoval(const PatronageRemovalRequest &request);
    void showEntryMenu(const QString &entryID, const QPoint &globalPosition);
    void editEntry(const QString &entryID);
    void openEntryEditor(EntryModel *entry);

    AppServices m_services;
    SalonsSection &m_section;
    QMetaObject::Connection m_storeConnection;
    QMetaObject::Connection m_navigationConnection;
    std::unique_ptr<SalonDetailState> m_state;
    InspectorSplitter *m_splitter = nullptr;
    SalonNameHeader *m_header = nullptr;
    QLabel *m_duplicateWarning = nullptr;
    QGroupBox *m_detailsGroup = nullptr;
    SalonDetailsForm *m_form = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_cancelDraft = nullptr;
    SalonEntriesSection *m_entries = nullptr;
    QGroupBox *m_inspectorGroup = nullptr;
    SalonStatisticsPanel *m_statistics = nullptr;
};
