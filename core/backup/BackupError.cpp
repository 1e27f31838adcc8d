/*
 * Builds BackupError values and the sentences shown to the user. The four fixed kinds take their
 * sentence from plainDescription, while the other kinds carry a detail built by the factories
 * here. The restore factories lead with the full description of a causing error. withContext
 * stacks prefixes, and description puts them before the plain text.
 */
#include "backup/BackupError.h"

#include <QDir>

BackupError BackupError::unreadable(const QString &detail)
{
    return BackupError(Kind::unreadable,
                       QStringLiteral("The file could not be read as a Velorine backup: %1").arg(detail));
}

BackupError BackupError::safetyBackupFailed(const BackupError &cause)
{
    return BackupError(
        Kind::safetyBackupFailed,
        QStringLiteral("Velorine could not make a safety backup of the current records, so it did "
                       "not restore the chosen backup and changed no record. ") +
            cause.description());
}

BackupError BackupError::restoreSetAside(const BackupError &cause, const QString &keptPath)
{
    // The cause's full description, context included, comes first, followed by the kept path in
    // the platform's native separators.
    return BackupError(
        Kind::restoreSetAside,
        cause.description() +
            QStringLiteral("\n\nThe current records stay in use. The staged backup was moved to “%1”, and Velorine "
                           "will not try it again by itself: once the cause is put right, choose Restore Automatic "
                           "Backup… in the Database menu to restore it.")
                .arg(QDir::toNativeSeparators(keptPath)));
}

BackupError BackupError::restoreLeftStaged(const BackupError &cause, const BackupError &notMoved)
{
    return BackupError(Kind::restoreLeftStaged,
                       cause.description() +
                           QStringLiteral("\n\nThe current records stay in use. Velorine could not move the staged "
                                          "backup among the automatic backups: ") +
                           notMoved.description());
}

BackupError BackupError::withContext(const QString &context) const
{
    BackupError error = *this;
    // Contexts stack outermost first: withContext("A") then withContext("B") gives "B A", so
    // description reads "B A <text>".
    error.m_context = error.m_context.isEmpty() ? context : context + u' ' + error.m_context;
    return error;
}

QString BackupError::description() const
{
    const QString text = plainDescription();
    return m_context.isEmpty() ? text : m_context + u' ' + text;
}

BackupError BackupError::unwritable(const QString &detail)
{
    return BackupError(Kind::unwritable, QStringLiteral("The backup could not be written: %1").arg(detail));
}

QString BackupError::plainDescription() const
{
    // The fixed kinds return their own sentence and ignore m_detail, which their factories leave
    // empty. Every other kind falls through to its detail.
    switch (m_kind) {
    case Kind::invalidBackup:
        return QStringLiteral("The selected file is not a compatible Velorine backup.");
    case Kind::duplicateIdentifiers:
        return QStringLiteral("The backup contains duplicate record identifiers.");
    case Kind::brokenRelationship:
        return QStringLiteral("The backup contains an entry whose image or salon is missing.");
    case Kind::restoreVerificationFailed:
        return QStringLiteral("Velorine restored the backup, but the final record counts did not match.");
    case Kind::unreadable:
    case Kind::unwritable:
    case Kind::fileSystem:
    case Kind::store:
    case Kind::safetyBackupFailed:
    case Kind::restoreSetAside:
    case Kind::restoreLeftStaged: break;
    }
    return m_detail;
}
