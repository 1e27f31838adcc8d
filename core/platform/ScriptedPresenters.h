#pragma once

// Test doubles of the alert and file-panel interfaces: they record every request and answer
// from a script given in advance. An exhausted script answers as a user who cancels.

#include <QList>
#include <functional>

#include "platform/AlertPresenter.h"
#include "platform/FilePanelPresenter.h"

class ScriptedAlertPresenter : public AlertPresenter
{
public:
    // Answers are indexes of the button to choose, used in order.
    QList<int> answers;
    QList<AlertRequest> requests;
    // Called with each request before it is answered (for checks made while the alert is up).
    std::function<void(const AlertRequest &)> onAlert;

    int runModal(const AlertRequest &request) override;
};

class ScriptedFilePanelPresenter : public FilePanelPresenter
{
public:
    // Paths to return, in order; an empty optional is a cancelled panel.
    QList<std::optional<QString>> openAnswers;
    QList<std::optional<QString>> saveAnswers;
    QList<OpenPanelRequest> openRequests;
    QList<SavePanelRequest> saveRequests;
    // The paths reported written, in order.
    QStringList savedFiles;

    std::optional<QString> runOpenPanel(const OpenPanelRequest &request) override;
    std::optional<QString> runSavePanel(const SavePanelRequest &request) override;
    void fileSaved(const SavePanelRequest &request, const QString &path) override;
};
