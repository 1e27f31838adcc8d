/*
 * Derives the UKICPG summary panel's numbers and texts from the engine's status, the qualifying
 * entries and a level table. The constructor computes every figure once: the qualifying count from
 * the list size, the award placements from the status, the achieved and next levels from the
 * table, and the distinct image and salon counts. Each accessor then only formats these stored
 * figures. The journey slots, the bars and the "still needed" text are all measured against the
 * same achieved and next levels.
 */
#include "workspaces/distinctions/ukicpg/UKICPGSummaryPanelModel.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/shared/EntryFigures.h"

namespace {

// Level 3 named Veteran gives "Veteran (L3)".
QString levelName(const UKICPGProgressRequirement &requirement)
{
    return requirement.name + QStringLiteral(" (L") + QString::number(requirement.level) + QLatin1Char(')');
}

} // namespace

// A value of 12 against a target of 25 gives "12 / 25".
QString UKICPGSummaryPanelModel::RequirementBar::valueText() const
{
    return QString::number(value) + QStringLiteral(" / ") + QString::number(target);
}

UKICPGSummaryPanelModel::UKICPGSummaryPanelModel(const UKICPGStatus &status, QList<EntryModel *> entries,
                                                 QList<UKICPGProgressRequirement> requirements)
    : m_status(status), m_entries(std::move(entries)), m_requirements(std::move(requirements))
{
    // Each entry in the list counts as one acceptance, so a pointer listed twice counts twice.
    m_qualifyingCount = m_entries.size();
    m_awardPlacements = m_status.totalAwards;
    // Searches from the highest level down for the first one that is met. With 30 qualifying
    // results and 2 awards, L3 (50, 5) fails and L2 (25, 1) passes, so the achieved level is 2.
    // When no level is met, it stays 0.
    for (auto it = m_requirements.crbegin(); it != m_requirements.crend(); ++it) {
        if (isMet(*it)) {
            m_achievedLevel = it->level;
            break;
        }
    }
    // Takes the first unmet level from the bottom; in the example above that is L3. It stays empty
    // when every level is met.
    for (const UKICPGProgressRequirement &requirement : m_requirements) {
        if (!isMet(requirement)) {
            m_next = requirement;
            break;
        }
    }
    // Images and salons are counted by id, so several entries of one image or at one salon count
    // once. Entries without an image or a salon add nothing.
    QSet<QString> images;
    QSet<QString> salons;
    for (const EntryModel *entry : m_entries) {
        if (const ImageModel *image = entry->image())
            images.insert(image->id());
        if (const SalonModel *salon = entry->salon())
            salons.insert(salon->id());
    }
    m_qualifyingImageCount = images.size();
    m_salonCount = salons.size();
}

bool UKICPGSummaryPanelModel::isMet(const UKICPGProgressRequirement &requirement) const
{
    // A level is met only when both its acceptance target and its award target are reached.
    return requirement.acceptances <= m_qualifyingCount && requirement.awards <= m_awardPlacements;
}

QString UKICPGSummaryPanelModel::badgeImageName() const
{
    // Without an achieved level this falls back to the level-1 badge, which badgeOpacity then
    // dims.
    return QStringLiteral("UKICPG") + QString::number(std::max(1, m_achievedLevel));
}

double UKICPGSummaryPanelModel::badgeOpacity() const
{
    return m_achievedLevel >= 1 ? 1.0 : 0.5;
}

QString UKICPGSummaryPanelModel::levelTitle() const
{
    // Comes from the engine's status, not from the table search in the constructor.
    return rawValue(m_status.currentLevel);
}

QString UKICPGSummaryPanelModel::workingTowardsText() const
{
    if (m_next)
        return QStringLiteral("Working towards ") + levelName(*m_next);
    // Shown only when every level in the table is met.
    return QStringLiteral("Highest configured level achieved");
}

