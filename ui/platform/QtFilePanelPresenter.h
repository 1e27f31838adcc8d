#pragma once

// Open and save panels shown as application-modal file dialogs. The dialogs are Qt's own (not the
// desktop's), so their titles and button labels are the ones asked for.
//
// A panel asked without a starting folder opens where the user last chose a file of the same kind
// (the same extensions), else in the Documents folder, else at home; never in the folder the
// program happened to be started from. The folders are remembered in the settings file given.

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

    // The folder a panel for these extensions opens in when the request names none.
    QString startingFolder(const QStringList &extensions) const;
    // Remembers the folder of a chosen file for panels of these extensions.
    void rememberChoice(const QStringList &extensions, const QString &chosenPath);

private:
    QString m_settingsFile;
    QHash<QString, QString> m_folders;
};
