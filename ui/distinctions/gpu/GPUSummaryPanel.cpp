/*
 * Lays out the GPU summary as a rounded panel built once from a GPUSummary made from the status,
 * the entries and the crown thresholds. Three bands are stacked with dividers between them: a
 * header row of badge, current crown, career points and an optional action button; the crown
 * milestones over a progress track; and one statistic card per summary statistic. Badge and
 * milestone images are painted into pixmaps in the constructor with their opacity baked in.
 */
#include "distinctions/gpu/GPUSummaryPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "distinctions/shared/BadgeImages.h"
#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/gpu/GPUCrownProgressTrack.h"
#include "distinctions/gpu/GPUStatisticCard.h"
#include "platform/TextStyle.h"

namespace {

// The badge image drawn at an opacity, scaled to fit the square.
QPixmap faded(const QString &name, int side, double opacity)
{
    // The badge image is requested at side × side and drawn onto a transparent pixmap of the same
    // size and pixel ratio; the painter's opacity fades the whole image, so 0.35 leaves it at 35 %
    // strength.
    const QPixmap image = BadgeImages::pixmap(name, QSize(side, side));
    QPixmap result(image.size());
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, image);
    return result;
}

// The 98-point badge: the image inset by 8 on a faint rounded square.
QLabel *badge(const GPUSummary &summary, const QPalette &palette)
{
    // The canvas is painted at twice its 98-point size and tagged with ratio 2, so it stays sharp
    // on high-density screens while laying out as 98 × 98.
    const qreal ratio = 2.0;
    QPixmap canvas(QSize(98, 98) * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DistinctionsStyle::secondaryFill(palette, 0.08));
    // The 96-point square starts at 1 and the 80-point image at 9, which puts the image 8 inside
    // the square on every side: 9 + 80 + 8 = 97, the square's far edge.
    painter.drawRoundedRect(QRectF(1, 1, 96, 96), 12, 12);
    painter.drawPixmap(QPointF(9, 9), faded(summary.badgeImageName(), 80, summary.badgeOpacity()));
    painter.end();
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("crownBadge"));
    // The image name is also set as a dynamic property on the label, since the finished pixmap
    // does not carry it.
    label->setProperty("imageName", summary.badgeImageName());
    label->setPixmap(canvas);
    label->setFixedSize(98, 98);
    return label;
}

// Caption labels made here never wrap, so each stays one line.
QLabel *captionLabel(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    QLabel *label = TextStyles::label(text, TextStyle::caption, TextColor::secondary);
    label->setWordWrap(false);
    label->setAlignment(alignment);
    return label;
}

} // namespace

