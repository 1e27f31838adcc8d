/*
 * Maps each Distinctions sidebar case to its raw text, its sidebar symbol and its application-wide
 * counterpart. Conversions in both directions go through the raw text, so a case whose text the
 * other enumeration lacks falls back to FIAP.
 */
#include "workspaces/distinctions/shared/DistinctionsSection.h"

QString rawValue(DistinctionsSection section)
{
    switch (section) {
    case DistinctionsSection::fiap: return QStringLiteral("FIAP");
    case DistinctionsSection::psa: return QStringLiteral("PSA");
    case DistinctionsSection::iaap: return QStringLiteral("IAAP");
    case DistinctionsSection::gpu: return QStringLiteral("GPU");
    case DistinctionsSection::bpe: return QStringLiteral("BPE");
    case DistinctionsSection::ukicpg: return QStringLiteral("UKICPG");
    }
    // Reached only for a value outside the enumeration, which then has the empty raw text.
    return {};
}

template <> const QList<DistinctionsSection> &allCases<DistinctionsSection>()
{
    // The order here is the order of whatever iterates allCases; a case left out of this list is
    // left out of that iteration.
    static const QList<DistinctionsSection> cases{DistinctionsSection::fiap, DistinctionsSection::psa,
                                                  DistinctionsSection::iaap, DistinctionsSection::gpu,
                                                  DistinctionsSection::bpe,  DistinctionsSection::ukicpg};
    return cases;
}

std::optional<QString> systemImage(DistinctionsSection section)
{
    switch (section) {
    case DistinctionsSection::fiap: return QStringLiteral("globe.europe.africa.fill");
    case DistinctionsSection::psa: return QStringLiteral("star.leadinghalf.filled");
    case DistinctionsSection::iaap: return QStringLiteral("rosette");
    case DistinctionsSection::gpu: return QStringLiteral("star.fill");
    case DistinctionsSection::bpe: return QStringLiteral("crown");
    case DistinctionsSection::ukicpg: return std::nullopt;
    }
    return std::nullopt;
}

AppDistinctionSection toAppDistinctionSection(DistinctionsSection section)
{
    // fromRawValue gives none when no application case has this text, and FIAP is returned
    // instead.
    return fromRawValue<AppDistinctionSection>(rawValue(section)).value_or(AppDistinctionSection::fiap);
}

DistinctionsSection fromAppDistinctionSection(AppDistinctionSection section)
{
    return fromRawValue<DistinctionsSection>(rawValue(section)).value_or(DistinctionsSection::fiap);
}
