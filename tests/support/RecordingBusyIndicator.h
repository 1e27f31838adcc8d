#pragma once

// A busy indicator that records the spans of work and the pulses within them.

#include <QStringList>

#include "platform/BusyIndicator.h"

class RecordingBusyIndicator : public BusyIndicator
{
public:
    QStringList log;
    int pulses = 0;

protected:
    void begin(const QString &label) override { log << QStringLiteral("begin ") + label; }
    void end() override { log << QStringLiteral("end"); }
    void progressed() override { ++pulses; }
};
