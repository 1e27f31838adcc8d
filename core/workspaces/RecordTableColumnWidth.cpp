#include "workspaces/RecordTableColumnWidth.h"

#include <QGuiApplication>
#include <QFontMetricsF>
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
