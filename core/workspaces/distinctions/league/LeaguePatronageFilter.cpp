/*
 * Gives each league patronage filter its stored raw text and lists the filters in their offered
 * order; an out-of-range value maps to an empty text.
 */
#include "workspaces/distinctions/league/LeaguePatronageFilter.h"

QString rawValue(LeaguePatronageFilter filter)
{
    switch (filter) {
    case LeaguePatronageFilter::all: return QStringLiteral("All");
    case LeaguePatronageFilter::fiap: return QStringLiteral("FIAP");
    case LeaguePatronageFilter::psa: return QStringLiteral("PSA");
    case LeaguePatronageFilter::iaap: return QStringLiteral("IAAP");
    case LeaguePatronageFilter::gpu: return QStringLiteral("GPU");
    case LeaguePatronageFilter::bpe: return QStringLiteral("BPE");
    case LeaguePatronageFilter::ukicpg: return QStringLiteral("UKICPG");
    }
    return {};
}

template <> const QList<LeaguePatronageFilter> &allCases<LeaguePatronageFilter>()
{
    // The static list is built on the first call, and every caller gets the same reference.
    static const QList<LeaguePatronageFilter> cases{
        LeaguePatronageFilter::all, LeaguePatronageFilter::fiap, LeaguePatronageFilter::psa,
        LeaguePatronageFilter::iaap, LeaguePatronageFilter::gpu, LeaguePatronageFilter::bpe,
        LeaguePatronageFilter::ukicpg};
    return cases;
}
