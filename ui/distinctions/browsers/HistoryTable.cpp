/*
 * Builds the history table from a header of title labels, a divider, a list view painted by a
 * HistoryRowDelegate, and an empty-state label. setRows fills the item model, measures the
 * delegate again and repositions the titles. The title labels sit at the delegate's column spans,
 * shifted by the difference in padding, so each lines up over its cells. The viewport's resize and
 * tooltip events are filtered here: a resize moves the titles and hands the new width to the
 * delegate, and a tooltip asks the delegate for a cut cell's full text. Double clicks, Return and
 * Enter, and the row menu's item report through the two signals.
 */
#include "distinctions/browsers/HistoryTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>

#include "distinctions/shared/RoundedPanel.h"
#include "platform/AccessLetters.h"
#include "platform/ControlTitle.h"
#include "platform/ItemViewKeys.h"
#include "platform/ElidedText.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

namespace {

// The rows' list, which hands its double clicks and context menus, by mouse or by the menu key,
// to the table.
class HistoryList : public QListView
{
public:
    using QListView::QListView;

    // Both must be set before the list receives events, because the overrides call them directly.
    std::function<void(QMouseEvent *)> onDoubleClick;
    std::function<void(QContextMenuEvent *)> onContextMenu;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override { onDoubleClick(event); }
    void contextMenuEvent(QContextMenuEvent *event) override { onContextMenu(event); }
};

} // namespace

HistoryTable::HistoryTable(QList<HistoryColumn> columns, Style style, QWidget *parent) : QWidget(parent), m_style(style)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A framed table draws on a rounded panel surface with a 1-pixel inset on each side; unframed,
    // it uses a plain widget with no inset. minimumSizeHint adds these 2 pixels back.
    QWidget *surface = style.framed ? static_cast<QWidget *>(RoundedPanel::surface(8, 1.0, this)) : new QWidget(this);
    outer->addWidget(surface);
    auto *layout = new QVBoxLayout(surface);
    layout->setContentsMargins(style.framed ? 1 : 0, style.framed ? 1 : 0, style.framed ? 1 : 0, style.framed ? 1 : 0);
    layout->setSpacing(0);

    // The column titles are placed over the cells they head, at the delegate's column spans.
    m_header = new QWidget(surface);
    int titleHeight = 0;
    for (const HistoryColumn &column : columns) {
        // The titles use the caption font at DemiBold, the font the delegate measures titles in,
        // so a span at least as wide as a title shows it whole.
        QLabel *title = TextStyles::label(column.title, TextStyle::caption, TextColor::secondary, QFont::DemiBold);
        title->setParent(m_header);
        // A column cut on purpose marks its title with the same place, since the delegate may
        // shrink that column down to its title.
        if (!column.cutPlace.isEmpty())
            title->setProperty(TourMarkers::cutPlace, column.cutPlace);
        title->setWordWrap(false);
        title->setTextFormat(Qt::PlainText);
        // The header's height is the tallest title plus the vertical padding above and below it.
        titleHeight = qMax(titleHeight, title->sizeHint().height());
        m_titles.append(title);
    }
    m_header->setFixedHeight(titleHeight + 2 * style.headerVerticalPadding);
    layout->addWidget(m_header);
    layout->addWidget(TextStyles::divider());

    auto *list = new HistoryList(surface);
    // Reports the row and the column under the pointer, measured at the viewport's width; clicks
    // off any row, or with another button, report nothing. The column is -1 over the gaps and the
    // padding.
    list->onDoubleClick = [this](QMouseEvent *mouse) {
        const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
        if (index.isValid() && mouse->button() == Qt::LeftButton)
            Q_EMIT rowDoubleClicked(index.row(), m_delegate->columnAt(mouse->position().toPoint().x(),
                                                                       m_list->viewport()->width()));
    };
    list->onContextMenu = [this](QContextMenuEvent *request) {
        // Without a context action the event is ignored and goes on as usual.
        if (m_contextTitle.isEmpty()) {
            request->ignore();
            return;
        }
        // The menu key opens the current row's menu at the row; a right click the menu of the row
        // under the pointer.
        const bool byKey = request->reason() == QContextMenuEvent::Keyboard;
        const QModelIndex index = byKey ? m_list->currentIndex() : m_list->indexAt(request->pos());
        // By key, the menu opens at the current row's bottom-left corner, mapped from viewport to
        // global coordinates.
        if (index.isValid())
            showRowMenu(index.row(), byKey ? m_list->viewport()->mapToGlobal(m_list->visualRect(index).bottomLeft())
                                           : request->globalPos());
    };
    m_list = list;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(&m_model);
    m_delegate = new HistoryRowDelegate(columns, style.rowHorizontalPadding, style.rowVerticalPadding,
                                        style.rowsInSubheadline, this);
    m_list->setItemDelegate(m_delegate);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // This starting value is replaced in setRows, once it is known whether any row is taller than
    // the rest.
    m_list->setUniformItemSizes(true);
    // Rows never scroll sideways; columnSpans squeezes every column into the viewport's width
    // instead.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // From the keyboard Return and Enter open the current row as a double click on its first cell
    // does, and the menu key opens its context menu.
    ItemViewKeys::install(m_list, [this](const QModelIndex &index) { Q_EMIT rowDoubleClicked(index.row(), 0); });
    TourMarkers::declareKeys(m_list, TourMarkers::Pointer::doubleClick, QKeySequence(Qt::Key_Return));
    TourMarkers::declareKeys(m_list, TourMarkers::Pointer::contextMenu, QKeySequence(Qt::Key_Menu));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The viewport's resizes and tooltips are handled in eventFilter.
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 1);

    m_empty = TextStyles::label(QString(), TextStyle::subheadline, TextColor::secondary);
    m_empty->setContentsMargins(12, 12, 12, 12);
    m_empty->hide();
    layout->addWidget(m_empty);
}

