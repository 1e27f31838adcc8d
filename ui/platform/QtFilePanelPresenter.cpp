/*
 * Shows Qt's own file dialogs for opening and saving, and remembers for each kind of file the
 * folder last chosen. A kind is the sorted, lower-cased set of allowed extensions. m_folders
 * caches the map from kind to folder, read once from the settings group lastFolders at
 * construction; rememberChoice and forget change the map and that file together. Each panel asks
 * startingFolder for its folder unless the request names one, and prepare then sets up the dialog.
 * An open panel remembers its choice at once, while a save panel waits for the caller's later
 * fileSaved, and suitsPanels checks every folder before it is used or stored.
 */
#include "platform/QtFilePanelPresenter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

QStringList nameFilters(const QStringList &extensions)
{
    // No extensions gives no filter at all, so the dialog lists every file.
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString &extension : extensions) {
        // The dialog matches patterns case-sensitively on Linux: offer both spellings.
        patterns << QStringLiteral("*.") + extension.toLower() << QStringLiteral("*.") + extension.toUpper();
    }
    // Repeats collapse here: {"jpg", "JPG"} gives *.jpg and *.JPG twice each, and an extension
    // without letters such as "123" gives the same pattern in both spellings.
    patterns.removeDuplicates();
    // All patterns go into one filter entry, so the dialog offers a single choice that matches any
    // allowed extension, e.g. "*.jpg *.JPG *.png *.PNG".
    return {patterns.join(u' ')};
}

void prepare(QFileDialog &dialog, const QString &title, const QString &prompt, const QString &folder,
             const QStringList &extensions)
{
    // Qt's own dialog is used, so the title and accept label set below are the ones shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    if (!prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, prompt);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    const QStringList filters = nameFilters(extensions);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
}

// The kind of file a panel is for: its extensions, lower-cased and sorted ("" for any file).
QString kindOf(const QStringList &extensions)
{
    QStringList kinds;
    for (const QString &extension : extensions)
        kinds << extension.toLower();
    // Sorting before joining makes the kind independent of order: {"PNG", "jpg", "png"} becomes
    // "jpg,png", the same kind as {"png", "jpg"}.
    kinds.sort();
    kinds.removeDuplicates();
    return kinds.isEmpty() ? QStringLiteral("any") : kinds.join(u',');
}

} // namespace

QtFilePanelPresenter::QtFilePanelPresenter(QString settingsFile) : m_settingsFile(std::move(settingsFile))
{
    if (m_settingsFile.isEmpty())
        return;
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("lastFolders"));
    // Each key is a kind as kindOf builds it, so later lookups by kind find these folders.
    for (const QString &kind : settings.childKeys())
        m_folders.insert(kind, settings.value(kind).toString());
}

bool QtFilePanelPresenter::suitsPanels(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    // The canonical path resolves links, so a link that leads into /proc is judged by where it
    // leads.
    const QString canonical = info.canonicalFilePath();
    for (const QLatin1String root : {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        // The added slash keeps a sibling such as /devices-backup from matching /dev.
        if (canonical == root || canonical.startsWith(root + QLatin1Char('/')))
            return false;
    }
    // The same file systems mounted elsewhere.
    struct statfs system;
    // A folder whose file system cannot be queried is refused.
    if (::statfs(QFile::encodeName(canonical).constData(), &system) != 0)
        return false;
    switch (system.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC: return false;
    default: return true;
    }
}

QString QtFilePanelPresenter::startingFolder(const QStringList &extensions)
{
    const QString kind = kindOf(extensions);
    const QString remembered = m_folders.value(kind);
    // With no entry for the kind, remembered is empty and suitsPanels refuses it.
    if (suitsPanels(remembered))
        return remembered;
    // Only an existing entry is forgotten, so the settings file is not rewritten when there is
    // nothing to remove.
    if (m_folders.contains(kind))
        forget(kind);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void QtFilePanelPresenter::rememberChoice(const QStringList &extensions, const QString &chosenPath)
{
    // This is the chosen file's folder, e.g. /home/u/pics for /home/u/pics/a.jpg, stored as given
    // rather than canonical.
    const QString folder = QFileInfo(chosenPath).absolutePath();
    if (!suitsPanels(folder))
        return;
    const QString kind = kindOf(extensions);
    m_folders.insert(kind, folder);
    if (m_settingsFile.isEmpty())
        return;
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    // Written under the same group the constructor reads, keyed by kind.
    settings.setValue(QStringLiteral("lastFolders/") + kind, folder);
}

void QtFilePanelPresenter::forget(const QString &kind)
{
    m_folders.remove(kind);
    if (m_settingsFile.isEmpty())
        return;
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.remove(QStringLiteral("lastFolders/") + kind);
}

void QtFilePanelPresenter::fileSaved(const SavePanelRequest &request, const QString &path)
{
    rememberChoice(request.allowedExtensions, path);
}

std::optional<QString> QtFilePanelPresenter::runOpenPanel(const OpenPanelRequest &request)
{
    // Parented to the active window, if there is one; exec() below runs the dialog modally.
    QFileDialog dialog(QApplication::activeWindow());
    const QString folder =
        request.startingFolder.isEmpty() ? startingFolder(request.allowedExtensions) : request.startingFolder;
    prepare(dialog, request.title, request.prompt, folder, request.allowedExtensions);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog and an accepted one with no file both give no result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    rememberChoice(request.allowedExtensions, chosen);
    return chosen;
}

std::optional<QString> QtFilePanelPresenter::runSavePanel(const SavePanelRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow());
    const QString folder =
        request.startingFolder.isEmpty() ? startingFolder(request.allowedExtensions) : request.startingFolder;
    prepare(dialog, request.title, request.prompt, folder, request.allowedExtensions);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The ReadOnly option stops the user from creating folders in the dialog when the request
    // forbids it.
    dialog.setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    // A name typed without its extension gets the first allowed one.
    if (!request.allowedExtensions.isEmpty())
        dialog.setDefaultSuffix(request.allowedExtensions.first());
    if (!request.suggestedName.isEmpty())
        dialog.selectFile(request.suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Its folder is remembered once the caller has written the file there (fileSaved).
    return dialog.selectedFiles().first();
}
