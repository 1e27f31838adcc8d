#pragma once

// The figures of the Distinctions section that come from every record: the sidebar's two lines
// per federation and the Career Overview inspector's counts, success rate and honours. Each
// engine runs once over all entries; the window computes the summary once per change of the
// records or of the FIAP settings (the first one may be made before the section is first shown)
// and shares it between the sidebar and the inspector.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "engines/FIAPDistinction.h"
#include "engines/FIAPTargetEvaluation.h"
#include "workspaces/distinctions/shared/DistinctionsSection.h"

class EntryModel;
class SalonModel;

struct DistinctionsSummaryInput {
    qint64 imageCount = 0;
    QList<SalonModel *> salons;
    QList<EntryModel *> entries;
    // The stored settings "settings.photographer.fiap.awardedDistinction" and
    // "settings.photographer.fiap.firstApplicationTarget", as stored.
    QString awardedFIAPDistinctionRawValue;
    QString firstFIAPApplicationTargetRawValue;

    friend bool operator==(const DistinctionsSummaryInput &, const DistinctionsSummaryInput &) = default;
};

// One federation's current honour in the inspector.
struct DistinctionsHonour {
    QString name;
    // One line for every federation but PSA, which has one per path with a star.
    QStringList lines;
};

struct DistinctionsSummary {
    // The sidebar's status and figure lines, per federation.
    QHash<DistinctionsSection, QString> statusTexts;
    QHash<DistinctionsSection, QString> figureTexts;

    // Career Overview.
    qint64 masterImages = 0;
    qint64 salons = 0;
    qint64 entries = 0;
    qint64 judged = 0;
    qint64 acceptances = 0;
    qint64 awards = 0;
    qint64 countries = 0;
    // Acceptances ÷ judged, 0 without a judged entry, and its percentage text ("66.7%").
    double successRate = 0.0;
    QString successRateText;
    // FIAP, PSA, IAAP, GPU, BPE, UKICPG.
    QList<DistinctionsHonour> honours;
    // The FIAP status and audit of the entries towards the target, which the FIAP card made with
    // the same records shows too.
    std::shared_ptr<const FIAPTargetEvaluation> fiapEvaluation;

    QString statusText(DistinctionsSection section) const { return statusTexts.value(section); }
    QString figureText(DistinctionsSection section) const { return figureTexts.value(section); }

    static DistinctionsSummary make(const DistinctionsSummaryInput &input);
};

// The next FIAP distinction to apply for: after the awarded one (none for a text that names no
// distinction), starting from AFIAP only when the first target is exactly AFIAP; none after the
// highest.
std::optional<FIAPDistinction> fiapTargetDistinction(const QString &awardedRawValue, const QString &firstTargetRawValue);

// The FIAP status line and honour: the awarded distinction's short code, or "None yet" for no
// distinction or an unreadable text.
QString fiapHonourText(const QString &awardedRawValue);
