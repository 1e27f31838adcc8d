#pragma once

// The working copies of the FIAP award details editor: the awarded distinction, its award
// (diploma) date and the first application target. They start from the stored settings when the
// editor opens and are written back only by save(); a stored text that names no option is kept
// and written back unchanged unless the user picks an option.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "engines/FIAPDistinction.h"

class UserDefaults;

class FIAPAwardDetailsDraft
{
public:
    struct Option {
        QString label;
        // The raw value stored when the option is chosen.
        QString tag;
    };

    // The drafts from the stored settings; the award date is the stored one, else now.
    FIAPAwardDetailsDraft(const UserDefaults &defaults, const QDateTime &now);

    // The 16 distinctions in ladder order, labelled by short code ("None" for none).
    static const QList<Option> &awardedDistinctionOptions();
    // "NFIAP" and "AFIAP".
    static const QList<Option> &firstApplicationTargetOptions();
    // The index of a text among the options' tags; -1 when it is none of them.
    static int optionIndex(const QList<Option> &options, const QString &tag);

    const QString &draftAwardedDistinctionRawValue() const { return m_awarded; }
    const QDateTime &draftAwardDate() const { return m_awardDate; }
    const QString &draftFirstApplicationTargetRawValue() const { return m_firstTarget; }

    void setDraftAwardedDistinctionRawValue(const QString &rawValue) { m_awarded = rawValue; }
    void setDraftFirstApplicationTargetRawValue(const QString &rawValue) { m_firstTarget = rawValue; }
    // A day picked in the date field: the day changes, the local time of day stays.
    void pickAwardDay(const QDate &day);

    // True when the awarded text names a distinction other than none: the date field is shown in
    // place of the first-target picker.
    bool showsAwardDate() const;

    // A draft differs from the stored settings it was opened with: the awarded distinction, the
    // first target, or the award date while it is shown.
    bool hasUnsavedChanges() const;

    // Writes the awarded distinction, the first target, then the award date (0 unless a
    // distinction other than none is drafted), in that order.
    void save(UserDefaults &defaults) const;

private:
    QString m_awarded;
    QDateTime m_awardDate;
    QString m_firstTarget;
    QString m_openedAwarded;
    QDateTime m_openedAwardDate;
    QString m_openedFirstTarget;
};
