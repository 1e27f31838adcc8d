#pragma once

// Alerts shown as application-modal message boxes over the active window.

#include "platform/AlertPresenter.h"

class QtAlertPresenter : public AlertPresenter
{
public:
    int runModal(const AlertRequest &request) override;
};
