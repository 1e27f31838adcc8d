/*
 * Each call records its request, then takes the front of the matching answer list. An empty list
 * gives the cancel answer: -1 for an alert, an empty optional for a panel.
 */
#include "platform/ScriptedPresenters.h"

int ScriptedAlertPresenter::runModal(const AlertRequest &request)
{
    requests.append(request);
    // The hook runs after the request is recorded, so it already sees it in `requests`.
    if (onAlert)
        onAlert(request);
    return answers.isEmpty() ? -1 : answers.takeFirst();
}

std::optional<QString> ScriptedFilePanelPresenter::runOpenPanel(const OpenPanelRequest &request)
{
    openRequests.append(request);
    return openAnswers.isEmpty() ? std::nullopt : openAnswers.takeFirst();
}

std::optional<QString> ScriptedFilePanelPresenter::runSavePanel(const SavePanelRequest &request)
{
    saveRequests.append(request);
    return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst();
}

void ScriptedFilePanelPresenter::fileSaved(const SavePanelRequest &, const QString &path)
{
    savedFiles.append(path);
}
