/*
 * Orders the glyph runs that QTextLayout gives by a key built from each run: its leftmost glyph
 * position first, then direction, typeface, size, glyph indexes and positions. Each run is paired
 * with its index in the layout's list, the pairs are stable-sorted by key, and the runs are read
 * back in that order, so the order depends only on what the runs hold.
 */
#include "formats/GlyphRunOrder.h"

#include <QRawFont>
#include <algorithm>
#include <limits>
#include <tuple>

#include "formats/PdfFontFallback.h"

namespace GlyphRunOrder {

namespace {

// What a run is ordered by: where it starts on the line, then what tells apart two runs that
// start at the same place.
struct RunKey {
    // Starts at infinity so that the minimum over the positions works; a run with no positions
    // sorts after every run that has one.
    double left = std::numeric_limits<double>::infinity();
    bool rightToLeft = false;
    QString family;
    QString style;
    int weight = 0;
    double pixelSize = 0;
    QList<quint32> glyphs;
    QList<double> xs;
    QList<double> ys;

    explicit RunKey(const QGlyphRun &run) : rightToLeft(run.isRightToLeft()), glyphs(run.glyphIndexes())
    {
        for (const QPointF &position : run.positions()) {
            left = std::min(left, position.x());
            xs.append(position.x());
            ys.append(position.y());
        }
        const QRawFont font = run.rawFont();
        // The stand-in Qt draws boxes with has no family to ask for.
        if (PdfFontFallback::isTypeface(font)) {
            family = font.familyName();
            style = font.styleName();
            weight = font.weight();
        }
        // Invalid fonts count as size 0 rather than being asked for one.
        pixelSize = font.isValid() ? font.pixelSize() : 0;
    }

    bool operator<(const RunKey &other) const
    {
        // std::tie compares member by member, so glyphs and positions only decide between runs
        // that agree on everything before them.
        return std::tie(left, rightToLeft, family, style, weight, pixelSize, glyphs, xs, ys) <
               std::tie(other.left, other.rightToLeft, other.family, other.style, other.weight,
                        other.pixelSize, other.glyphs, other.xs, other.ys);
    }
};

} // namespace

QList<QGlyphRun> fromLeft(const QTextLayout &layout, int from, int length)
{
    const QList<QGlyphRun> runs = layout.glyphRuns(from, length);
    QList<std::pair<RunKey, qsizetype>> keyed;
    keyed.reserve(runs.size());
    for (qsizetype i = 0; i < runs.size(); ++i)
        keyed.append({RunKey(runs[i]), i});
    // Stable, so runs equal in every key member keep the order the layout gave them.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QGlyphRun> ordered;
    ordered.reserve(runs.size());
    for (const auto &[key, index] : std::as_const(keyed))
        ordered.append(runs[index]);
    return ordered;
}

} // namespace GlyphRunOrder
