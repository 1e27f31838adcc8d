#include "workspaces/RecordTableColumnWidth.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>

double measuredTextWidth(const QString &text, const QFont &font)
{
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

RecordTableTextMeasurer systemFontTextMeasurer()
{
    return [](const QString &text, bool semibold) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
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
