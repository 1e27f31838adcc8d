#pragma once

// Open and save panels, behind an interface so that tests can script the chosen files. The
// application shows them with file dialogs; core code only describes what to ask.

#include <QString>
#include <QStringList>
#include <optional>

struct OpenPanelRequest {
    QString title;
    // The label of the confirming button.
    QString prompt;
    // The folder the panel opens in; empty for the panel's own choice.
    QString startingFolder;
    // File extensions without the dot, compared case-insensitively; empty allows every file.
    QStringList allowedExtensions;
};

struct SavePanelRequest {
    QString title;
    QString prompt;
    // The file name offered in the name field.
    QString suggestedName;
    QString startingFolder;
    // File extensions without the dot; empty allows every name.
    QStringList allowedExtensions;
    bool canCreateDirectories = true;
};

class FilePanelPresenter
{
public:
    virtual ~FilePanelPresenter() = default;

    // The absolute path of the one file the user chose, or none when the panel was cancelled.
    virtual std::optional<QString> runOpenPanel(const OpenPanelRequest &request) = 0;
    // The absolute path the user chose to save to, or none when the panel was cancelled.
    virtual std::optional<QString> runSavePanel(const SavePanelRequest &request) = 0;
    // The caller wrote the file at `path`, chosen in a save panel asked with `request`: later
    // panels of the same kind may open in its folder. A write that failed is not reported, so a
    // folder where nothing could be saved is never offered again.
    virtual void fileSaved(const SavePanelRequest &request, const QString &path) = 0;
};
