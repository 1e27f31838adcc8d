#include "platform/QtBusyIndicator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QWidget>

namespace {

// The progress window of work that cannot stop half-way: nothing the user does closes it.
class WorkProgressWindow : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QProgressDialog::keyPressEvent(event);
    }
};

} // namespace

QtBusyIndicator::QtBusyIndicator(std::function<QWidget *()> window) : m_window(std::move(window))
{
}

QtBusyIndicator::~QtBusyIndicator()
{
    delete m_dialog;
}

void QtBusyIndicator::bringScreenUpToDate()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    m_lastRefresh.start();
}

void QtBusyIndicator::begin(const QString &label)
{
    m_label = label;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_started.start();
    bringScreenUpToDate();
}

void QtBusyIndicator::end()
{
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
    QApplication::restoreOverrideCursor();
}

void QtBusyIndicator::progressed()
{
    if (!m_started.isValid() || m_started.elapsed() < progressWindowDelayMilliseconds)
        return;
    if (!m_dialog) {
        QWidget *window = m_window ? m_window() : nullptr;
        m_dialog = new WorkProgressWindow(m_label, QString(), 0, 100, window);
        m_dialog->setWindowTitle(QStringLiteral("Velorine"));
        // The dialog's own value setter runs the whole event loop (timers included) on a modal
        // dialog; the bar is moved directly instead. How long the work takes is not known, so
        // its fill sweeps across and starts again.
        m_bar = new QProgressBar;
        m_bar->setRange(0, 100);
        m_bar->setTextVisible(false);
        m_dialog->setBar(m_bar);
        m_dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        m_dialog->setCancelButton(nullptr);
        m_dialog->setMinimumWidth(360);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
        if (!m_beside)
            bringScreenUpToDate();
        return;
    }
    if (m_beside) {
        // The loop turning paints the window; the fill sweeps across in a little over a second.
        if (m_bar)
            m_bar->setValue(int(m_started.elapsed() / 12 % 101));
        return;
    }
    if (m_lastRefresh.elapsed() >= 50) {
        if (m_bar)
            m_bar->setValue((m_bar->value() + 4) % 101);
        bringScreenUpToDate();
    }
}

void QtBusyIndicator::stepped(const QString &label)
{
    m_label = label;
    if (m_dialog) {
        m_dialog->setLabelText(label);
        if (!m_beside)
            bringScreenUpToDate();
    }
}

void QtBusyIndicator::waitingBeside(bool waiting)
{
    m_beside = waiting;
}
