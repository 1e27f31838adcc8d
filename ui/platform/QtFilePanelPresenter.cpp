#include "platform/QtFilePanelPresenter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QStringList nameFilters(const QStringList &extensions)
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString &extension : extensions) {
        // The dialog matches patterns case-sensitively on Linux: offer both spellings.
        patterns << QStringLiteral("*.") + extension.toLower() << QStringLiteral("*.") + extension.toUpper();
    }
    patterns.removeDuplicates();
    return {patterns.join(u' ')};
}

void prepare(QFileDialog &dialog, const QString &title, const QString &prompt, const QString &folder,
             const QStringList &extensions)
{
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
    for (const QString &kind : settings.childKeys())
        m_folders.insert(kind, settings.value(kind).toString());
}

QString QtFilePanelPresenter::startingFolder(const QStringList &extensions) const
{
    const QString remembered = m_folders.value(kindOf(extensions));
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void QtFilePanelPresenter::rememberChoice(const QStringList &extensions, const QString &chosenPath)
{
    const QString folder = QFileInfo(chosenPath).absolutePath();
    const QString kind = kindOf(extensions);
    m_folders.insert(kind, folder);
    if (m_settingsFile.isEmpty())
        return;
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("lastFolders/") + kind, folder);
}

std::optional<QString> QtFilePanelPresenter::runOpenPanel(const OpenPanelRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow());
    const QString folder =
        request.startingFolder.isEmpty() ? startingFolder(request.allowedExtensions) : request.startingFolder;
    prepare(dialog, request.title, request.prompt, folder, request.allowedExtensions);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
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
    dialog.setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    // A name typed without its extension gets the first allowed one.
    if (!request.allowedExtensions.isEmpty())
        dialog.setDefaultSuffix(request.allowedExtensions.first());
    if (!request.suggestedName.isEmpty())
        dialog.selectFile(request.suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    rememberChoice(request.allowedExtensions, chosen);
    return chosen;
}
