/*
 * Routes alerts either to the wrapped presenter or, while shut, to a single log line answered as
 * -1.
 */
#include "platform/AlertGate.h"

#include <QTextStream>
#include <cstdio>

AlertGate::AlertGate(AlertPresenter &shown, std::function<void(const QString &)> log)
    : m_shown(shown), m_log(std::move(log))
{
}

int AlertGate::runModal(const AlertRequest &request)
{
    if (!m_shut)
        return m_shown.runModal(request);
    // Newlines become spaces so one alert stays one line: "Failed" with "Disk full\nRetry" logs
    // "Velorine: Failed — Disk full Retry".
    QString line = QStringLiteral("Velorine: ") + request.message;
    if (!request.informativeText.isEmpty())
        line += QStringLiteral(" — ") +
                QString(request.informativeText).replace(QLatin1Char('\n'), QLatin1Char(' '));
    log(line);
    return -1;
}

void AlertGate::log(const QString &line) const
{
    if (m_log) {
        m_log(line);
        return;
    }
    QTextStream(stderr) << line << Qt::endl;
}
