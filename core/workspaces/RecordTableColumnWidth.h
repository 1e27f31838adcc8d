#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

// Column widths of the hand-built record tables (an image's salon history, a salon's entries).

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