// m_summary is built in the initialiser because crownHeader and the milestone and tile loops below
// read it while the constructor runs.
GPUSummaryPanel::GPUSummaryPanel(const GPUStatus &status, const QList<EntryModel *> &entries,
                                 std::optional<QString> actionTitle, std::function<void()> action,
                                 const QList<qint64> &crownThresholds, QWidget *parent)
    : RoundedPanel(
          12, [](const QPalette &palette) { return DistinctionsStyle::quaternaryFill(palette, 0.22); },
          [](const QPalette &palette) { return DistinctionsStyle::separator(palette, 0.7); }, parent),
      m_summary(GPUSummary::make(status, entries, crownThresholds))
{
    setObjectName(QStringLiteral("gpuSummaryPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(11);
    column->addWidget(crownHeader(std::move(actionTitle), std::move(action)));
    column->addWidget(TextStyles::divider());

    auto *progression = new QVBoxLayout;
    progression->setSpacing(6);
    progression->addWidget(captionLabel(QStringLiteral("Crown Progression")));
    // itemAt(0) is the caption just added as the layout's first item; adding anything before it
    // would make this cast restyle the wrong widget.
    static_cast<QLabel *>(progression->itemAt(0)->widget())->setFont(TextStyles::font(TextStyle::caption, QFont::DemiBold));
    auto *milestones = new QHBoxLayout;
    milestones->setSpacing(8);
    for (const GPUCrownMilestone &milestone : m_summary.milestones())
        milestones->addWidget(crownMilestone(milestone), 1, Qt::AlignTop);
    progression->addLayout(milestones);
    // The track is given the crowns reached and the next crown number from the summary's progress.
    progression->addWidget(new GPUCrownProgressTrack(m_summary.progress.crownsReached, m_summary.progress.nextCrownNumber, 5));
    column->addLayout(progression);
    column->addWidget(TextStyles::divider());

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    for (const SummaryStatistic &statistic : m_summary.statistics())
        tiles->addWidget(new GPUStatisticCard(statistic), 1);
    column->addLayout(tiles);
    // A fixed vertical policy keeps the panel at its layout's height however tall its parent is.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QWidget *GPUSummaryPanel::crownHeader(std::optional<QString> actionTitle, std::function<void()> action)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The badge is painted with the panel's palette as it is now; a later palette change does not
    // repaint it.
    row->addWidget(badge(m_summary, palette()), 0, Qt::AlignVCenter);

    auto *crown = new QVBoxLayout;
    crown->setSpacing(5);
    crown->addWidget(captionLabel(QStringLiteral("Current crown")));
    QLabel *title = TextStyles::label(m_summary.currentCrownTitle(), TextStyle::title2, TextColor::primary, QFont::DemiBold);
    title->setObjectName(QStringLiteral("currentCrown"));
    crown->addWidget(title);
    QLabel *line = TextStyles::label(m_summary.progressionLine(), TextStyle::subheadline, TextColor::secondary);
    line->setObjectName(QStringLiteral("progressionLine"));
    crown->addWidget(line);
    row->addLayout(crown, 1);

    auto *points = new QVBoxLayout;
    points->setSpacing(7);
    points->addWidget(captionLabel(QStringLiteral("Career points"), Qt::AlignRight));
    auto *total = new QLabel(QString::number(m_summary.points));
    total->setObjectName(QStringLiteral("careerPoints"));
    total->setFont(TextStyles::scaledFont(30, QFont::DemiBold));
    total->setAlignment(Qt::AlignRight);
    points->addWidget(total);
    // The bar and its caption exist only when the summary gives a points progress text; otherwise
    // m_bar stays null, which progressBar() then returns.
    if (const std::optional<QString> text = m_summary.pointsProgressText()) {
        m_bar = new QProgressBar;
        m_bar->setObjectName(QStringLiteral("crownBandBar"));
        // A 0–1000 range keeps a tenth of a percent: a fraction of 0.4567 becomes 457 after
        // rounding.
        m_bar->setRange(0, 1000);
        m_bar->setValue(qRound(m_summary.progress.fraction * 1000));
        m_bar->setTextVisible(false);
        m_bar->setFixedSize(190, 6);
        points->addWidget(m_bar, 0, Qt::AlignRight);
        QLabel *caption = captionLabel(*text, Qt::AlignRight);
        caption->setObjectName(QStringLiteral("pointsProgress"));
        points->addWidget(caption);
    }
    row->addLayout(points);

    // The button needs both a title and an action; either one alone adds nothing.
    if (actionTitle && action) {
        auto *button = new QPushButton(*actionTitle);
        // The header is the connection's context, so the connection ends with the header; the
        // lambda holds its own copy of the action.
        QObject::connect(button, &QPushButton::clicked, header, [action] { action(); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    return header;
}

QWidget *GPUSummaryPanel::crownMilestone(const GPUCrownMilestone &milestone)
{
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("crownMilestone"));
    // The crown number and the opacity are set as dynamic properties on the cell, since the faded
    // pixmap carries neither as a value.
    cell->setProperty("crownNumber", milestone.crownNumber);
    cell->setProperty("imageOpacity", milestone.imageOpacity);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto *image = new QLabel;
    image->setPixmap(faded(milestone.imageName, 76, milestone.imageOpacity));
    image->setAlignment(Qt::AlignCenter);
    image->setFixedHeight(76);
    column->addWidget(image);

    auto *label = new QLabel(milestone.label);
    label->setObjectName(QStringLiteral("milestoneLabel"));
    label->setFont(TextStyles::scaledFont(9, milestone.isLabelSemibold ? QFont::DemiBold : QFont::Normal));
    QColor color = TextStyles::color(TextColor::primary, palette());
    // The tone picks the colour: primary as it is, fadedPrimary at 78 % alpha, secondary from the
    // secondary text colour.
    switch (milestone.labelTone) {
    case MilestoneLabelTone::primary: break;
    case MilestoneLabelTone::fadedPrimary: color.setAlphaF(0.78f); break;
    case MilestoneLabelTone::secondary: color = TextStyles::color(TextColor::secondary, palette()); break;
    }
    // The colour goes into the label's own palette as WindowText, the role QLabel draws its text
    // with.
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, color);
    label->setPalette(labelPalette);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);

    QLabel *threshold = TextStyles::label(milestone.thresholdText, TextStyle::caption, TextColor::secondary);
    // The 9-point font replaces the caption font the label was made with.
    threshold->setFont(TextStyles::scaledFont(9));
    threshold->setWordWrap(false);
    threshold->setAlignment(Qt::AlignCenter);
    column->addWidget(threshold);
    return cell;
}
