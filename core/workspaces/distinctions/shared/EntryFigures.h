#pragma once

// The counts and texts that the Distinctions section derives from entries. A result is read from
// the stored status text by an exact match against the results; a text that names no result is
// never judged, qualifying or an award.

#include <QList>
#include <QString>
#include <optional>

#include "models/Vocabulary.h"

class EntryModel;

// The entry's result when its stored text names one; none otherwise.
std::optional<EntryStatus> knownStatus(const EntryModel &entry);
// Known and not "Pending" ("Rejected" is judged).
bool isJudged(const EntryModel &entry);
// Known and neither "Pending" nor "Rejected".
bool isQualifying(const EntryModel &entry);
// Qualifying and not "Acceptance".
bool isAward(const EntryModel &entry);

qint64 qualifyingResultCount(const QList<EntryModel *> &entries);
qint64 awardResultCount(const QList<EntryModel *> &entries);
// Qualifying ÷ judged as a fraction from 0 to 1; 0 without a judged entry.
double acceptanceRate(const QList<EntryModel *> &entries);

// "—" without a salon; else the salon's patronages among FIAP, PSA, IAAP, GPU, BPE, UKICPG in that
// order joined by ", "; "None" without any.
QString patronageText(const EntryModel &entry);
// The GPU records browser's credit: "—" without a salon; else GPU, FIAP, PSA, IAAP (in that order)
// joined by " + "; "Standard" without any of the four.
QString patronageLabel(const EntryModel &entry);

// A rate as a percentage with one decimal in the current locale: 0.5 reads "50.0%".
QString percentageText(double rate);
// The count, the noun (with its leading blank) and "s" unless the count is exactly 1.
QString countedText(qint64 count, const QString &noun);
