#include "platform/QtFilePanelPresenter.h"

#include <QApplication>
#include <QFileDialog>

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

} // namespace

std::optional<QString> QtFilePanelPresenter::runOpenPanel(const OpenPanelRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, request.title, request.prompt, request.startingFolder, request.allowedExtensions);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtFilePanelPresenter::runSavePanel(const SavePanelRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, request.title, request.prompt, request.startingFolder, request.allowedExtensions);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    if (!request.suggestedName.isEmpty())
        dialog.selectFile(request.suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
