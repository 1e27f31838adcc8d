#include "distinctions/fiap/FIAPWorkflowSheet.h"

#include <utility>

FIAPWorkflowSheet::FIAPWorkflowSheet(std::function<void()> cancelWorkflow, QWidget *parent)
    : QDialog(parent), m_cancelWorkflow(std::move(cancelWorkflow))
{
    setWindowModality(Qt::WindowModal);
}

void FIAPWorkflowSheet::reject()
{
    if (m_cancelWorkflow)
        m_cancelWorkflow();
    else
        closeSheet();
}

void FIAPWorkflowSheet::closeSheet()
{
    // done() closes without sending a close event, so it does not come back through reject().
    QDialog::done(QDialog::Rejected);
}
