#pragma once

// The Salons section's state and commands without its widgets: the salon list in its order, the
// selection and how it is remembered and repaired, the draft of a new or duplicated salon, the
// edit lock, salon deletion, and the menu commands and navigation requests of the shared
// navigation state.
//
// The widget calls handleAppear() when the section is shown, refresh() after the record store
// changed, and forwards the user's actions; it redraws on changed(). A section kept hidden while
// another one shows is told so (hide(), showAgain()).

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "store/StoreError.h"
#include "workspaces/DraftFlagBinding.h"
#include "workspaces/salons/SalonDeletionRequest.h"
#include "workspaces/salons/SalonDraft.h"
#include "workspaces/salons/SalonEntryRow.h"

class AppNavigationState;
class ModelContext;
class SalonModel;
class UserDefaults;
struct AppCommandRequest;

// The salons ordered by closing date, undated first; ties by name under the localized
// comparison, then store order.
QList<SalonModel *> salonListOrder(const QList<SalonModel *> &salons);

class SalonsSection : public QObject
{
    Q_OBJECT

public:
    SalonsSection(ModelContext &context, AppNavigationState &navigation, UserDefaults &defaults,
                  DraftFlagBinding draftFlag, QObject *parent = nullptr);

    // The current time, replaced by tests.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    // How the entries table's texts are measured: in the application's font unless a test sets
    // another way.
    void setTextMeasurer(RecordTableTextMeasurer measure);

    ModelContext &context() const { return m_context; }
    UserDefaults &defaults() const { return m_defaults; }
    AppNavigationState &navigation() const { return m_navigation; }

    // The listed salons: the store's salons in list order (a draft never shows).
    const QList<SalonModel *> &displayedSalons() const { return m_displayed; }
    const std::optional<QString> &selectedSalonID() const { return m_selectedSalonID; }
    // The selected salon, or the first listed one when nothing is selected.
    SalonModel *selectedSalon() const;
    const std::optional<SalonDraft> &draft() const { return m_draft; }
    SalonDraft *mutableDraft() { return m_draft ? &*m_draft : nullptr; }

    // A draft exists or the selected salon has unsaved edits.
    bool isEditOpen() const { return m_draft.has_value() || m_selectedSalonHasUnsavedChanges; }
    bool canMakeNew() const { return !isEditOpen(); }
    bool canDuplicate() const { return !isEditOpen() && selectedSalon(); }
    bool canDelete() const { return !isEditOpen() && m_selectedSalonID.has_value(); }

    // Reads the store again; when the listed identifiers changed, repairs the selection.
    void refresh();
    // The section came on screen: editing flag, requested salon, last salon, first salon, the
    // published selection flag, then a pending command.
    void handleAppear();
    // The section was hidden: until showAgain() it leaves the menu commands and navigation requests
    // alone and only notes that the records changed. It is hidden only with no edit open.
    void hide();
    // The section is shown again: it reads the store again if the records changed meanwhile,
    // starts with nothing selected as a new section does, then appears (handleAppear()).
    void showAgain();
    bool isHidden() const { return m_hidden; }
    // The user selected a row (none when the selection was cleared).
    void select(const std::optional<QString> &salonID);
    // The detail view's unsaved flag.
    void setSelectedSalonHasUnsavedChanges(bool unsaved);
    // The widths the detail's entries table fits its short columns to, over every entry of the
    // store (SalonEntryColumnWidths::fitted). While no change is pending they are measured once
    // and given again until the next save or rollback or a change of the application's font;
    // with a change pending they are measured anew at each call.
    SalonEntryColumnWidths entryColumnWidths();

    // Acts on a menu command when the section can; completes it only after acting. Returns
    // whether it acted.
    bool handleCommandRequest(const AppCommandRequest &request);
    void applyRequestedSalon();
    void repairSelection();

    void makeNewSalonDraft();
    void makeDuplicateSalonDraft();
    // Creates the draft and selects the new salon; on failure the draft stays and the error is
    // returned.
    std::optional<StoreError> createDraftSalon();
    // Drops the draft; nothing was stored.
    void discardDraftSalon();

    // The confirmation for the listed salons with these identifiers, if any.
    std::optional<SalonDeletionRequest> requestSalonDeletion(const QSet<QString> &ids) const;
    std::optional<SalonDeletionRequest> requestDeletionOfSelectedSalon() const;
    std::optional<SalonDeletionRequest> requestDeletion(const QList<qsizetype> &offsets) const;
    // Deletes them, repairs the selection; a failure is returned (nothing was deleted).
    std::optional<StoreError> deleteSalons(const QSet<QString> &ids);

Q_SIGNALS:
    // Anything the widget shows changed.
    void changed();
    // The salon the detail column shows (or the draft) changed: the detail view is rebuilt.
    void detailChanged();
    // A "Delete Salon…" command asks the widget to confirm the deletion.
    void deletionRequested(const SalonDeletionRequest &request);

private:
    bool listsSalon(const QString &id) const;
    void updateEditingFlag();
    void publishHasSelectedSalon();
    void restoreLastSelectedSalon();
    void selectFirstSalonIfNeeded();
    void setSelection(const std::optional<QString> &id);

    ModelContext &m_context;
    AppNavigationState &m_navigation;
    UserDefaults &m_defaults;
    DraftFlagBinding m_draftFlag;
    std::function<QDateTime()> m_now;
    RecordTableTextMeasurer m_measure = systemFontTextMeasurer();
    // The widths of the saved records, with the application's font they were measured in.
    std::optional<std::pair<QFont, SalonEntryColumnWidths>> m_savedEntryColumnWidths;
    QList<SalonModel *> m_displayed;
    std::optional<QString> m_selectedSalonID;
    std::optional<SalonDraft> m_draft;
    bool m_selectedSalonHasUnsavedChanges = false;
    bool m_hidden = false;
    bool m_storeChangedWhileHidden = false;
};
