#pragma once

// The edit of a stored salon as a working copy.
//
// The form, the name header and the patronage rules change the working copy: the salon's fields
// as a value, plus the entries whose result a confirmed Remove Patronage reset. The stored salon
// and its entries change only when saveChanges() succeeds, in one save; cancelChanges() puts the
// saved snapshot back into the working copy and writes nothing. Every other operation of the
// window writes only its own records, so nothing typed here reaches the store through them.

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "store/StoreError.h"
#include "workspaces/salons/PatronageRules.h"
#include "workspaces/salons/SalonEditSnapshot.h"
#include "workspaces/salons/SalonFields.h"
#include "workspaces/salons/SalonStatistics.h"

class EntryModel;
class ModelContext;
class SalonModel;

// The name, trimmed, is not empty and, folded for case and accents, equals another salon's
// trimmed and folded name (the salon with ownID is skipped).
bool isDuplicateSalonName(const QString &name, const QString &ownID, const QList<SalonModel *> &allSalons);

class SalonEditSession
{
public:
    // The working copy and the saved snapshot are both the salon as the form shows it: its stored
    // fields with the national rule applied (a salon stored with BPE or UKICPG beside other
    // patronages, or with another scope, reads as the rule makes it). Opening is no edit and
    // writes nothing; the rule's values reach the store with the next saveChanges.
    SalonEditSession(ModelContext &context, SalonModel &salon);

    SalonModel &salon() const { return *m_salon; }
    const SalonFields &fields() const { return m_fields; }
    // The working copy the form writes into.
    SalonFields &fields() { return m_fields; }
    const SalonEditSnapshot &savedSnapshot() const { return m_saved; }
    const QSet<QString> &resetEntryIDs() const { return m_resets; }

    // The working copy differs from the saved snapshot, or holds result resets.
    bool hasUnsavedChanges() const;

    QString trimmedName() const;
    bool isDuplicateName(const QList<SalonModel *> &allSalons) const;
    // The name was changed into another salon's name: it duplicates another salon and differs from
    // the saved name (folded for case and accents). Keeping a name that another salon already
    // shared when the salon was saved is no such change.
    bool isRenamedIntoAnotherSalonsName(const QList<SalonModel *> &allSalons) const;
    // The name is not blank and was not renamed into another salon's: a name another salon
    // already shared when the salon was saved does not hold back the other edits.
    bool canSave(const QList<SalonModel *> &allSalons) const;

    // Stores the trimmed name, the fields with the references of disabled patronages emptied, and
    // the resets, in one save, then takes a fresh snapshot. Does nothing when canSave is false.
    // A failed save rolls the context back, keeps the working copy as typed and returns the error.
    std::optional<StoreError> saveChanges(const QList<SalonModel *> &allSalons);
    // Applies the saved snapshot to the working copy and drops the resets; writes nothing.
    void cancelChanges();

    // The status text and score an entry shows: "Pending" without a score when reset.
    QString statusValueShown(const EntryModel &entry) const;
    std::optional<qint64> scoreShown(const EntryModel &entry) const;
    // The salon's entries as the patronage rules see them, in relationship order.
    QList<PatronageEntryResult> entryResults() const;
    SalonStatistics statistics() const;

    // A patronage check box turned on or off (see setPatronage in PatronageRules.h).
    std::optional<PatronageRemovalRequest> setPatronage(Patronage patronage, bool on);
    // Resets the request's entries in the working copy, then turns the patronage off.
    void confirmPatronageRemoval(const PatronageRemovalRequest &request);

    // Another operation deleted or wrote these entries: their resets are dropped.
    void forgetEntries(const QSet<QString> &entryIDs);

private:
    ModelContext *m_context;
    SalonModel *m_salon;
    SalonEditSnapshot m_saved;
    SalonFields m_fields;
    QSet<QString> m_resets;
};
