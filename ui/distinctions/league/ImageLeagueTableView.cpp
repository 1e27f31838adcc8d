/*
 * Shows the image league table: a filter bar of patronage chips, a ranking list on the left and
 * the chosen image's detail on the right. The chosen filter and the selected image id live in
 * SceneStorage, not in members; each change writes there first and then rebuilds or refreshes from
 * it. setRecords and selectFilter rebuild the ranked rows, refreshSelection fills the detail from
 * the stored selection, and synchronizeSelection replaces the stored selection with what
 * ::synchronizeSelection returns for the current rows, on each show and filter change.
 * Double-clicks navigate through AppNavigationState.
 */
#include "distinctions/league/ImageLeagueTableView.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <algorithm>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/league/FIAPLeagueHeroThumbnail.h"
#include "distinctions/browsers/HistoryTable.h"
#include "distinctions/browsers/ImageRowDelegate.h"
#include "distinctions/browsers/ImageRowListView.h"
#include "distinctions/shared/RoundedPanel.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/ContentUnavailableView.h"
#include "platform/SceneStorage.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "settings/DistinctionsSettings.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/shared/EntryFigures.h"
#include "workspaces/distinctions/browsers/RecordsBrowserMember.h"

namespace {

// The ranking column's width and the inset of its list on the panel.
constexpr int rankingColumnWidth = 290;
// fitRankingColumn counts this inset twice, once for each side.
constexpr int rankingPanelInset = 4;

// The label gets a 20-point demi-bold font and is parented to the detail at once, before figure()
// puts it into a layout.
QLabel *figureValue(QWidget *parent)
{
    QLabel *label = TextStyles::label(QString(), TextStyle::headline);
    QFont font = TextStyles::scaledFont(20, QFont::DemiBold);
    label->setFont(font);
    label->setParent(parent);
    return label;
}

// A caption over the given value label, with no margins.
QWidget *figure(const QString &title, QLabel *value, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(TextStyles::label(title, TextStyle::caption, TextColor::secondary));
    layout->addWidget(value);
    return box;
}

// The style sheet takes the colours as resolved now: unchecked chips use the faint secondary fill,
// the checked chip the accent fill with white text.
QString chipStyle(const QPalette &palette)
{
    const QColor accent = DistinctionsStyle::accentFill(palette);
    const QColor idle = DistinctionsStyle::secondaryFill(palette, 0.10);
    return QStringLiteral("QPushButton { border: none; border-radius: 7px; padding: 6px 12px; background: rgba(%1,%2,%3,%4);"
                          " color: palette(window-text); }"
                          "QPushButton:checked { background: rgba(%5,%6,%7,%8); color: white; }")
        .arg(idle.red()).arg(idle.green()).arg(idle.blue()).arg(idle.alpha())
        .arg(accent.red()).arg(accent.green()).arg(accent.blue()).arg(accent.alpha());
}

} // namespace

