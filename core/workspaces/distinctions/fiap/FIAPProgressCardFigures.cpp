/*
 * Turns the card's computed figures into the preflight sheet's value, and applies the one-year
 * waiting rule to an award instant.
 */
#include "workspaces/distinctions/fiap/FIAPProgressCardFigures.h"

FIAPApplicationPreflightPresentation FIAPProgressCardFigures::preflightPresentation() const
{
    FIAPApplicationPreflightPresentation presentation;
    presentation.id = QUuid::createUuid();
    presentation.status = status;
    presentation.audit = audit;
    presentation.awardedDistinction = awardedDistinction;
    presentation.awardedDate = awardDate;
    presentation.targetDistinction = targetDistinction;
    presentation.earliestApplicationDate = earliestApplicationDate;
    return presentation;
}

QDateTime fiapEarliestApplicationDate(const QDateTime &awardDate)
{
    // Adding the year in local time keeps the local time of day even across a daylight-saving
    // change; the result is converted back to UTC.
    return awardDate.toLocalTime().addYears(1).toUTC();
}
