/*
 * Builds the browser's panel once, in the constructor: a headline and caption over a stacked body
 * whose first page is the placeholder and whose second holds the image list beside the history
 * table. setGroups rebuilds the list rows and the list pane's width from the groups and picks the
 * page. Both setGroups and setSelectedImageID end in showHistory, which looks up the selected
 * group and fills the history from its entries. Clicks on the list go straight out as signals, and
 * the owner answers by handing the selection back.
 */
#include "distinctions/browsers/RecordsBrowser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "distinctions/browsers/HistoryTable.h"
#include "distinctions/browsers/ImageRowListView.h"
#include "distinctions/shared/RoundedPanel.h"
#include "platform/ContentUnavailableView.h"
#include "platform/PreferredWidthPane.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

namespace {

// A plain vertical line in the palette's Mid role, set between the list pane and the history pane.
QFrame *verticalDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace

RecordsBrowser::RecordsBrowser(RecordsBrowserKind kind, QWidget *parent)
    : QWidget(parent), m_member(recordsBrowserMember(kind))
{
    setObjectName(QStringLiteral("recordsBrowser"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    RoundedPanel *panel = RoundedPanel::quaternary(12, 0.22, this);
    outer->addWidget(panel);
    setMinimumHeight(m_member.panelMinimumHeight);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(TextStyles::label(m_member.title, TextStyle::headline));
    m_caption = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
    layout->addWidget(m_caption);
    layout->setSpacing(3);
    layout->addSpacing(7);
    layout->addWidget(TextStyles::divider());
    layout->addSpacing(7);

    auto *bodyHost = new QWidget(panel);
    bodyHost->setMinimumHeight(m_member.bodyMinimumHeight);
    // Page 0 of the stack is the placeholder; setGroups and isShowingPlaceholder both depend on
    // that index.
    m_body = new QStackedLayout(bodyHost);
    m_placeholder = new ContentUnavailableView(m_member.placeholderTitle, m_member.placeholderSymbol,
                                               m_member.placeholderDescription, bodyHost);
    m_body->addWidget(m_placeholder);

    // Page 1 of the stack: the list pane and the history pane side by side.
    auto *content = new QWidget(bodyHost);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    // The list is 270 wide when the row has room, 230 at least.
    m_listPane = new PreferredWidthPane(270, content);
    PreferredWidthPane *listPane = m_listPane;
    // The pane never goes below 230 or above 320; 320 is also the widest width preferredPaneWidth
    // can ask for.
    listPane->setMinimumWidth(230);
    listPane->setMaximumWidth(320);
    auto *listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(8);
    listLayout->addWidget(TextStyles::label(QStringLiteral("Images"), TextStyle::caption, TextColor::secondary, QFont::DemiBold));
    RoundedPanel *listSurface = RoundedPanel::surface(8, 1.0, listPane);
    auto *surfaceLayout = new QVBoxLayout(listSurface);
    // The 4 on each side is the 8 that preferredPaneWidth adds for the surface's margins.
    surfaceLayout->setContentsMargins(4, 4, 4, 4);
    // The UKICPG rows end with "Records" over an "Accepted" badge; the others with a "Records" badge.
    m_imageList = new ImageRowListView(m_member.hasOwnImageRow ? QStringLiteral("Accepted") : QStringLiteral("Records"),
                                       m_member.hasOwnImageRow, 4, listSurface,
                                       m_member.hasOwnImageRow ? QStringLiteral("Records") : QString());
    surfaceLayout->addWidget(m_imageList);
    // With a stretch of 1 the surface takes the pane's spare height, while the heading and hint
    // keep theirs.
    listLayout->addWidget(listSurface, 1);
    listLayout->addWidget(TextStyles::label(imageListHint(), TextStyle::caption, TextColor::secondary));
    row->addWidget(listPane, 0);
    row->addWidget(verticalDivider(content));

    // The history pane is given no preferred width and takes the rest of the row through its
    // stretch of 1.
    auto *historyPane = new PreferredWidthPane(std::nullopt, content);
    auto *historyLayout = new QVBoxLayout(historyPane);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->setSpacing(2);
    m_historyTitle = TextStyles::label(QString(), TextStyle::headline);
    m_historyTitle->setWordWrap(false);
    m_historyCount = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
    historyLayout->addWidget(m_historyTitle);
    historyLayout->addWidget(m_historyCount);
    historyLayout->addSpacing(6);
    QList<HistoryColumn> columns;
    // Each member column becomes a history column, and only a filling column carries the salon
    // marker.
    for (const RecordsBrowserColumn &column : m_member.columns)
        columns.append(HistoryColumn{column.title, column.fills, 0, column.wraps,
                                     column.fills ? TourMarkers::salonInTable() : QString()});
    HistoryTable::Style style;
    // Members without a framed history get a bare table: no frame, no side padding, 4 above and
    // below the header text, and rows not in the subheadline style.
    if (!m_member.hasFramedHistory) {
        style.framed = false;
        style.headerHorizontalPadding = 0;
        style.headerVerticalPadding = 4;
        style.rowHorizontalPadding = 0;
        style.rowsInSubheadline = false;
    }
    m_history = new HistoryTable(columns, style, historyPane);
    historyLayout->addWidget(m_history, 1);
    row->addWidget(historyPane, 1);
    m_body->addWidget(content);
    layout->addWidget(bodyHost, 1);

    // A click is only reported; the highlight moves when the owner calls setSelectedImageID back.
    connect(m_imageList, &ImageRowListView::rowClicked, this, &RecordsBrowser::selectionChosen);
    connect(m_imageList, &ImageRowListView::rowDoubleClicked, this, &RecordsBrowser::openImage);
    // The row is checked against m_shownEntries, which showHistory keeps in step with the table's
    // rows, so an index outside them opens nothing.
    connect(m_history, &HistoryTable::rowDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < m_shownEntries.size())
            Q_EMIT openSalon(m_shownEntries.at(row));
    });
    // Starting with no groups shows the placeholder page and leaves the history empty.
    setGroups({}, std::nullopt);
}

void RecordsBrowser::setGroups(QList<ImageRecordGroup> groups, const std::optional<QString> &selectedImageID)
{
    m_groups = std::move(groups);
    m_selectedImageID = selectedImageID;
    m_caption->setText(headerCaption());
    QList<ImageRow> rows;
    rows.reserve(m_groups.size());
    // One row per group, in the groups' order, with the group's number of entries as its count.
    for (const ImageRecordGroup &group : m_groups)
        rows.append(ImageRow{group.id, group.imageTitle, recordsRowCountText(m_member, group.entries.size()),
                             group.entries.size(), group.image});
    // setRows resets the model and then applies the highlight, so the list's current row follows
    // the stored selection.
    m_imageList->setRows(std::move(rows), m_selectedImageID);
    // The list takes up to its widest width for its titles to show whole.
    m_listPane->setPreferredWidth(m_imageList->preferredPaneWidth());
    // An empty group list shows page 0, the placeholder.
    m_body->setCurrentIndex(m_groups.isEmpty() ? 0 : 1);
    showHistory();
}

void RecordsBrowser::setSelectedImageID(const std::optional<QString> &selectedImageID)
{
    m_selectedImageID = selectedImageID;
    // Only the highlight changes here; the rows and the pane width stay as setGroups left them.
    m_imageList->rowModel().setHighlightedID(m_selectedImageID);
    showHistory();
}

QString RecordsBrowser::headerCaption() const
{
    return recordsBrowserHeaderCaption(m_member, m_groups);
}

QString RecordsBrowser::historyTitle() const
{
    return m_historyTitle->text();
}

bool RecordsBrowser::isShowingPlaceholder() const
{
    return m_body->currentIndex() == 0;
}

void RecordsBrowser::showHistory()
{
    // When no group matches the selection, the title, the count and the table are all cleared.
    const ImageRecordGroup *group = selectedImageRecordGroup(m_groups, m_selectedImageID);
    // The entries are kept so that a double click on a history row can find its entry by index.
    m_shownEntries = group ? group->entries : QList<EntryModel *>();
    m_historyTitle->setText(group ? group->imageTitle : QString());
    m_historyCount->setText(group ? recordsHistoryCountText(m_member, group->entries.size()) : QString());
    QList<QStringList> rows;
    rows.reserve(m_shownEntries.size());
    for (const EntryModel *entry : m_shownEntries)
        rows.append(recordsHistoryCells(m_member, *entry));
    m_history->setRows(rows, historyRowHelp());
}