void HistoryTable::setRows(const QList<QStringList> &rows, const QString &rowHelp, const QStringList &captions)
{
    // Rebuilt from scratch: each row is one item carrying its cell list, caption, divider flag and
    // the shared row help as its tooltip.
    m_model.clear();
    bool anyCaption = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto *item = new QStandardItem;
        item->setData(rows[i], HistoryRowDelegate::CellsRole);
        const QString caption = captions.value(i);
        anyCaption = anyCaption || !caption.isEmpty();
        item->setData(caption, HistoryRowDelegate::CaptionRole);
        // Every row but the last gets a divider, and the last one too when the style asks for it.
        // With three rows, rows 0 and 1 always have one and row 2 only with dividerAfterLast.
        item->setData(m_style.dividerAfterLast || i + 1 < rows.size(), HistoryRowDelegate::DividedRole);
        item->setData(rowHelp, Qt::ToolTipRole);
        item->setEditable(false);
        m_model.appendRow(item);
    }
    // Measured after the model is filled and before the titles are placed, since the spans and the
    // minimum width both follow the new measurements.
    m_delegate->measure(rows, captions);
    // Rows with a caption line, or a cell wrapped over several lines, are taller than the others.
    m_list->setUniformItemSizes(!anyCaption && !m_delegate->hasWrappingColumn());
    // The empty label replaces the list only when there are no rows and an empty text is set;
    // otherwise an empty list stays shown.
    const bool showEmpty = rows.isEmpty() && !m_empty->text().isEmpty();
    m_empty->setVisible(showEmpty);
    m_list->setVisible(!showEmpty);
    placeColumnTitles();
    // The texts may have changed the minimum width, so the layout is asked to check the geometry
    // again.
    updateGeometry();
}

void HistoryTable::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

bool HistoryTable::rowHasDivider(int row) const
{
    return m_model.index(row, 0).data(HistoryRowDelegate::DividedRole).toBool();
}

QStringList HistoryTable::cells(int row) const
{
    return m_model.index(row, 0).data(HistoryRowDelegate::CellsRole).toStringList();
}

QString HistoryTable::caption(int row) const
{
    return m_model.index(row, 0).data(HistoryRowDelegate::CaptionRole).toString();
}

