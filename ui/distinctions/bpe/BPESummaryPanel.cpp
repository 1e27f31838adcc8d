/*
 * Builds the BPE summary card from a BPESummary computed once at construction from the status,
 * post-crown status, entries and thresholds. Between dividers, the panel stacks a header (crown
 * badge, level, career points), a row of crown milestones over a painted track, a row of statistic
 * tiles, and, when the summary asks for it, post-crown requirement blocks with an optional
 * exclusion note. Every section builder reads m_summary and m_gold. Progress bars use a 0 to 1000
 * range, so fractional ratios move in steps finer than whole percent.
 */
#include "distinctions/bpe/BPESummaryPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include "distinctions/bpe/BPEStatisticCard.h"
#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

namespace {

// The crown track under the milestones: a faint line, the gold run to the highest crown
// reached, and five markers under the milestone centres.
class BPECrownTrack : public QWidget
{
public:
    BPECrownTrack(int crownsReached, QColor gold) : m_crownsReached(crownsReached), m_gold(gold)
    {
        setObjectName(QStringLiteral("bpeCrownTrack"));
        // A height of 10 fits the markers of radius 5 centred at y = 5.
        setFixedHeight(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The geometry is rebuilt from the current width on each paint, so the markers move when
        // the panel is resized.
        const BPECrownTrackGeometry track = BPECrownTrackGeometry::make(width(), m_crownsReached);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DistinctionsStyle::secondaryFill(palette(), 0.18));
        // Zero or negative widths are skipped rather than drawn as empty rounded rectangles.
        if (track.trackWidth > 0)
            painter.drawRoundedRect(QRectF(track.inset, 3, track.trackWidth, 4), 2, 2);
        QColor fill = m_gold;
        fill.setAlphaF(0.82f);
        if (track.filledWidth > 0) {
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(track.inset, 3, track.filledWidth, 4), 2, 2);
        }
        QColor marker = m_gold;
        marker.setAlphaF(0.88f);
        for (const BPECrownTrackGeometry::Marker &point : track.markers) {
            // Reached markers are gold; the others use a stronger secondary fill than the track
            // behind them.
            painter.setBrush(point.isReached ? marker : DistinctionsStyle::secondaryFill(palette(), 0.30));
            painter.drawEllipse(QPointF(point.centerX, 5), 5, 5);
        }
    }

private:
    int m_crownsReached;
    QColor m_gold;
};

// Scales the colour's own alpha by opacity, then renders the named symbol as a square of the given
// side. For example, an opaque colour at opacity 0.62 gives alpha 0.62.
QPixmap crownSymbol(const QString &name, int side, const QColor &color, double opacity)
{
    QColor tinted = color;
    tinted.setAlphaF(tinted.alphaF() * opacity);
    return SymbolIcons::pixmap(name, QSize(side, side), tinted);
}

QLabel *captionLabel(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    QLabel *label = TextStyles::label(text, TextStyle::caption, TextColor::secondary);
    // Caption labels never wrap, so a long caption stays on one line.
    label->setWordWrap(false);
    label->setAlignment(alignment);
    return label;
}

// Sets WindowText in a copy of the label's palette and applies it, since QLabel paints its text
// with that role.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

