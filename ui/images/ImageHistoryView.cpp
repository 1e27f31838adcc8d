/*
 * Shows an image's salon entries as a table and lets the user select an entry or open it in its
 * salon, by double click, Return or the context menu. reload discards the previous body and builds
 * either an empty-state view or a header plus one row per sorted entry. It keeps the rows, their
 * entry ids and the salon cells in lists. The selection is a collection of entry ids that
 * refreshSelection reapplies to the rows, so it carries over a reload for ids still present.
 * layOutColumns recomputes the salon column's width from the view's width after each reload and
 * resize.
 */
#include "images/ImageHistoryView.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "platform/AccessLetters.h"
#include "platform/ContentUnavailableView.h"
#include "platform/ElidedLabel.h"
#include "platform/ElidedText.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "platform/VelorineRecordTable.h"
#include "platform/VelorineRecordTableHeader.h"
#include "platform/VelorineRecordTableRow.h"
#include "platform/VelorineRecordTableRows.h"
#include "workspaces/images/ImageRecordFigures.h"

namespace {

// The tooltip of every row, naming what a double click does.
const QString openHelp = QStringLiteral("Double-click to show this entry in its salon");

// Makes one fixed-width, eliding cell; the width is cut to whole pixels, so 120.7 gives 120.
// Header and row cells of a column get the same width, so they line up.
ElidedLabel *cell(const QString &text, double width, bool centred, bool monospacedDigits, bool semibold)
{
    auto *label = new ElidedLabel(text);
    label->setFixedWidth(int(width));
    label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    QFont font = label->font();
    if (semibold)
        font.setWeight(QFont::DemiBold);
    // The interface fonts draw their digits at one width already, so no feature is asked for.
    Q_UNUSED(monospacedDigits);
    label->setFont(font);
    return label;
}

} // namespace

ImageHistoryView::ImageHistoryView(ImageModel &image, AppNavigationState &navigation, QWidget *parent)
    : QWidget(parent), m_image(image), m_navigation(navigation), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("imageHistory"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(10);
    m_layout->addWidget(TextStyles::label(QStringLiteral("Salon Entry History"), TextStyle::headline));
    reload();
}

double ImageHistoryView::salonColumnWidth() const
{
    // While there are no salon cells (no table yet, or no entries) the width is computed from the
    // viewport or the view. Otherwise it is read from the first salon cell, since layOutColumns
    // gives all of them the same width.
    return m_salonCells.isEmpty() ? m_table.salonWidth(m_horizontal ? m_horizontal->viewport()->width() : width())
                                  : m_salonCells.constFirst()->width();
}

