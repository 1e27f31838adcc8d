/*
 * Builds the UKICPG summary panel once from a UKICPGSummaryPanelModel, stacked top to bottom: a
 * header with the badge, level texts and two count tiles; a divider; the level journey, with one
 * column per model slot above a UKICPGJourneyTrack; a divider; then either the next level's
 * requirement bars or a line saying the highest level is achieved; and a footer with the image and
 * salon counts. Nothing is updated after construction. The member pointers only let the built
 * widgets be read back. The anonymous-namespace helpers build single-line labels, count tiles and
 * symbol-plus-text lines.
 */
#include "distinctions/ukicpg/UKICPGSummaryPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/BadgeImageView.h"
#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/shared/ProgressColors.h"
#include "distinctions/ukicpg/UKICPGJourneyTrack.h"
#include "distinctions/ukicpg/UKICPGProgressRequirementBar.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

namespace {

// Every text built here is kept to one line. The constructor enforces the same rule for all labels
// again at its end.
QLabel *oneLine(const QString &text, TextStyle style, TextColor color = TextColor::secondary,
                std::optional<QFont::Weight> weight = std::nullopt)
{
    QLabel *label = TextStyles::label(text, style, color, weight);
    label->setWordWrap(false);
    return label;
}

// A count tile of the header: the caption over the big number, trailing-aligned.
QLayout *countTile(const QString &caption, const QString &number, const QString &name)
{
    auto *tile = new QVBoxLayout;
    tile->setSpacing(3);
    QLabel *heading = oneLine(caption, TextStyle::caption);
    heading->setAlignment(Qt::AlignRight);
    tile->addWidget(heading);
    auto *value = new QLabel(number);
    // Only the number is named, not its caption, so a lookup by name finds the count text itself.
    value->setObjectName(name);
    // The number uses TextStyles::scaledFont at 30 in DemiBold rather than a named text style,
    // which sets it apart from the caption above it.
    value->setFont(TextStyles::scaledFont(30, QFont::DemiBold));
    value->setAlignment(Qt::AlignRight);
    tile->addWidget(value);
    return tile;
}

// A label with a symbol before its text, in the caption font and secondary colour.
QWidget *symbolLabel(const QString &systemImage, const QString &text, TextStyle style, TextColor color,
                     std::optional<QFont::Weight> weight = std::nullopt)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *label = oneLine(text, style, color, weight);
    auto *symbol = new QLabel;
    // The symbol's side is one line of the label's own font, so the text label is built first even
    // though it is added after the symbol. A subheadline line gets a larger symbol than a caption
    // line.
    const int side = QFontMetrics(label->font()).height();
    symbol->setPixmap(SymbolIcons::pixmap(systemImage, QSize(side, side), label->palette().color(QPalette::WindowText)));
    layout->addWidget(symbol);
    layout->addWidget(label);
    return line;
}

} // namespace

