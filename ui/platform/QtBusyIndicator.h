#pragma once

// The busy feedback of the windows: from the start of the work the wait cursor, and once the
// work has lasted half a second a window-modal progress window over the given window, showing
// the label (or the step the work has reached) and a sweeping bar, without a Cancel button (the
// work cannot stop half-way). The screen is brought up to date when the work starts, so a closed
// alert is gone and the window repainted before it, again when a step is named while the
// progress window is up, and at most every 50 ms while it is up. No user input and no timer
// reaches the windows then: only painting, window-system events and calls already posted run.
// While work runs beside the windows (BusyIndicator::runBeside) the event loop turns instead and
// the bar moves every frame; neither Escape nor the window's close button ends the progress window.

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <functional>

#include "platform/BusyIndicator.h"

class QWidget;

class QtBusyIndicator : public BusyIndicator
{
public:
    // The window the progress window sits over, asked for when it is needed (may give null).
    explicit QtBusyIndicator(std::function<QWidget *()> window);
    ~QtBusyIndicator() override;

    static constexpr int progressWindowDelayMilliseconds = 500;

    // The progress window while it is shown (for tests).
    QProgressDialog *progressWindow() const { return m_dialog; }

protected:
    void begin(const QString &label) override;
    void end() override;
    void progressed() override;
    void stepped(const QString &label) override;
    void waitingBeside(bool waiting) override;

private:
    void bringScreenUpToDate();

    std::function<QWidget *()> m_window;
    QString m_label;
    QElapsedTimer m_started;
    QElapsedTimer m_lastRefresh;
    QPointer<QProgressDialog> m_dialog;
    QPointer<QProgressBar> m_bar;
    // True while the event loop turns for work beside the windows.
    bool m_beside = false;
};
