/*
 * Builds the IAAP summary as a rounded panel from an IAAPSummaryPanelModel, in four bands split by
 * dividers: a header of badge, honour titles and career points; one event tile per event type; the
 * career ladder; and one award tile per award statistic. The labels, bar and ladder that the
 * accessors return are kept as members; every other widget is reached only through the widget
 * tree.
 */
#include "distinctions/iaap/IAAPSummaryPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "distinctions/shared/BadgeImageView.h"
#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/iaap/IAAPAwardStatistic.h"
#include "distinctions/iaap/IAAPCareerLadder.h"
#include "distinctions/iaap/IAAPEventStatistic.h"
#include "platform/TextStyle.h"

IAAPSummaryPanel::IAAPSummaryPanel(const IAAPSummaryPanelModel &model, QWidget *parent)
    : RoundedPanel(12, [](const QPalette &palette) { return DistinctionsStyle::quaternaryFill(palette, 0.22); },
                   [](const QPalette &palette) { return DistinctionsStyle::separator(palette); }, parent)
{
    setObjectName(QStringLiteral("iaapSummaryPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(16);
    BadgeImageView::Look look;
    look.imageSize = QSize(96, 96);
    // The badge is drawn in the secondary hue at full strength on a plate of the same hue at 8 %,
    // magnified 2.15 times inside a 98-point view.
    look.tint = ProgressColorRole{ProgressHue::secondary, 1.0};
    look.magnification = 2.15;
    look.plate = ProgressColorRole{ProgressHue::secondary, 0.08};
    auto *badge = new BadgeImageView(model.badgeImageName(), 98, look);
    badge->setObjectName(QStringLiteral("iaapBadge"));
    header->addWidget(badge);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(5);
    titles->addWidget(TextStyles::label(QStringLiteral("Current honour"), TextStyle::caption, TextColor::secondary));
    m_honour = TextStyles::label(model.honourTitle(), TextStyle::title2, TextColor::primary, QFont::DemiBold);
    titles->addWidget(m_honour);
    m_workingTowards = TextStyles::label(model.workingTowardsText(), TextStyle::subheadline, TextColor::secondary);
    titles->addWidget(m_workingTowards);
    titles->setAlignment(Qt::AlignVCenter);
    header->addLayout(titles, 1);
    auto *points = new QVBoxLayout;
    points->setSpacing(7);
    QLabel *pointsCaption = TextStyles::label(QStringLiteral("Career points"), TextStyle::caption, TextColor::secondary);
    pointsCaption->setAlignment(Qt::AlignRight);
    points->addWidget(pointsCaption);
    m_points = new QLabel(model.pointsText());
    QFont big = TextStyles::scaledFont(30, QFont::DemiBold);
    // The monospace style hint is added to the font match for the big points figure.
    big.setStyleHint(QFont::Monospace);
    m_points->setFont(big);
    m_points->setAlignment(Qt::AlignRight);
    points->addWidget(m_points);
    // The bar and the progress text appear only when there is a next requirement; otherwise m_bar
    // stays null, which honourBar() then returns.
    if (model.hasNextRequirement()) {
        m_bar = new QProgressBar;
        m_bar->setRange(0, 1000);
        // int() truncates rather than rounds: a fraction of 0.4567 sets 456 of 1000.
        m_bar->setValue(int(model.honourFraction() * 1000));
        m_bar->setTextVisible(false);
        m_bar->setFixedSize(190, 6);
        points->addWidget(m_bar, 0, Qt::AlignRight);
        QLabel *progress = TextStyles::label(model.progressText(), TextStyle::caption, TextColor::secondary);
        progress->setAlignment(Qt::AlignRight);
        // The progress text is capped at 330 wide and right-aligned under the bar.
        progress->setMaximumWidth(330);
        points->addWidget(progress, 0, Qt::AlignRight);
    }
    points->setAlignment(Qt::AlignVCenter);
    header->addLayout(points);
    layout->addLayout(header);
    layout->addWidget(TextStyles::divider());

    auto *events = new QHBoxLayout;
    events->setSpacing(10);
    for (const IAAPEventSummary &tile : model.eventTiles())
        events->addWidget(new IAAPEventStatistic(tile.title, tile.points, tile.events), 1);
    layout->addLayout(events);
    layout->addWidget(TextStyles::divider());

    m_ladder = new IAAPCareerLadder(model.ladder());
    layout->addWidget(m_ladder);
    layout->addWidget(TextStyles::divider());

    auto *awards = new QHBoxLayout;
    awards->setSpacing(10);
    for (const IAAPAwardStatisticValue &tile : model.awardStatistics())
        awards->addWidget(new IAAPAwardStatistic(tile.title, tile.value, tile.systemImage), 1);
    layout->addLayout(awards);
    // Single-line texts give the panel one fixed height whatever its width, so the card below it
    // gets the rest of the column.
    for (QLabel *label : findChildren<QLabel *>())
        label->setWordWrap(false);
}