UKICPGSummaryPanel::UKICPGSummaryPanel(const UKICPGSummaryPanelModel &model, QWidget *parent)
    : RoundedPanel(12, [](const QPalette &palette) { return DistinctionsStyle::quaternaryFill(palette, 0.22); },
                   [](const QPalette &palette) { return DistinctionsStyle::separator(palette); }, parent)
{
    setObjectName(QStringLiteral("ukicpgSummaryPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(11);

    auto *header = new QHBoxLayout;
    header->setSpacing(18);
    BadgeImageView::Look look;
    look.imageSize = QSize(94, 94);
    // The badge's image name and opacity come from the model; its sizes and plate are fixed here.
    look.opacity = model.badgeOpacity();
    look.plate = ProgressColorRole{ProgressHue::secondary, 0.06};
    m_badge = new BadgeImageView(model.badgeImageName(), 98, look);
    m_badge->setObjectName(QStringLiteral("ukicpgBadge"));
    header->addWidget(m_badge);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(5);
    titles->addWidget(oneLine(QStringLiteral("Current UKICPG level"), TextStyle::caption));
    m_level = TextStyles::label(model.levelTitle(), TextStyle::title2, TextColor::primary, QFont::DemiBold);
    titles->addWidget(m_level);
    m_workingTowards = TextStyles::label(model.workingTowardsText(), TextStyle::subheadline, TextColor::secondary);
    titles->addWidget(m_workingTowards);
    titles->setAlignment(Qt::AlignVCenter);
    // Stretch 1 gives the titles all the spare width, which pushes the count tiles to the trailing
    // edge of the header.
    header->addLayout(titles, 1);
    auto *counts = new QHBoxLayout;
    counts->setSpacing(28);
    counts->addLayout(countTile(QStringLiteral("Acceptances"), model.acceptancesText(), QStringLiteral("ukicpgAcceptances")));
    counts->addLayout(countTile(QStringLiteral("Award placements"), model.awardPlacementsText(),
                                QStringLiteral("ukicpgAwardPlacements")));
    counts->setAlignment(Qt::AlignVCenter);
    header->addLayout(counts);
    layout->addLayout(header);
    layout->addWidget(TextStyles::divider());

    auto *journey = new QVBoxLayout;
    journey->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->addWidget(oneLine(QStringLiteral("UKICPG Level Journey"), TextStyle::caption, TextColor::secondary, QFont::DemiBold));
    heading->addStretch(1);
    heading->addWidget(oneLine(QStringLiteral("Levels require both acceptance and award targets"), TextStyle::caption));
    journey->addLayout(heading);
    auto *slotRow = new QHBoxLayout;
    slotRow->setSpacing(0);
    // One column is built per slot, in model order. Each is named after its level (level 3 gives
    // "ukicpgSlot3") and appended to m_slots in the same order.
    for (const UKICPGSummaryPanelModel::JourneySlot &slot : model.journeySlots()) {
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("ukicpgSlot") + QString::number(slot.level));
        column->setToolTip(slot.toolTip);
        // A minimum width of 1, an Ignored horizontal policy and stretch 1 when added make every
        // column take an equal share of the row, whatever its badge or caption needs. The track
        // computes its marker positions from its width alone, so equal columns keep each slot
        // centred over its marker.
        column->setMinimumWidth(1);
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(4);
        BadgeImageView::Look slotLook;
        slotLook.imageSize = QSize(58, 58);
        slotLook.opacity = slot.badgeOpacity;
        columnLayout->addWidget(new BadgeImageView(slot.badgeImageName, 58, slotLook), 0, Qt::AlignHCenter);
        QLabel *caption = oneLine(slot.caption, TextStyle::caption, TextColor::secondary, QFont::DemiBold);
        QPalette palette = caption->palette();
        // The caption's colour is the slot's progress role resolved against the caption's own
        // palette. It is set on WindowText, the role a QLabel draws its text with.
        palette.setColor(QPalette::WindowText, ProgressColors::color(slot.captionColor, palette));
        caption->setPalette(palette);
        caption->setAlignment(Qt::AlignHCenter);
        // Ignored lets a long caption be clipped instead of widening its column and pulling it off
        // its marker.
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        columnLayout->addWidget(caption);
        slotRow->addWidget(column, 1);
        m_slots.append(column);
    }
    journey->addLayout(slotRow);
    // The track gets only the achieved level. It works out its geometry again from its own width
    // on every resize, so it needs no link to the slot widgets.
    m_track = new UKICPGJourneyTrack(model.achievedLevel());
    journey->addWidget(m_track);
    layout->addLayout(journey);
    layout->addWidget(TextStyles::divider());

    // The model's nextUnmetRequirement chooses between the requirement section and the all-met
    // line. Only the requirement branch sets m_stillNeeded and fills m_bars.
    if (model.nextUnmetRequirement()) {
        auto *next = new QVBoxLayout;
        next->setSpacing(9);
        auto *line = new QHBoxLayout;
        line->addWidget(oneLine(model.nextTitle(), TextStyle::caption, TextColor::secondary, QFont::DemiBold));
        line->addStretch(1);
        m_stillNeeded = oneLine(model.stillNeededText(), TextStyle::caption);
        line->addWidget(m_stillNeeded);
        next->addLayout(line);
        auto *bars = new QHBoxLayout;
        bars->setSpacing(18);
        // Each bar is added with stretch 1, so the bars share the row equally whatever their
        // titles and numbers.
        for (const UKICPGSummaryPanelModel::RequirementBar &bar : model.bars()) {
            auto *widget = new UKICPGProgressRequirementBar(bar.title, bar.value, bar.target, bar.progress, bar.systemImage);
            m_bars.append(widget);
            bars->addWidget(widget, 1);
        }
        next->addLayout(bars);
        layout->addLayout(next);
    } else {
        // Here the all-met line uses a primary subheadline, heavier than the caption-sized footer
        // lines that use the same helper.
        layout->addWidget(symbolLabel(QStringLiteral("checkmark.seal.fill"), QStringLiteral("Highest configured UKICPG level achieved"),
                                      TextStyle::subheadline, TextColor::primary, QFont::Medium));
    }

    auto *footer = new QHBoxLayout;
    // The single pixel of top margin sets the footer slightly below the section above it.
    footer->setContentsMargins(0, 1, 0, 0);
    footer->setSpacing(7);
    footer->addWidget(symbolLabel(QStringLiteral("photo"), model.imageCountText(), TextStyle::caption, TextColor::secondary));
    footer->addWidget(oneLine(QStringLiteral("·"), TextStyle::caption, TextColor::tertiary));
    footer->addWidget(symbolLabel(QStringLiteral("building.2"), model.salonCountText(), TextStyle::caption, TextColor::secondary));
    footer->addStretch(1);
    layout->addLayout(footer);
    // Single-line texts give the panel one fixed height whatever its width, so the card below it
    // gets the rest of the column.
    for (QLabel *label : findChildren<QLabel *>())
        label->setWordWrap(false);
}
