/*
 * Builds a table: a header of caption labels, a divider, and a QListView over a QStandardItemModel
 * it owns, its rows painted by HistoryRowDelegate with the same columns. setRows refills the model
 * and switches between the list and the empty label. An event filter on the list's viewport turns
 * double clicks into rowDoubleClicked, with the column found by the delegate for the viewport's
 * width.
 */
#include "distinctions/HistoryTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "distinctions/RoundedPanel.h"
#include "platform/TextStyle.h"

HistoryTable::HistoryTable(QList<HistoryColumn> columns, Style style, QWidget *parent) : QWidget(parent), m_style(style)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A framed table sits on a rounded surface, with a 1-point margin inside it so the content
    // does not cover its border.
    QWidget *surface = style.framed ? static_cast<QWidget *>(RoundedPanel::surface(8, 1.0, this)) : new QWidget(this);
    outer->addWidget(surface);
    auto *layout = new QVBoxLayout(surface);
    layout->setContentsMargins(style.framed ? 1 : 0, style.framed ? 1 : 0, style.framed ? 1 : 0, style.framed ? 1 : 0);
    layout->setSpacing(0);

    auto *header = new QWidget(surface);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(style.headerHorizontalPadding, style.headerVerticalPadding,
                                     style.headerHorizontalPadding, style.headerVerticalPadding);
    headerLayout->setSpacing(12);
    for (const HistoryColumn &column : columns) {
        QLabel *title = TextStyles::label(column.title, TextStyle::caption, TextColor::secondary, QFont::DemiBold);
        title->setWordWrap(false);
        // A fixed-width column gets a label of that width and the zero-width column a stretch
        // factor of 1, matching how columnSpans splits a row; the header lines up with the rows
        // while header and row horizontal paddings are equal, as in the default Style.
        if (column.width > 0) {
            title->setFixedWidth(column.width);
            headerLayout->addWidget(title);
        } else {
            headerLayout->addWidget(title, 1);
        }
    }
    layout->addWidget(header);
    layout->addWidget(TextStyles::divider());

    m_list = new QListView(surface);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(&m_model);
    m_delegate = new HistoryRowDelegate(columns, style.rowHorizontalPadding, style.rowVerticalPadding,
                                        style.rowsInSubheadline, this);
    m_list->setItemDelegate(m_delegate);
    // Rows take no selection and no focus, and the list paints no background of its own, so the
    // surface shows through; a double click is its only interaction.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Mouse events reach the viewport, not the QListView itself, so the filter is installed there.
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 1);

    m_empty = TextStyles::label(QString(), TextStyle::subheadline, TextColor::secondary);
    m_empty->setContentsMargins(12, 12, 12, 12);
    m_empty->hide();
    layout->addWidget(m_empty);
}

void HistoryTable::setRows(const QList<QStringList> &rows, const QString &rowHelp)
{
    m_model.clear();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto *item = new QStandardItem;
        item->setData(rows[i], HistoryRowDelegate::CellsRole);
        // Every row but the last gets a divider unless dividerAfterLast is set; three rows give
        // true, true, false.
        item->setData(m_style.dividerAfterLast || i + 1 < rows.size(), HistoryRowDelegate::DividedRole);
        // Every row carries the same tooltip text.
        item->setData(rowHelp, Qt::ToolTipRole);
        item->setEditable(false);
        m_model.appendRow(item);
    }
    // The empty label replaces the list only when there are no rows and an empty text is set.
    // setEmptyText does not change visibility, so it takes effect at the next setRows.
    const bool showEmpty = rows.isEmpty() && !m_empty->text().isEmpty();
    m_empty->setVisible(showEmpty);
    m_list->setVisible(!showEmpty);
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

bool HistoryTable::eventFilter(QObject *watched, QEvent *event)
{
    // Every double click on the viewport is consumed, but the signal is sent only for the left
    // button on a row; the column is -1 when the pointer is in a gap or the padding.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
        if (index.isValid() && mouse->button() == Qt::LeftButton)
            Q_EMIT rowDoubleClicked(index.row(), m_delegate->columnAt(mouse->position().toPoint().x(), m_list->viewport()->width()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
