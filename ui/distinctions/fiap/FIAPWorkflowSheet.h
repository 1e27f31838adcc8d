#pragma once

// A sheet of the FIAP application workflow: window-modal over the window or sheet below it. Its
// Cancel button, Escape and the title bar's close button all end the whole workflow; Back closes
// only this sheet and shows the one below.

#include <QDialog>
#include <functional>

class FIAPWorkflowSheet : public QDialog
{
    Q_OBJECT

public:
    FIAPWorkflowSheet(std::function<void()> cancelWorkflow, QWidget *parent);

    // Ends the whole workflow (Cancel, Escape, the window's close button).
    void reject() override;
    // Closes this sheet alone (Back, and the workflow closing its sheets).
    void closeSheet();

protected:
    const std::function<void()> &cancelWorkflow() const { return m_cancelWorkflow; }

private:
    std::function<void()> m_cancelWorkflow;
};
