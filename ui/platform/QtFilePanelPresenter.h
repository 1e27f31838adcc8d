#pragma once

// Open and save panels shown as application-modal file dialogs. The dialogs are Qt's own (not the
// desktop's), so their titles and button labels are the ones asked for.
//
// A panel asked without a starting folder opens where the user last chose a file of the same kind
// (the same extensions), else in the Documents folder, else at home; never in the folder the
// program happened to be started from. The folders are remembered in the settings file given: an
// open panel's as soon as a file is chosen, a save panel's only once the caller has written the
// file (fileSaved). A folder of a system's pseudo file system (/proc, /sys, /dev), where listing or
// reading a file can block, is never remembered, and a remembered folder that no longer suits (it
// has gone, is no folder, or is such a folder) is forgotten when a panel would open in it.

#include <QHash>
#include <QString>

#include "platform/FilePanelPresenter.h"

class QtFilePanelPresenter : public FilePanelPresenter
{
public:
    // `settingsFile` keeps the last folder of each kind; empty keeps them for this run only.
    explicit QtFilePanelPresenter(QString settingsFile = {});

    std::optional<QString> runOpenPanel(const OpenPanelRequest &request) override;
    std::optional<QString> runSavePanel(const SavePanelRequest &request) override;
    void fileSaved(const SavePanelRequest &request, const QString &path) override;

    // The folder a panel for these extensions opens in when the request names none.
    QString startingFolder(const QStringList &extensions);
    // Remembers the folder of a chosen file for panels of these extensions, unless it does not
    // suit a panel.
    void rememberChoice(const QStringList &extensions, const QString &chosenPath);
    // Whether a panel may open in the folder: it exists, is a folder, and is not in a pseudo file
    // system of the system (procfs, sysfs, devices and the like), whatever links lead to it.
    static bool suitsPanels(const QString &folder);

private:
    void forget(const QString &kind);

    QString m_settingsFile;
    QHash<QString, QString> m_folders;
};