BPESummaryPanel::BPESummaryPanel(const BPEStatus &status, const BPEPostCrownStatus &postCrownStatus,
                                 const QList<EntryModel *> &entries, const QList<qint64> &thresholds, const QColor &bpeGold,
                                 QWidget *parent)
    : RoundedPanel(
          12, [](const QPalette &palette) { return DistinctionsStyle::quaternaryFill(palette, 0.22); },
          [](const QPalette &palette) { return DistinctionsStyle::separator(palette, 0.7); }, parent),
      m_summary(BPESummary::make(status, postCrownStatus, entries, thresholds)), m_gold(bpeGold)
{
    setObjectName(QStringLiteral("bpeSummaryPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(11);
    column->addWidget(header());
    column->addWidget(TextStyles::divider());
    column->addWidget(progression());
    column->addWidget(TextStyles::divider());
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    for (const SummaryStatistic &statistic : m_summary.statistics())
        tiles->addWidget(new BPEStatisticCard(statistic), 1);
    column->addLayout(tiles);
    // m_postCrown stays null unless the summary shows the post-crown section.
    if (m_summary.showsPostCrownSection()) {
        column->addWidget(TextStyles::divider());
        m_postCrown = makePostCrownSection();
        column->addWidget(m_postCrown);
    }
    // The fixed vertical policy keeps the panel at its content height inside the card.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QWidget *BPESummaryPanel::header()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);

    auto *badge = new RoundedPanel(
        12, [](const QPalette &palette) { return DistinctionsStyle::secondaryFill(palette, 0.06); },
        [](const QPalette &) { return QColor(Qt::transparent); });
    badge->setObjectName(QStringLiteral("crownBadge"));
    badge->setFixedSize(98, 98);
    auto *badgeLayout = new QVBoxLayout(badge);
    auto *symbol = new QLabel;
    // When crowned, the badge shows the filled symbol in full gold; otherwise it shows the outline
    // in the secondary text colour at 0.62 opacity.
    const bool crowned = m_summary.hasCrown();
    // The symbol name is also stored as a property, because the pixmap alone does not tell which
    // symbol was drawn.
    symbol->setProperty("symbolName", crowned ? QStringLiteral("crown.fill") : QStringLiteral("crown"));
    symbol->setPixmap(crowned ? crownSymbol(QStringLiteral("crown.fill"), 54, m_gold, 1.0)
                              : crownSymbol(QStringLiteral("crown"), 54, TextStyles::color(TextColor::secondary, palette()), 0.62));
    symbol->setAlignment(Qt::AlignCenter);
    badgeLayout->addWidget(symbol);
    row->addWidget(badge, 0, Qt::AlignVCenter);

    auto *level = new QVBoxLayout;
    level->setSpacing(5);
    level->addWidget(captionLabel(QStringLiteral("Current BPE level")));
    QLabel *title = TextStyles::label(m_summary.levelTitle(), TextStyle::title2, TextColor::primary, QFont::DemiBold);
    title->setObjectName(QStringLiteral("currentLevel"));
    level->addWidget(title);
    QLabel *line = TextStyles::label(m_summary.progressionLine(), TextStyle::subheadline, TextColor::secondary);
    line->setObjectName(QStringLiteral("progressionLine"));
    level->addWidget(line);
    row->addLayout(level, 1);

    auto *points = new QVBoxLayout;
    points->setSpacing(5);
    points->addWidget(captionLabel(QStringLiteral("Career points"), Qt::AlignRight));
    auto *total = new QLabel(QString::number(m_summary.points));
    total->setObjectName(QStringLiteral("careerPoints"));
    total->setFont(TextStyles::scaledFont(32, QFont::DemiBold));
    total->setAlignment(Qt::AlignRight);
    points->addWidget(total);
    // The bar and its caption appear only when the summary provides a points progress text;
    // otherwise m_bar stays null.
    if (const std::optional<QString> text = m_summary.pointsProgressText()) {
        m_bar = new QProgressBar;
        m_bar->setObjectName(QStringLiteral("crownProgressBar"));
        m_bar->setRange(0, 1000);
        // The fraction is scaled onto the 0 to 1000 range; for example, 0.4275 rounds to 428.
        m_bar->setValue(qRound(m_summary.progress.fraction * 1000));
        m_bar->setTextVisible(false);
        m_bar->setFixedSize(210, 6);
        points->addWidget(m_bar, 0, Qt::AlignRight);
        QLabel *caption = captionLabel(*text, Qt::AlignRight);
        caption->setObjectName(QStringLiteral("pointsProgress"));
        points->addWidget(caption);
    }
    row->addLayout(points);
    return header;
}

QWidget *BPESummaryPanel::progression()
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel *title = captionLabel(QStringLiteral("BPE Crown Progression"));
    title->setFont(TextStyles::font(TextStyle::caption, QFont::DemiBold));
    column->addWidget(title);
    auto *milestones = new QHBoxLayout;
    milestones->setSpacing(0);
    const QColor secondary = TextStyles::color(TextColor::secondary, palette());
    // Each cell gets equal stretch and the row has zero spacing, so the cell centres fall at even
    // steps across the width.
    for (const BPECrownMilestone &milestone : m_summary.milestones()) {
        auto *cell = new QWidget;
        cell->setObjectName(QStringLiteral("crownMilestone"));
        cell->setProperty("crownNumber", milestone.crownNumber);
        cell->setProperty("opacity", milestone.opacity);
        auto *cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(5);
        auto *symbol = new QLabel;
        // Reached milestones are drawn in gold and the others in the secondary colour, each dimmed
        // by the milestone's opacity.
        symbol->setPixmap(crownSymbol(milestone.symbolName, 36, milestone.isReached ? m_gold : secondary, milestone.opacity));
        symbol->setFixedHeight(54);
        symbol->setAlignment(Qt::AlignCenter);
        cellColumn->addWidget(symbol);
        auto *label = new QLabel(milestone.label);
        label->setObjectName(QStringLiteral("milestoneLabel"));
        label->setFont(TextStyles::font(TextStyle::caption, QFont::DemiBold));
        label->setAlignment(Qt::AlignCenter);
        // The label's gold comes from its own flag, separate from isReached, which colours the
        // symbol.
        if (milestone.isLabelGold)
            setTextColor(label, m_gold);
        cellColumn->addWidget(label);
        QLabel *threshold = captionLabel(milestone.thresholdText, Qt::AlignCenter);
        threshold->setFont(TextStyles::scaledFont(9));
        cellColumn->addWidget(threshold);
        milestones->addWidget(cell, 1);
    }
    column->addLayout(milestones);
    column->addWidget(new BPECrownTrack(m_summary.progress.crownsReached, m_gold));
    return block;
}

QWidget *BPESummaryPanel::makePostCrownSection()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("postCrownSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const BPEPostCrownBlock &block : m_summary.postCrownBlocks())
        column->addWidget(makePostCrownBlock(block));
    // The exclusion note is added below the blocks only when the summary supplies one.
    if (const std::optional<QString> note = m_summary.exclusionNote()) {
        QLabel *label = TextStyles::label(*note, TextStyle::caption, TextColor::secondary);
        label->setObjectName(QStringLiteral("exclusionNote"));
        column->addWidget(label);
    }
    return section;
}

QWidget *BPESummaryPanel::makePostCrownBlock(const BPEPostCrownBlock &block)
{
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("postCrownBlock"));
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    auto *titleRow = new QHBoxLayout;
    QLabel *title = captionLabel(block.title);
    title->setFont(TextStyles::font(TextStyle::caption, QFont::DemiBold));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    auto *state = new QLabel(block.stateText);
    state->setObjectName(QStringLiteral("postCrownState"));
    state->setFont(TextStyles::font(TextStyle::caption));
    // An eligible block shows its state in green; any other block shows it in the secondary text
    // colour.
    setTextColor(state, block.isEligible ? DistinctionsStyle::green() : TextStyles::color(TextColor::secondary, palette()));
    titleRow->addWidget(state);
    column->addLayout(titleRow);

    auto *requirements = new QHBoxLayout;
    requirements->setSpacing(10);
    // One equal-width cell per requirement, holding its label, its count text and a bar.
    for (const BPEPostCrownColumn &requirement : block.columns) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(3);
        QLabel *label = captionLabel(requirement.label);
        label->setFont(TextStyles::scaledFont(9));
        cell->addWidget(label);
        auto *count = new QLabel(requirement.countText());
        count->setFont(TextStyles::font(TextStyle::subheadline, QFont::DemiBold));
        cell->addWidget(count);
        auto *bar = new QProgressBar;
        bar->setRange(0, 1000);
        // The ratio is scaled to thousandths; for example, a ratio of 0.375 gives 375.
        bar->setValue(qRound(requirement.ratio() * 1000));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        cell->addWidget(bar);
        requirements->addLayout(cell, 1);
    }
    column->addLayout(requirements);
    return widget;
}
