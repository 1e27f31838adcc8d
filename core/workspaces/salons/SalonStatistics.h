#pragma once

// The statistics of a salon's entries as the inspector shows them.

#include <QList>
#include <QString>
#include <QtGlobal>

struct SalonStatistics {
    qint64 entryCount = 0;
    qint64 pendingCount = 0;
    qint64 rejectedCount = 0;
    qint64 acceptanceCount = 0;
    qint64 awardCount = 0;
    // (accepted + awards) / (accepted + awards + rejected); 0 when nothing was judged.
    double acceptanceRate = 0;

    // From the entries' status texts: only an exact result text counts; "Pending" and unknown
    // texts count as pending.
    static SalonStatistics fromStatusValues(const QList<QString> &statusValues);
};

// A rate as a percentage with one decimal in the current locale ("75.0%").
QString acceptanceRateText(double rate);
