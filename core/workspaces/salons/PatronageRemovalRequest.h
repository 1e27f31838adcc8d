#pragma once

// A pending confirmation to turn FIAP or IAAP patronage off while entries hold its results.

#include <QList>
#include <QString>
#include <QUuid>

enum class ResultPatronage { fiap, iaap };
QString rawValue(ResultPatronage patronage);

// One entry named by the confirmation.
struct PatronageEntryResult {
    QString entryID;
    QString displayTitle;
    QString statusValue;
};

struct PatronageRemovalRequest {
    QUuid id;
    ResultPatronage patronage = ResultPatronage::fiap;
    // The entries whose result belongs to the patronage, in the salon's order; never empty.
    QList<PatronageEntryResult> entries;

    // "Remove FIAP Patronage?"
    QString title() const;
    // "This salon contains 2 FIAP-specific results.\n\n..." with one line per entry.
    QString message() const;
};
