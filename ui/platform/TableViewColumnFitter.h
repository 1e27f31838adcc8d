#pragma once

// Shares a table view's width among its columns by the tables' column policy (fitTableColumns):
// the short columns take what their title (in bold where the header highlights the selected
// columns' titles) and their cells' texts need, the columns that name the
// thing take what is left, and a table too narrow for every least width scrolls sideways. The needs
// are measured over every row when asked (once the table has its rows), grow when the user's choice
// puts a wider text in a cell, and the widths follow the view's width at every resize.

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class QFont;
class QModelIndex;
class QTableView;

class TableViewColumnFitter : public QObject
{
public:
    struct Column {
        // The column names the thing (an image, a salon, an issue): it takes the width left.
        bool fills = false;
        // The least width before the table scrolls sideways; for a column that fills, where it
        // starts to cut or wrap further.
        int minimum = 0;
        // The lines a cell's text wraps onto; a filling column needs the width that lets its
        // texts fit in that many lines.
        int maximumLines = 1;
        // The column's texts are cut on purpose where they do not fit, and show whole as a tooltip
        // (a salon's name, an import row's issues): below every least width it gives way first,
        // down to its title, before the table scrolls sideways.
        bool givesWayFirst = false;
        // The room a cell needs besides its text (a picker's frame and arrow, a badge's symbol), or
        // its whole width when it is not a text, in pixels; by default none.
        std::function<int(const QModelIndex &index, int textWidth)> cellWidth;
    };

    // The fitter belongs to the table. A cell's text stands inside the margin given (both sides
    // together), or inside the style's focus frame margins.
    TableViewColumnFitter(QTableView &table, QList<Column> columns, std::optional<int> cellMargin = std::nullopt);

    // Measures every column's need over the title and the cells of every row, then fits.
    void measure();
    // Measures one cell again after the user changed it: its column widens when the cell needs more
    // than the column did (it never narrows on a choice, so the columns stay put).
    void measureCell(const QModelIndex &index);
    // Sets the widths for the table's width with the needs last measured.
    void fit();

    QList<int> neededWidths() const { return m_needed; }
    // Whether the widths being set now are the fitter's own (not the user's dragging).
    bool isFitting() const { return m_fitting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The margin around a cell's text, grid line included.
    int textMargin() const;
    QFont cellFont(const QModelIndex &index) const;
    // What a cell needs given its text's width on one line.
    int cellNeed(const QModelIndex &index, int oneLineWidth) const;

    QTableView &m_table;
    QObject *m_viewport = nullptr;
    QList<Column> m_columns;
    std::optional<int> m_cellMargin;
    QList<int> m_needed;
    QList<int> m_titleWidths;
    bool m_fitting = false;
};
