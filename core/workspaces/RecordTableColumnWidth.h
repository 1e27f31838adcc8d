#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Column widths of the windows' tables: the measured width of a column of fixed texts, and the one
// policy by which every table shares its width among its columns.

// The width, in points, that the text takes in the font, rounded up to a whole point.
double measuredTextWidth(const QString &text, const QFont &font);

// Measures a text in the system font at its standard size, semibold when `semibold` is true,
// regular otherwise. Injected so that the column rule is tested with known widths.
using RecordTableTextMeasurer = std::function<double(const QString &text, bool semibold)>;

// The measurer used by the windows: the application's standard font.
RecordTableTextMeasurer systemFontTextMeasurer();

// The width of a column whose header shows `title` (measured semibold) and whose cells show texts
// like `values` (regular, each rounded up): the larger of the title's width and the widest value
// (0 without values), plus 24, rounded up to a whole point.
double recordTableColumnWidth(const QString &title, const QStringList &values,
                              const RecordTableTextMeasurer &measure = systemFontTextMeasurer());

// How one column of a table takes its share of the width.
struct TableColumnRoom {
    // The width at which every text the column shows now is whole (its title and its cells,
    // padding included).
    double needed = 0;
    // The width the column takes when there is room; at least `needed`. A column sized over texts
    // it may show later (every entry of the store) prefers more than it needs now.
    double preferred = 0;
    // The least width the column shrinks to before the table scrolls sideways; a text cut below its
    // need ends in "…" (or wraps onto its further lines). A column never shrinks below its need
    // when its minimum is larger; a naming column takes its minimum while the table has room.
    double minimum = 0;
    // The column names the thing a row is about (an image title, a salon, a reason): it takes the
    // width the other columns leave.
    bool fills = false;

    // A short column of fixed texts (a class, a status, a date): it takes what its texts need.
    static TableColumnRoom fitted(double needed, double minimum = 0, double preferred = 0);
    // A column that names the thing: it takes the width left, at least its minimum, and gives it up
    // first, down to that minimum.
    static TableColumnRoom filling(double needed, double minimum);
};

// The widths of a table's columns in the available width (after the table's gaps and margins).
//
// With room to spare every column takes its preferred width (a naming column at least its
// minimum) and the columns that fill share what is left in proportion to their preferred widths
// (the last column takes it when none fills). When the preferred widths do not fit, the columns
// give width back in this order, each step shared in proportion to what the columns can give:
// first what they take beyond their needs (nothing is cut), then the filling columns down to their
// minimums, then the others down to theirs. A table whose least widths do not fit is wider than
// the available width and scrolls sideways.
QList<double> fitTableColumns(const QList<TableColumnRoom> &columns, double available);
