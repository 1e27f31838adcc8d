#pragma once

// The application's alerts: passed on to the presenter that shows them until the gate is shut,
// when the application ends with nobody to answer (the desktop session ending without leave to
// show an alert, a termination signal). While it is shut no alert is shown: each is written to
// the log instead, so that what it said is not lost, and answered as an alert closed without a
// choice (-1), which every caller takes as "Cancel": nothing is confirmed in the user's name.

#include <QString>
#include <functional>

#include "platform/AlertPresenter.h"

class AlertGate : public AlertPresenter
{
public:
    // Lines go to `log`; without one, to standard error.
    explicit AlertGate(AlertPresenter &shown, std::function<void(const QString &line)> log = {});

    int runModal(const AlertRequest &request) override;

    bool isShut() const { return m_shut; }
    void setShut(bool shut) { m_shut = shut; }
    // Writes one line to the log.
    void log(const QString &line) const;

    // Shuts the gate for its own lifetime, then leaves it as it was.
    class Shut
    {
    public:
        explicit Shut(AlertGate &gate) : m_gate(gate), m_wasShut(gate.isShut()) { gate.setShut(true); }
        ~Shut() { m_gate.setShut(m_wasShut); }
        Shut(const Shut &) = delete;
        Shut &operator=(const Shut &) = delete;

    private:
        AlertGate &m_gate;
        bool m_wasShut;
    };

private:
    AlertPresenter &m_shown;
    std::function<void(const QString &)> m_log;
    bool m_shut = false;
};