QList<UKICPGSummaryPanelModel::JourneySlot> UKICPGSummaryPanelModel::journeySlots() const
{
    // Grouped digits in the British style the section writes everywhere.
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    QList<JourneySlot> journey;
    for (const UKICPGProgressRequirement &requirement : m_requirements) {
        JourneySlot slot;
        slot.level = requirement.level;
        slot.badgeImageName = QStringLiteral("UKICPG") + QString::number(requirement.level);
        // The caption groups digits, while the tool tip below uses plain digits.
        slot.caption = QStringLiteral("L") + QString::number(requirement.level) + QStringLiteral(" · ")
            + british.toString(requirement.acceptances);
        slot.toolTip = levelName(requirement) + QStringLiteral(": ") + QString::number(requirement.acceptances)
            + QStringLiteral(" acceptances, ") + QString::number(requirement.awards) + QStringLiteral(" awards");
        const int n = requirement.level;
        // With achieved level 2, L1 is passed, L2 is current, L3 is next, and L4 onward is later.
        // With no achieved level (0), nothing is current or passed, and L1 is next.
        if (n == m_achievedLevel && m_achievedLevel >= 1)
            slot.state = JourneyState::current;
        else if (n < m_achievedLevel)
            slot.state = JourneyState::passed;
        else if (n == m_achievedLevel + 1)
            slot.state = JourneyState::next;
        else
            slot.state = JourneyState::later;
        // Badge opacity fades from current to later. Current and passed slots use the primary hue,
        // with passed slots at reduced strength, while next and later slots use the secondary hue.
        switch (slot.state) {
        case JourneyState::current:
            slot.badgeOpacity = 1.0;
            slot.captionColor = {ProgressHue::primary, 1.0};
            break;
        case JourneyState::passed:
            slot.badgeOpacity = 0.78;
            slot.captionColor = {ProgressHue::primary, 0.78};
            break;
        case JourneyState::next:
            slot.badgeOpacity = 0.58;
            slot.captionColor = {ProgressHue::secondary, 1.0};
            break;
        case JourneyState::later:
            slot.badgeOpacity = 0.48;
            slot.captionColor = {ProgressHue::secondary, 1.0};
            break;
        }
        journey.append(slot);
    }
    return journey;
}

ProgressTrackGeometry UKICPGSummaryPanelModel::track(double width) const
{
    // The track's geometry depends only on the width and the achieved level.
    return ProgressTrackGeometry::ukicpg(width, m_achievedLevel);
}

QString UKICPGSummaryPanelModel::nextTitle() const
{
    return m_next ? QStringLiteral("Next: ") + levelName(*m_next) : QString();
}

QString UKICPGSummaryPanelModel::stillNeededText() const
{
    if (!m_next)
        return {};
    // The plural follows the difference before it is raised to 0, so a met part reads "0 awards".
    const qint64 acceptances = m_next->acceptances - m_qualifyingCount;
    const qint64 awards = m_next->awards - m_awardPlacements;
    // Needing 51 acceptances with 50 in hand gives "1 acceptance"; an excess of awards (a negative
    // difference) reads as "0 awards".
    return QString::number(std::max<qint64>(0, acceptances)) + QStringLiteral(" acceptance")
        + (acceptances == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" · ")
        + QString::number(std::max<qint64>(0, awards)) + QStringLiteral(" award")
        + (awards == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" still needed");
}

QList<UKICPGSummaryPanelModel::RequirementBar> UKICPGSummaryPanelModel::bars() const
{
    if (!m_next)
        return {};
    // Divides by a target of at least 1 and caps the result at 1.0, so 30 of 50 gives 0.6.
    const double acceptanceProgress =
        std::min(1.0, double(m_qualifyingCount) / double(std::max<qint64>(m_next->acceptances, 1)));
    // A zero award target, as Novice has, counts as complete; otherwise 2 of 5 gives 0.4, and a
    // surplus is capped at 1.0.
    const double awardProgress =
        m_next->awards == 0 ? 1.0 : std::min(1.0, double(m_awardPlacements) / double(m_next->awards));
    return {
        {QStringLiteral("Acceptances"), m_qualifyingCount, m_next->acceptances, acceptanceProgress,
         QStringLiteral("checkmark.circle")},
        {QStringLiteral("Awards"), m_awardPlacements, m_next->awards, awardProgress, QStringLiteral("trophy")},
    };
}

QString UKICPGSummaryPanelModel::imageCountText() const
{
    return countedText(m_qualifyingImageCount, QStringLiteral(" qualifying image"));
}

QString UKICPGSummaryPanelModel::salonCountText() const
{
    // Uses the distinct salon ids counted in the constructor.
    return countedText(m_salonCount, QStringLiteral(" UKICPG salon"));
}
