#pragma once

// The salon detail's state without its widgets: a stored salon edited through its working copy
// (viewing mode) or a draft (creating mode); the entries table's rows and selection; the enabled
// state of the entry actions and the targets of a row's context menu; entry deletion; the
// requested entry of another section; opening an entry's master image.

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "store/StoreError.h"
#include "workspaces/salons/EntryDeletionRequest.h"
#include "workspaces/salons/PatronageRules.h"
#include "workspaces/salons/SalonDraft.h"
#include "workspaces/salons/SalonEditSession.h"
#include "workspaces/salons/SalonEntryRow.h"
#include "workspaces/salons/SalonStatistics.h"

class AppNavigationState;
class ModelContext;
class SalonModel;
class UserDefaults;

enum class SalonDetailMode { viewing, creating };

// The inspector width after a drag: the width when the drag began minus the horizontal
// translation, within 250 to 360 points.
double draggedInspectorWidth(double widthAtDragStart, double translation);

// What a row's context menu offers.
struct EntryContextMenuTargets {
    QSet<QString> entryIDs;
    // "Go to Image" and "Edit Entry" are offered (one target, viewing mode).
    bool offersSingleEntryActions = false;
    // "Delete Entry" or "Delete Entries".
    QString deleteTitle;
};

class SalonDetailState
{
public:
    // Viewing a stored salon.
    SalonDetailState(ModelContext &context, SalonModel &salon);
    // Creating the section's draft, which this state edits in place.
    SalonDetailState(ModelContext &context, SalonDraft &draft);

    SalonDetailMode mode() const { return m_session ? SalonDetailMode::viewing : SalonDetailMode::creating; }
    ModelContext &context() const { return m_context; }
    SalonModel *salon() const { return m_session ? &m_session->salon() : nullptr; }
    SalonEditSession *session() const { return m_session.get(); }
    SalonDraft *draft() const { return m_draft; }
    // The name of the salon a draft was duplicated from.
    std::optional<QString> sourceSalonName() const;

    // The fields the form shows and edits.
    SalonFields &fields();
    const SalonFields &fields() const;
    bool hasUnsavedChanges() const { return m_session && m_session->hasUnsavedChanges(); }
    bool isDuplicateName(const QList<SalonModel *> &allSalons) const;
    // The name is one that may not be stored because another salon has it: a draft's name that
    // another salon has, or a stored salon's name changed into another salon's. A stored salon
    // that keeps a name another salon shares is not held back, and is not warned about.
    bool nameBlockedAsDuplicate(const QList<SalonModel *> &allSalons) const;
    // Save Changes (SalonEditSession::canSave) or Create Salon (a name neither blank nor a
    // duplicate) may run.
    bool canSaveOrCreate(const QList<SalonModel *> &allSalons) const;
    // Why the salon cannot be saved or created now (a blank or duplicate name), or none.
    std::optional<QString> saveBlocker(const QList<SalonModel *> &allSalons) const;

    // What quitting would lose: the unsaved edits of a stored salon, or a draft that holds
    // something (SalonDraft::hasUnsavedChanges).
    bool holdsUnsavedWork() const;
    // The salon as the quit alert names it: "the salon “Harbour Salon”" (its stored name), "the new
    // salon “…”" (the draft's trimmed name), "the new copy of the salon “…”" or "the new salon".
    QString unsavedWorkSubject() const;

    // The salon's entries as the rules see them (with the working copy's resets).
    QList<PatronageEntryResult> entryResults() const;
    std::optional<PatronageRemovalRequest> setPatronage(Patronage patronage, bool on);
    void confirmPatronageRemoval(const PatronageRemovalRequest &request);
    SalonStatistics statistics() const;
    qint64 entryCount() const;

    // The table's rows in relationship order (the caller sorts them).
    QList<SalonEntryRow> rows() const;

    const QSet<QString> &selectedEntryIDs() const { return m_selectedEntryIDs; }
    void selectEntry(const QString &entryID);
    // The one selected entry of a stored salon, or none.
    EntryModel *selectedEntry() const;
    // The entry of this salon with the identifier, or none.
    EntryModel *entryWithID(const QString &entryID) const;

    bool canEnterResults() const;
    bool canGoToImage() const;
    bool canEditEntry() const;
    EntryContextMenuTargets contextMenuTargets(const QString &rowEntryID) const;

    std::optional<EntryDeletionRequest> requestEntryDeletion(const QSet<QString> &ids) const;
    // Viewing: deletes the entries from the store (only them); creating: removes them from the
    // draft. The identifiers leave the selection. A failed save is returned.
    std::optional<StoreError> deleteEntries(const QSet<QString> &ids);

    // Opens the entry's master image in the Images section (AppNavigationState::openImage, which
    // settles this salon's unsaved edits first). True when it was opened.
    bool openImage(AppNavigationState &navigation, const QString &entryID) const;
    // Selects the entry another section asked for when it belongs to this salon, then clears
    // both requests.
    void applyRequestedSalonEntry(AppNavigationState &navigation);

    // After an entry edit was saved: resets the results that neither the stored salon nor the
    // working copy allows.
    ResetOutcome resetDisallowedResults();
    // Another operation wrote these entries.
    void entriesWritten(const QSet<QString> &entryIDs);

private:
    ModelContext &m_context;
    std::unique_ptr<SalonEditSession> m_session;
    SalonDraft *m_draft = nullptr;
    QSet<QString> m_selectedEntryIDs;
};
