#pragma once

// The errors of the backup service. The four named kinds carry fixed sentences; the others carry
// the description of the underlying failure (reading a file, the JSON, the record store).

#include <QString>

class BackupError
{
public:
    enum class Kind {
        invalidBackup,
        duplicateIdentifiers,
        brokenRelationship,
        restoreVerificationFailed,
        // The bytes are not a readable backup document (JSON, a key, a type, a date, Base64).
        unreadable,
        // A record holds a value that a backup cannot write (a date outside the years 1 to 9999).
        unwritable,
        // A file or folder could not be read, written, created, listed or removed.
        fileSystem,
        // The record store reported a failure.
        store,
        // The safety backup of the current records, taken before a restore replaces them, could
        // not be made; the restore did not run and nothing was changed.
        safetyBackupFailed,
        // A staged restore could not be applied and left the records as they were; the staged
        // file was moved among the automatic backups, so that it is not tried again at every
        // start. The description gives the cause and where the file went.
        restoreSetAside,
        // A staged restore could not be applied and left the records as they were, and the staged
        // file could not be moved among the automatic backups either (the folder could not be had,
        // the move was refused): it stays staged and is tried again at the next start. The
        // description gives both causes.
        restoreLeftStaged,
    };

    static BackupError invalidBackup() { return BackupError(Kind::invalidBackup, {}); }
    static BackupError duplicateIdentifiers() { return BackupError(Kind::duplicateIdentifiers, {}); }
    static BackupError brokenRelationship() { return BackupError(Kind::brokenRelationship, {}); }
    static BackupError restoreVerificationFailed() { return BackupError(Kind::restoreVerificationFailed, {}); }
    static BackupError unreadable(const QString &detail);
    static BackupError unwritable(const QString &detail);
    static BackupError fileSystem(const QString &description) { return BackupError(Kind::fileSystem, description); }
    static BackupError store(const QString &description) { return BackupError(Kind::store, description); }
    static BackupError safetyBackupFailed(const BackupError &cause);
    static BackupError restoreSetAside(const BackupError &cause, const QString &keptPath);
    static BackupError restoreLeftStaged(const BackupError &cause, const BackupError &notMoved);

    // The same error with a sentence put before its description.
    BackupError withContext(const QString &context) const;

    Kind kind() const { return m_kind; }
    // The sentence shown to the user.
    QString description() const;

    friend bool operator==(const BackupError &a, const BackupError &b)
    {
        return a.m_kind == b.m_kind && a.description() == b.description();
    }

private:
    QString plainDescription() const;

    BackupError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {}

    Kind m_kind;
    QString m_detail;
    QString m_context;
};