void HistoryTable::setRowContextAction(const QString &title, const QString &symbolName)
{
    m_contextTitle = title;
    m_contextSymbol = symbolName;
}

QList<std::pair<int, int>> HistoryTable::columnSpans() const
{
    // Measured at the viewport's width, the same width used for every hit test and tooltip in this
    // table.
    return m_delegate->columnSpans(m_list->viewport()->width());
}

std::optional<QString> HistoryTable::cutText(int row, int column) const
{
    return m_delegate->cutText(m_model.index(row, 0), column, m_list->viewport()->width());
}

QSize HistoryTable::minimumSizeHint() const
{
    const QSize base = QWidget::minimumSizeHint();
    // Adds the frame's two 1-pixel insets and room for a vertical scroll bar to the delegate's
    // narrowest row, so the rows stay whole even when a scroll bar appears; the height is left as
    // the base gives it.
    const int chrome = (m_style.framed ? 2 : 0) + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    return {std::max(base.width(), m_delegate->leastRowWidth() + chrome), base.height()};
}

QString HistoryTable::toolTipAt(const QPoint &viewportPosition) const
{
    // Over a cut cell the tip is the cell's full text; elsewhere the row's help.
    const QModelIndex index = m_list->indexAt(viewportPosition);
    if (!index.isValid())
        return {};
    const int width = m_list->viewport()->width();
    const int column = m_delegate->columnAt(viewportPosition.x(), width);
    if (const std::optional<QString> full = m_delegate->cutText(index, column, width))
        return *full;
    // With a help column set, the row help shows only over that column, while a cut cell's full
    // text still shows over any column.
    if (m_helpColumn >= 0 && column != m_helpColumn)
        return {};
    return index.data(Qt::ToolTipRole).toString();
}

void HistoryTable::placeColumnTitles()
{
    const QList<std::pair<int, int>> spans = columnSpans();
    // The header and the rows share their left edge; the header's padding may differ from the rows'.
    const int shift = m_style.headerHorizontalPadding - m_delegate->horizontalPadding();
    for (qsizetype i = 0; i < m_titles.size() && i < spans.size(); ++i)
        m_titles[i]->setGeometry(spans[i].first + shift, m_style.headerVerticalPadding, spans[i].second,
                                 m_header->height() - 2 * m_style.headerVerticalPadding);
}

void HistoryTable::resizeEvent(QResizeEvent *event)
{
    // Titles are placed again on the table's own resize as well as on the viewport's, which
    // eventFilter handles.
    QWidget::resizeEvent(event);
    placeColumnTitles();
}

void HistoryTable::showRowMenu(int row, const QPoint &globalPosition)
{
    // One item with the set symbol and title; its trigger reports the row captured when the menu
    // was opened. exec blocks until the menu closes.
    QMenu menu(this);
    QAction *action = menu.addAction(SymbolIcons::icon(m_contextSymbol, palette().color(QPalette::WindowText)),
                                     ControlTitle::literal(m_contextTitle));
    connect(action, &QAction::triggered, this, [this, row] { Q_EMIT rowContextActionTriggered(row); });
    AccessLetters::assign(&menu);
    menu.exec(globalPosition);
}

bool HistoryTable::eventFilter(QObject *watched, QEvent *event)
{
    // A new viewport width means new spans: the titles move and the delegate gets the width that
    // row heights use. With a wrapping column, the list lays its items out again so their heights
    // follow.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize) {
        placeColumnTitles();
        m_delegate->setRowWidth(m_list->viewport()->width());
        // The rows' heights follow their wrapped cells at the new width.
        if (m_delegate->hasWrappingColumn())
            m_list->doItemsLayout();
    }
    if (watched == m_list->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // A non-empty tip is shown in the table's tooltip style. Otherwise any open tip is hidden.
        // Either way, returning true stops the view's own tooltip handling, which would show the
        // row's ToolTipRole text over the whole row.
        if (const QString tip = toolTipAt(help->pos()); !tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), TextStyles::toolTip(tip), m_list->viewport());
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
