#pragma once

// Open and save panels shown as application-modal file dialogs. The dialogs are Qt's own (not the
// desktop's), so their titles and button labels are the ones asked for.

#include "platform/FilePanelPresenter.h"

class QtFilePanelPresenter : public FilePanelPresenter
{
public:
    std::optional<QString> runOpenPanel(const OpenPanelRequest &request) override;
    std::optional<QString> runSavePanel(const SavePanelRequest &request) override;
};
