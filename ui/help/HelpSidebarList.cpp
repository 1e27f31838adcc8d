/*
 * Fills and reads the help topic list. setRows rebuilds every item with a two-state symbol icon
 * and a fixed row height, then hands the selection to selectRow. Both block the list's signals, so
 * only selection changes made outside them reach rowChosen. selectedRow reads the selection rather
 * than the current item, so an empty selection gives no row.
 */
#include "help/HelpSidebarList.h"

#include <QGuiApplication>
#include <QSignalBlocker>

#include "platform/CurrentRowSelection.h"
#include "platform/SymbolIcons.h"

namespace {

// A row's symbol in the accent colour, and in the selected text's colour on a selected row.
QIcon symbolIcon(const QString &name)
{
    // The palette is read when the icon is made; the colours are baked into the pixmaps, so
    // existing items keep them.
    const QPalette palette = QGuiApplication::palette();
    QIcon icon;
    // Several pixmap sizes let the icon pick a sharp image for the 18-pixel icon size and for
    // other requested sizes.
    for (int side : {16, 18, 24, 36}) {
        icon.addPixmap(SymbolIcons::pixmap(name, QSize(side, side), palette.color(QPalette::Highlight), 1.0),
                       QIcon::Normal);
        icon.addPixmap(SymbolIcons::pixmap(name, QSize(side, side), palette.color(QPalette::HighlightedText), 1.0),
                       QIcon::Selected);
    }
    return icon;
}

} // namespace

HelpSidebarList::HelpSidebarList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("topicList"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setIconSize(QSize(18, 18));
    setSpacing(1);
    // Uniform sizes let the view measure a single row for all of them, which holds because setRows
    // gives every row the same size hint.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);
    // The current row is the selected one, or none: the detail shows the current row's page.
    CurrentRowSelection::install(this);
    // The selection is read when the signal fires, so a cleared selection is reported as no row.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { Q_EMIT rowChosen(selectedRow()); });
}

void HelpSidebarList::setRows(const QList<Row> &rows, std::optional<int> selected)
{
    const QSignalBlocker blocker(this);
    clear();
    for (const Row &row : rows) {
        auto *item = new QListWidgetItem(symbolIcon(row.symbol), row.title, this);
        item->setData(Qt::UserRole, row.symbol);
        item->setSizeHint(QSize(0, qMax(28, fontMetrics().height() + 12)));
    }
    selectRow(selected);
}

void HelpSidebarList::selectRow(std::optional<int> selected)
{
    const QSignalBlocker blocker(this);
    // An index outside 0 to count() − 1 is treated like none, so an out-of-range index clears the
    // selection.
    if (selected && *selected >= 0 && *selected < count()) {
        setCurrentRow(*selected, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        // Setting the current row to −1 leaves no current item either, so the current row and the
        // selection agree.
        setCurrentRow(-1, QItemSelectionModel::Clear);
    }
}

std::optional<int> HelpSidebarList::selectedRow() const
{
    const QList<QListWidgetItem *> items = selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    // Under single selection at most one item is selected, so the first is the only one.
    return row(items.first());
}