// The constructor only builds widgets and connections; rows appear with setRecords, and the stored
// selection is applied when the view is shown.
ImageLeagueTableView::ImageLeagueTableView(SceneStorage &scenes, AppNavigationState &navigation, QWidget *parent)
    : QWidget(parent), m_scenes(scenes), m_navigation(navigation)
{
    setObjectName(QStringLiteral("imageLeagueTable"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);

    QLabel *title = TextStyles::label(QStringLiteral("Image League Table"), TextStyle::headline);
    title->setFont(TextStyles::scaledFont(26, QFont::DemiBold));
    layout->addWidget(title);
    // The negative spacing pulls the subtitle 10 closer to the title than the layout's spacing of
    // 14.
    layout->addSpacing(-10);
    layout->addWidget(TextStyles::label(QStringLiteral("Ranked image performance across all salons or a selected patronage."),
                                        TextStyle::subheadline, TextColor::secondary));

    RoundedPanel *bar = RoundedPanel::quaternary(10, 0.16, this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(10, 10, 10, 10);
    barLayout->setSpacing(6);
    barLayout->addWidget(TextStyles::label(QStringLiteral("Show"), TextStyle::caption, TextColor::secondary, QFont::DemiBold));
    m_chips = new QButtonGroup(this);
    // The exclusive group keeps one chip checked; each chip's id is its filter's integer value, by
    // which chip() and rebuildRanking look it up.
    m_chips->setExclusive(true);
    for (LeaguePatronageFilter filter : allCases<LeaguePatronageFilter>()) {
        auto *chip = new QPushButton(rawValue(filter), bar);
        chip->setCheckable(true);
        chip->setFont(TextStyles::font(TextStyle::subheadline, QFont::Medium));
        chip->setStyleSheet(chipStyle(palette()));
        chip->setCursor(Qt::PointingHandCursor);
        m_chips->addButton(chip, int(filter));
        barLayout->addWidget(chip);
    }
    barLayout->addStretch(1);
    m_counts = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
    m_counts->setWordWrap(false);
    barLayout->addWidget(m_counts);
    layout->addWidget(bar);
    // idClicked fires on clicks, not on setChecked, so checking a chip in rebuildRanking does not
    // call back into selectFilter.
    connect(m_chips, &QButtonGroup::idClicked, this,
            [this](int id) { selectFilter(static_cast<LeaguePatronageFilter>(id)); });

    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    auto *rankingColumn = new QWidget(this);
    m_rankingColumn = rankingColumn;
    // 290 is the column's least width; fitRankingColumn widens it for long captions.
    rankingColumn->setFixedWidth(rankingColumnWidth);
    auto *rankingLayout = new QVBoxLayout(rankingColumn);
    rankingLayout->setContentsMargins(0, 0, 0, 0);
    rankingLayout->setSpacing(8);
    rankingLayout->addWidget(TextStyles::label(QStringLiteral("Ranking"), TextStyle::headline));
    auto *rankingHost = new QWidget(rankingColumn);
    // Index 0 is the placeholder and 1 the list panel; rebuildRanking and
    // isShowingRankingPlaceholder rely on that order.
    m_rankingStack = new QStackedLayout(rankingHost);
    m_rankingStack->addWidget(new ContentUnavailableView(QStringLiteral("No Qualifying Images"), QStringLiteral("list.number"),
                                                         QStringLiteral("No recorded entries match this filter."), rankingHost));
    RoundedPanel *rankingPanel = RoundedPanel::quaternary(10, 0.16, rankingHost);
    auto *rankingPanelLayout = new QVBoxLayout(rankingPanel);
    rankingPanelLayout->setContentsMargins(rankingPanelInset, rankingPanelInset, rankingPanelInset, rankingPanelInset);
    m_ranking = new ImageRowListView(QStringLiteral("Accepted"), true, 6, rankingPanel);
    m_ranking->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    rankingPanelLayout->addWidget(m_ranking);
    m_rankingStack->addWidget(rankingPanel);
    rankingLayout->addWidget(rankingHost, 1);
    body->addWidget(rankingColumn);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setForegroundRole(QPalette::Mid);
    body->addWidget(line);

    auto *detailHost = new QWidget(this);
    // As with the ranking, index 0 is the placeholder and 1 the detail, which refreshSelection and
    // isShowingDetailPlaceholder rely on.
    m_detailStack = new QStackedLayout(detailHost);
    m_detailStack->addWidget(new ContentUnavailableView(QStringLiteral("Choose an Image"), QStringLiteral("photo"),
                                                        QStringLiteral("Select a ranked image to review its results."), detailHost));
    auto *detail = new QWidget(detailHost);
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(14);
    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    m_hero = new FIAPLeagueHeroThumbnail(detail);
    top->addWidget(m_hero, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title = TextStyles::label(QString(), TextStyle::headline);
    m_title->setFont(TextStyles::scaledFont(17, QFont::DemiBold));
    m_subtitle = TextStyles::label(QString(), TextStyle::body, TextColor::secondary);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    titles->addStretch(1);
    top->addLayout(titles, 1);
    m_goToImage = new QPushButton(QStringLiteral("Go to Image"), detail);
    top->addWidget(m_goToImage, 0, Qt::AlignTop);
    // Nothing is opened while no image is selected, when m_detailImageID is empty.
    connect(m_goToImage, &QPushButton::clicked, this, [this] {
        if (!m_detailImageID.isEmpty())
            openImage(m_detailImageID);
    });
    detailLayout->addLayout(top);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(28);
    m_acceptances = figureValue(detail);
    m_awards = figureValue(detail);
    m_rate = figureValue(detail);
    figures->addWidget(figure(QStringLiteral("Acceptances"), m_acceptances, detail));
    figures->addWidget(figure(QStringLiteral("Awards"), m_awards, detail));
    figures->addWidget(figure(QStringLiteral("Acceptance rate"), m_rate, detail));
    figures->addStretch(1);
    detailLayout->addLayout(figures);
    detailLayout->addWidget(TextStyles::divider());
    auto *group = new QGroupBox(detail);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setSpacing(10);
    groupLayout->addWidget(TextStyles::label(QStringLiteral("Salon History"), TextStyle::headline));
    HistoryTable::Style style;
    style.headerHorizontalPadding = 10;
    style.headerVerticalPadding = 7;
    style.rowHorizontalPadding = 10;
    style.rowVerticalPadding = 7;
    style.dividerAfterLast = true;
    // Beside the ranking the history is narrow in a large font: the patronage list and the result
    // wrap there rather than being cut, and the salon's name gives way first.
    m_history = new HistoryTable({{QStringLiteral("Salon"), true, 0, false, TourMarkers::salonInTable()},
                                  {QStringLiteral("Patronage"), false, 0, true},
                                  {QStringLiteral("Date")},
                                  {QStringLiteral("Status"), false, 0, true}},
                                 style, group);
    m_history->setEmptyText(QStringLiteral("No salon history"));
    groupLayout->addWidget(m_history, 1);
    detailLayout->addWidget(group, 1);
    m_detailStack->addWidget(detail);
    body->addWidget(detailHost, 1);
    layout->addLayout(body, 1);

    // A click stores the id first, because refreshSelection reads the selection back from storage.
    connect(m_ranking, &ImageRowListView::rowClicked, this, [this](const QString &id) {
        storeSelection(id);
        refreshSelection();
    });
    connect(m_ranking, &ImageRowListView::rowDoubleClicked, this, &ImageLeagueTableView::openImage);
    connect(m_history, &HistoryTable::rowDoubleClicked, this, [this](int row, int) {
        // The row indexes m_historyEntries, which refreshSelection fills in the table's row order;
        // an entry without a salon opens nothing.
        if (row < 0 || row >= m_historyEntries.size())
            return;
        const EntryModel *entry = m_historyEntries.at(row);
        if (entry->salon())
            m_navigation.openSalonEntry(entry->salon()->id(), entry->id());
    });
}

void ImageLeagueTableView::setRecords(QList<ImageModel *> images, QList<EntryModel *> entries)
{
    // Replacing the records rebuilds and refreshes, but the stored selection is not synchronized
    // until the next show or filter change.
    m_images = std::move(images);
    m_entries = std::move(entries);
    rebuildRanking();
}

// The order matters: the new filter is written, the selection cleared, the rows rebuilt for that
// filter, and only then the selection synchronized against them.
void ImageLeagueTableView::selectFilter(LeaguePatronageFilter filter)
{
    // Only a change of the stored filter lets go of the selection: the chip of the filter already
    // in force changes nothing.
    if (filter == leagueFilter(storedFilter()))
        return;
    m_scenes.setString(DistinctionsSettings::leaguePatronageFilter.name(), rawValue(filter));
    storeSelection(std::nullopt);
    rebuildRanking();
    synchronizeSelection();
}

void ImageLeagueTableView::synchronizeSelection()
{
    const std::optional<QString> stored = storedSelection();
    // Storage is written only when the synchronized id differs from the stored one; the detail is
    // refreshed either way.
    const std::optional<QString> synchronized = ::synchronizeSelection(m_rows, stored);
    if (synchronized != stored)
        storeSelection(synchronized);
    refreshSelection();
}

void ImageLeagueTableView::openImage(const QString &imageID)
{
    m_navigation.openImage(imageID);
}

std::optional<QString> ImageLeagueTableView::storedSelection() const
{
    return m_scenes.optionalString(DistinctionsSettings::leagueSelectedImageID.name());
}

QString ImageLeagueTableView::storedFilter() const
{
    // Gives the setting's fallback when nothing is stored; leagueFilter turns the text into a
    // filter.
    return m_scenes.string(DistinctionsSettings::leaguePatronageFilter.name(),
                           DistinctionsSettings::leaguePatronageFilter.fallback());
}

QString ImageLeagueTableView::countsLine() const
{
    return m_counts->text();
}

bool ImageLeagueTableView::isShowingRankingPlaceholder() const
{
    return m_rankingStack->currentIndex() == 0;
}

bool ImageLeagueTableView::isShowingDetailPlaceholder() const
{
    return m_detailStack->currentIndex() == 0;
}

QAbstractButton *ImageLeagueTableView::chip(LeaguePatronageFilter filter) const
{
    return m_chips->button(int(filter));
}

QString ImageLeagueTableView::detailTitle() const
{
    return m_title->text();
}

QString ImageLeagueTableView::detailSubtitle() const
{
    return m_subtitle->text();
}

void ImageLeagueTableView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The stored selection is checked against the current rows each time the view is shown.
    synchronizeSelection();
}

void ImageLeagueTableView::rebuildRanking()
{
    const LeaguePatronageFilter filter = leagueFilter(storedFilter());
    // Checking the chip from storage keeps the checked chip equal to the stored filter.
    m_chips->button(int(filter))->setChecked(true);
    m_rows = rankedRows(m_images, m_entries, filter);
    m_counts->setText(imageCountLine(m_rows.size()));
    QList<ImageRow> rows;
    rows.reserve(m_rows.size());
    for (const ImageLeagueTableRow &row : m_rows)
        rows.append(ImageRow{row.image->id(), row.image->title(), rankCaption(row), row.accepted, row.image});
    // The stored selection is passed along with the rows.
    m_ranking->setRows(std::move(rows), storedSelection(), true);
    // An empty ranking shows the placeholder instead of the list.
    m_rankingStack->setCurrentIndex(m_rows.isEmpty() ? 0 : 1);
    // Fitting runs after setRows because it measures the captions of the rows now in the list's
    // model.
    fitRankingColumn();
    refreshSelection();
}

void ImageLeagueTableView::fitRankingColumn()
{
    // A caption is one line and its figures must show: the column gives a row the room its longest
    // caption needs beside the thumbnail and the badge, with the panel's inset and a scroll bar.
    const auto *delegate = static_cast<const ImageRowDelegate *>(m_ranking->itemDelegate());
    const QFontMetrics caption(TextStyles::font(TextStyle::caption));
    constexpr int anyRowWidth = 1000;
    const int chrome = 2 * rankingPanelInset + m_ranking->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_ranking);
    int width = rankingColumnWidth;
    for (const ImageRow &row : m_ranking->rowModel().rows()) {
        // The room a row needs besides its text is found by asking the delegate for the text width
        // of an assumed 1000-wide row: if textWidth gives 820, around is 180.
        const int around = anyRowWidth - delegate->textWidth(anyRowWidth, row.count);
        // For example, a 140-wide caption with around 180, an inset of 4 per side and a 16-wide
        // scroll bar needs 140 + 180 + 24 = 344, which beats 290; since width restarts at 290, the
        // column also narrows again when captions get shorter.
        width = std::max(width, caption.horizontalAdvance(row.caption) + around + chrome);
    }
    m_rankingColumn->setFixedWidth(width);
}

void ImageLeagueTableView::refreshSelection()
{
    const std::optional<QString> stored = storedSelection();
    m_ranking->rowModel().setHighlightedID(stored, true);
    // selectedRow gives null when nothing is stored or the id is not among the current rows, and
    // the detail placeholder then shows.
    const ImageLeagueTableRow *row = selectedRow(m_rows, stored);
    m_detailStack->setCurrentIndex(row ? 1 : 0);
    // The history entries are cleared first so the double-click handler never indexes a list from
    // an earlier selection.
    m_historyEntries.clear();
    if (!row) {
        m_detailImageID.clear();
        // The Go to Image id and the history are emptied; the hero, titles and figures keep their
        // last values behind the placeholder.
        m_history->setRows({}, QString());
        return;
    }
    // The filter is read again because the subtitle depends on it.
    const LeaguePatronageFilter filter = leagueFilter(storedFilter());
    m_detailImageID = row->image->id();
    m_hero->setImage(row->image);
    m_title->setText(row->image->title());
    m_subtitle->setText(entriesSubtitle(*row, filter));
    m_acceptances->setText(QString::number(row->accepted));
    m_awards->setText(QString::number(row->awards));
    m_rate->setText(percentageText(row->acceptanceRate));
    m_historyEntries = historyEntries(*row);
    QList<QStringList> cells;
    cells.reserve(m_historyEntries.size());
    // Cells are appended in m_historyEntries order, which keeps each table row number a valid
    // index into that list.
    for (const EntryModel *entry : m_historyEntries) {
        const LeagueHistoryCells history = leagueHistoryCells(*entry);
        cells.append({history.salon, history.patronage, history.date, history.status});
    }
    m_history->setRows(cells, historyRowHelp());
}

void ImageLeagueTableView::storeSelection(const std::optional<QString> &imageID)
{
    // Writes the id, or std::nullopt, under the selected-image setting's name.
    m_scenes.setOptionalString(DistinctionsSettings::leagueSelectedImageID.name(), imageID);
}