void ImageHistoryView::reload()
{
    // Deleting the old body removes it from m_layout and frees its cells, so the pointers below
    // would dangle; they are all reset before anything is rebuilt.
    delete m_body;
    m_body = nullptr;
    m_horizontal = nullptr;
    m_tableContent = nullptr;
    m_salonCells.clear();
    m_rows.clear();
    m_rowIDs.clear();

    const QList<EntryModel *> entries = ImageRecordHistory::sortedEntries(m_image);
    // With no entries the empty view takes the body's place and stretches, and m_horizontal stays
    // null, so layOutColumns does nothing.
    if (entries.isEmpty()) {
        auto *empty = new ContentUnavailableView(QStringLiteral("No Salon Entries"), QStringLiteral("rectangle.stack"),
                                                 QStringLiteral("This image has not yet been entered into a salon."));
        empty->setMinimumHeight(220);
        m_body = empty;
        m_layout->addWidget(m_body, 1);
        return;
    }

    // Widths for an available width of 0; the salon column is corrected by layOutColumns at the
    // end of reload and on every resize.
    const QList<double> widths = m_table.columnWidths(0);
    m_tableContent = new QWidget;
    auto *column = new QVBoxLayout(m_tableContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new VelorineRecordTableHeader;
    header->cells()->setSpacing(int(ImageHistoryTable::cellSpacing));
    // With true, historyCells gives the column titles; with false and an entry it gives that
    // entry's texts, one per column in the same order.
    const QStringList titles = ImageHistoryTable::historyCells(true);
    for (int c = 0; c < ImageHistoryTable::columnCount; ++c) {
        const auto columnKind = ImageHistoryTable::Column(c);
        ElidedLabel *title = cell(titles.at(c), widths.at(c), ImageHistoryTable::isCentred(columnKind), false, true);
        // The header's salon title joins m_salonCells so it is resized together with the row
        // cells.
        if (columnKind == ImageHistoryTable::salon)
            m_salonCells.append(title);
        header->cells()->addWidget(title);
    }
    header->cells()->addStretch(1);
    column->addWidget(header);
    column->addWidget(TextStyles::divider());

    // One Tab stop: the arrows choose a row, Return shows its entry in its salon and the Menu key
    // opens its menu, as a click, a double click and a right click do.
    auto *rows = new VelorineRecordTableRows;
    rows->setObjectName(QStringLiteral("historyRowKeys"));
    for (const EntryModel *entry : entries) {
        auto *row = new VelorineRecordTableRow(false);
        row->cells()->setSpacing(int(ImageHistoryTable::cellSpacing));
        const QStringList texts = ImageHistoryTable::historyCells(false, entry);
        for (int c = 0; c < ImageHistoryTable::columnCount; ++c) {
            const auto columnKind = ImageHistoryTable::Column(c);
            ElidedLabel *text = cell(texts.at(c), widths.at(c), ImageHistoryTable::isCentred(columnKind),
                                     ImageHistoryTable::usesMonospacedDigits(columnKind), false);
            if (columnKind == ImageHistoryTable::salon) {
                // A salon's name too long for the column is cut and shown whole as a tooltip.
                text->setProperty(TourMarkers::cutPlace, TourMarkers::salonInTable());
                m_salonCells.append(text);
            }
            row->addCell(text);
        }
        row->cells()->addStretch(1);
        const QString id = entry->id();
        // Each handler captures the entry id, not a row index, so it names the entry directly.
        connect(row, &VelorineRecordTableRow::clicked, this, [this, id] { selectHistoryEntry(id); });
        connect(row, &VelorineRecordTableRow::doubleClicked, this, [this, id] { openHistoryEntry(id); });
        connect(row, &VelorineRecordTableRow::contextMenuRequested, this,
                [this, id](const QPoint &position) { showContextMenu(id, position); });
        rows->addRow(row);
        row->setToolTip(openHelp);
        // m_rows and m_rowIDs grow together, so index i names the same row in both.
        m_rows.append(row);
        m_rowIDs.append(id);
    }
    rows->finish();

    // There are two scroll areas: this inner one scrolls the rows vertically under the header, and
    // the outer one scrolls header and rows sideways together.
    auto *vertical = new QScrollArea;
    vertical->setObjectName(QStringLiteral("historyRows"));
    vertical->setFrameShape(QFrame::NoFrame);
    vertical->setWidgetResizable(true);
    vertical->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vertical->setWidget(rows);
    rows->setScrollArea(vertical);
    // Neither the viewport nor the rows fill a background, so whatever lies behind them shows
    // through.
    vertical->viewport()->setAutoFillBackground(false);
    rows->setAutoFillBackground(false);
    column->addWidget(vertical, 1);

    m_horizontal = new QScrollArea;
    m_horizontal->setObjectName(QStringLiteral("historyTable"));
    m_horizontal->setFrameShape(QFrame::NoFrame);
    m_horizontal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_horizontal->setWidgetResizable(true);
    m_horizontal->setWidget(m_tableContent);
    m_horizontal->viewport()->setAutoFillBackground(false);
    m_tableContent->setAutoFillBackground(false);

    auto *table = new VelorineRecordTable(m_horizontal);
    table->setMinimumHeight(260);
    table->setMaximumHeight(420);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_body = new QWidget;
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 6);
    body->addWidget(table);
    // The body is 6 taller than the table at both limits, 266 to 426, to hold its 6-pixel bottom
    // margin.
    m_body->setMinimumHeight(260 + 6);
    m_body->setMaximumHeight(420 + 6);
    m_layout->addWidget(m_body);
    // A selection from before the reload is reapplied to rows whose ids remain.
    refreshSelection();
    layOutColumns();
}

void ImageHistoryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first so width() is already the new width when the columns are laid
    // out.
    layOutColumns();
}

void ImageHistoryView::layOutColumns()
{
    if (!m_horizontal)
        return;
    // The cells get the width left once the rows' side margins and the rows' scroll bar are
    // taken off, so header and rows line up and no cell is squeezed; when that is less than
    // F + 220 the table keeps that width and scrolls sideways.
    const int chrome = 2 * 8 + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    // std::max keeps a view narrower than its chrome at 0 rather than negative.
    const double available = std::max(0, width() - chrome);
    const double salon = m_table.salonWidth(available);
    for (ElidedLabel *label : std::as_const(m_salonCells))
        label->setFixedWidth(int(salon));
    // The content's minimum width is the table width plus the chrome less 2; when that exceeds the
    // viewport, the outer area scrolls sideways.
    m_tableContent->setMinimumWidth(int(m_table.tableWidth(available)) + chrome - 2);
}

void ImageHistoryView::selectHistoryEntry(const QString &entryID)
{
    // A click replaces any earlier selection with this one entry.
    m_selected = {entryID};
    refreshSelection();
}

void ImageHistoryView::openHistoryEntry(const QString &entryID)
{
    // The entry is marked selected in this table before it is opened in its salon.
    selectHistoryEntry(entryID);
    // Leaving the Images section settles the image's unsaved notes first.
    ImageHistoryTable::openSalonEntry(m_image, entryID, m_navigation);
}

void ImageHistoryView::refreshSelection()
{
    // Every row is set, so rows whose ids are no longer selected are cleared.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setSelected(m_selected.contains(m_rowIDs.at(i)));
}

void ImageHistoryView::showContextMenu(const QString &entryID, const QPoint &globalPosition)
{
    // The menu lives on the stack and is gone once this returns.
    QMenu menu(this);
    QAction *show = menu.addAction(SymbolIcons::icon(QStringLiteral("arrow.right.circle"), palette().color(QPalette::Text)),
                                   QStringLiteral("Show in Salon"));
    AccessLetters::assign(&menu);
    // exec blocks until the menu closes; any result but the Show action, including a dismissed
    // menu, does nothing.
    if (menu.exec(globalPosition) == show)
        openHistoryEntry(entryID);
}
