#include "workspaces/RecordTableColumnWidth.h"

#include <QGuiApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

double measuredTextWidth(const QString &text, const QFont &font)
{
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

RecordTableTextMeasurer systemFontTextMeasurer()
{
    return [](const QString &text, bool semibold) {
        // The application's font is the desktop's standard font, and follows a font size the
        // user set, so the columns fit the texts as the tables draw them.
        QFont font = QGuiApplication::font();
        if (semibold)
            font.setWeight(QFont::DemiBold);
        return measuredTextWidth(text, font);
    };
}

double recordTableColumnWidth(const QString &title, const QStringList &values, const RecordTableTextMeasurer &measure)
{
    const double titleWidth = std::ceil(measure(title, true));
    double widestValue = 0;
    for (const QString &value : values)
        widestValue = std::max(widestValue, std::ceil(measure(value, false)));
    return std::ceil(std::max(titleWidth, widestValue) + 24);
}

TableColumnRoom TableColumnRoom::fitted(double needed, double minimum, double preferred)
{
    return {needed, std::max(needed, preferred), minimum, false};
}

TableColumnRoom TableColumnRoom::filling(double needed, double minimum)
{
    return {needed, std::max(needed, minimum), minimum, true};
}

namespace {

// Takes up to `deficit` from the columns that pass the test, each giving in proportion to what it
// can give (its width above its floor); returns what is still wanting.
template <typename Floor, typename Takes>
double giveBack(QList<double> &widths, const QList<TableColumnRoom> &columns, double deficit, Floor floor, Takes takes)
{
    if (deficit <= 0)
        return deficit;
    double spare = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (takes(columns[i]))
            spare += std::max(0.0, widths[i] - floor(columns[i]));
    }
    if (spare <= 0)
        return deficit;
    const double share = std::min(1.0, deficit / spare);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (!takes(columns[i]))
            continue;
        const double given = share * std::max(0.0, widths[i] - floor(columns[i]));
        widths[i] -= given;
        deficit -= given;
    }
    return std::max(0.0, deficit);
}

} // namespace

QList<double> fitTableColumns(const QList<TableColumnRoom> &columns, double available)
{
    QList<double> widths;
    double total = 0;
    for (const TableColumnRoom &column : columns) {
        widths.append(std::max(column.needed, column.preferred));
        total += widths.last();
    }
    if (columns.isEmpty())
        return widths;
    if (total <= available) {
        const double extra = available - total;
        double fillingWidth = 0;
        qsizetype fillingCount = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i].fills) {
                fillingWidth += widths[i];
                ++fillingCount;
            }
        }
        if (fillingCount == 0) {
            widths.last() += extra;
            return widths;
        }
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i].fills)
                widths[i] += fillingWidth > 0 ? extra * widths[i] / fillingWidth : extra / double(fillingCount);
        }
        return widths;
    }
    const auto all = [](const TableColumnRoom &) { return true; };
    const auto filling = [](const TableColumnRoom &column) { return column.fills; };
    const auto fixed = [](const TableColumnRoom &column) { return !column.fills; };
    // Nothing is cut while the columns give back what they take beyond their needs (a naming
    // column's minimum included); a column never shrinks below its need while its minimum is
    // larger.
    const auto need = [](const TableColumnRoom &column) { return column.needed; };
    const auto least = [](const TableColumnRoom &column) { return std::min(column.minimum, column.needed); };
    double deficit = total - available;
    deficit = giveBack(widths, columns, deficit, need, all);
    deficit = giveBack(widths, columns, deficit, least, filling);
    giveBack(widths, columns, deficit, least, fixed);
    return widths;
}
