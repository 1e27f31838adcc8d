#include "formats/CellTextMeasure.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMutex>
#include <QMutexLocker>
#include <QRawFont>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fonts are measured at this many pixels per point, so that hinting at small sizes does not
// distort the widths.
constexpr double pixelsPerPoint = 16;
// A text is taken this much wider than measured, for fonts that differ where the workbook is
// printed, rounding and kerning.
constexpr double widthAllowance = 1.08;
// Points of a cell's width that its text cannot use: the margins inside the cell and the grid.
constexpr double cellMargins = 4;
// Space above and below the lines of a row.
constexpr double rowMargins = 3;
// The tallest line spreadsheet programs give a font, for its size: a row of one line of 11-point
// Calibri is 15 points high.
constexpr double lineHeightPerPoint = 15.0 / 11.0;

QString fontKey(const CellTextFont &font)
{
    return font.family + QLatin1Char('|') + QString::number(font.pointSize) + (font.bold ? u"|b"_s : u"|"_s);
}

// Line breaks as QTextLayout honours them.
QString withLineSeparators(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

struct CellTextMeasure::Metrics {
    QFont font;
    QFontMetricsF metrics;
    double lineHeight = 0;            // in points
    QHash<char32_t, double> advances; // in pixels
    // Line counts of the texts that did not fit on one line, by width and text.
    QHash<std::pair<double, QString>, int> lineCounts;
    // The line heights of the texts that the font lacks characters of.
    QHash<QString, double> textLineHeights;
    // The font configuration in force and the font, for the line heights kept for the process.
    QString configuredKey;
    // The typeface the font resolves to, without the typefaces Qt draws the characters it lacks
    // in.
    QRawFont typeface;

    explicit Metrics(const CellTextFont &cellFont)
        : font(makeFont(cellFont)), metrics(font),
          configuredKey(QString::number(qHash(QFontDatabase::families())) + u'|' + fontKey(cellFont) + u'|')
    {
        QFont alone = font;
        alone.setStyleStrategy(QFont::NoFontMerging);
        typeface = QRawFont::fromFont(alone);
        lineHeight =
            std::max(metrics.lineSpacing() / pixelsPerPoint, cellFont.pointSize * lineHeightPerPoint);
    }

    // The sum of the advances of the text's characters, each measured on its own: at least the
    // width of the text as shaped, which kerning and joining only narrow.
    double advanceSum(const QString &text)
    {
        double sum = 0;
        for (const char32_t codePoint : text.toUcs4()) {
            auto found = advances.constFind(codePoint);
            if (found == advances.cend())
                found =
                    advances.insert(codePoint, metrics.horizontalAdvance(QString::fromUcs4(&codePoint, 1)));
            sum += *found;
        }
        return sum;
    }

    // The height of a line of the text: the font's, or that of the tallest typeface that draws
    // characters the font lacks, as spreadsheet programs give each line the height of the faces
    // it is drawn in.
    double textLineHeight(const QString &text)
    {
        QString lacking;
        QSet<char32_t> seen;
        for (const char32_t c : text.toUcs4()) {
            if (QChar::isSpace(c) || seen.contains(c) || inFont(c))
                continue;
            seen.insert(c);
            lacking += QString::fromUcs4(&c, 1);
        }
        if (lacking.isEmpty())
            return lineHeight;
        if (const auto known = textLineHeights.constFind(lacking); known != textLineHeights.cend())
            return *known;
        double tallest = lineHeight;
        for (const char32_t c : lacking.toUcs4())
            tallest = std::max(tallest, characterLineHeight(c));
        return textLineHeights[lacking] = tallest;
    }

    // What is known of characters in fonts for the process, by font configuration, font and
    // character: asking Qt about a character whose script no typeface lays out makes it try every
    // installed typeface, seconds on a desktop's font set, so each question is put once.
    struct Known {
        QMutex mutex;
        QHash<QString, bool> inFont;
        QHash<QString, double> heights;
    };

    static Known &known()
    {
        static Known process;
        return process;
    }

    // Texts of any number of distinct characters may be measured: a table is emptied past this.
    static constexpr qsizetype knownBound = 100000;

    bool inFont(char32_t c)
    {
        const QString key = configuredKey + QString::fromUcs4(&c, 1);
        {
            const QMutexLocker locker(&known().mutex);
            if (const auto found = known().inFont.constFind(key); found != known().inFont.cend())
                return *found;
        }
        // The typeface's own character map: the font's metrics count the characters of the
        // typefaces it falls back to as its own.
        const bool drawn = typeface.isValid() && typeface.supportsCharacter(c);
        const QMutexLocker locker(&known().mutex);
        if (known().inFont.size() >= knownBound)
            known().inFont.clear();
        known().inFont.insert(key, drawn);
        return drawn;
    }

    // The height of a line of the typeface that draws the character the font lacks.
    double characterLineHeight(char32_t c)
    {
        const QString key = configuredKey + QString::fromUcs4(&c, 1);
        {
            const QMutexLocker locker(&known().mutex);
            if (const auto found = known().heights.constFind(key); found != known().heights.cend())
                return *found;
        }
        QTextLayout layout(QString::fromUcs4(&c, 1), font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        double tallest = lineHeight;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QRawFont face = run.rawFont();
            if (face.isValid())
                tallest = std::max(tallest, (face.ascent() + face.descent() + face.leading()) / pixelsPerPoint);
        }
        const QMutexLocker locker(&known().mutex);
        if (known().heights.size() >= knownBound)
            known().heights.clear();
        known().heights.insert(key, tallest);
        return tallest;
    }

    static QFont makeFont(const CellTextFont &cellFont)
    {
        QFont font(cellFont.family);
        font.setPixelSize(std::max(1, int(std::lround(cellFont.pointSize * pixelsPerPoint))));
        font.setBold(cellFont.bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(true);
        return font;
    }
};

CellTextMeasure::CellTextMeasure(CellTextFont normalFont) : m_normalFont(std::move(normalFont))
{
    const QFontMetricsF &digits = metrics(m_normalFont).metrics;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        m_digitWidth = std::max(m_digitWidth, digits.horizontalAdvance(QChar(digit)) / pixelsPerPoint);
    if (m_digitWidth <= 0)
        m_digitWidth = m_normalFont.pointSize * 0.55;
}

CellTextMeasure::~CellTextMeasure() = default;

CellTextMeasure::Metrics &CellTextMeasure::metrics(const CellTextFont &font) const
{
    const QString key = fontKey(font);
    auto found = m_metrics.find(key);
    if (found == m_metrics.end())
        found = m_metrics.insert(key, std::make_shared<Metrics>(font));
    return *found.value();
}

double CellTextMeasure::columnWidth(double characters) const
{
    return characters * m_digitWidth;
}

int CellTextMeasure::wrappedLineCount(const QString &text, const CellTextFont &font, double characters) const
{
    if (text.isEmpty())
        return 1;
    Metrics &m = metrics(font);
    // The width the text may take, in the measuring font's pixels.
    const double width =
        std::max(1.0, (columnWidth(characters) - cellMargins) * pixelsPerPoint / widthAllowance);
    const QString laidOut = withLineSeparators(text);
    const bool breaks = laidOut.contains(QChar::LineSeparator);
    if (!breaks && m.advanceSum(laidOut) <= width)
        return 1;
    const std::pair<double, QString> key{width, laidOut};
    if (const auto known = m.lineCounts.constFind(key); known != m.lineCounts.cend())
        return *known;
    if (!breaks && m.metrics.horizontalAdvance(laidOut) <= width)
        return m.lineCounts[key] = 1;

    QTextLayout layout(laidOut, m.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return m.lineCounts[key] = std::max(1, lines);
}

double CellTextMeasure::lineHeight(const CellTextFont &font, const QString &text) const
{
    return metrics(font).textLineHeight(withLineSeparators(text));
}

double CellTextMeasure::rowHeight(int lines, const CellTextFont &font, const QString &text) const
{
    return std::min(maximumRowHeight, std::ceil(std::max(1, lines) * lineHeight(font, text) + rowMargins));
}

double CellTextMeasure::wrappedTextHeight(const QString &text, const CellTextFont &font,
                                          double characters) const
{
    return rowHeight(wrappedLineCount(text, font, characters), font, text);
}

int CellTextMeasure::maximumLineCount(const CellTextFont &font, const QString &text) const
{
    return std::max(1, int(std::floor((maximumRowHeight - rowMargins) / lineHeight(font, text))));
}

QString CellTextMeasure::textWithinTallestRow(const QString &text, const CellTextFont &font,
                                              double characters) const
{
    const int lines = maximumLineCount(font, text);
    if (wrappedLineCount(text, font, characters) <= lines)
        return text;
    // Where the last line the row shows ends when the text is laid out whole: no cut that fits
    // reaches beyond it (a line break written as CR LF is one separator in the layout).
    Metrics &m = metrics(font);
    QTextLayout layout(withLineSeparators(text), m.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    const double width = std::max(1.0, (columnWidth(characters) - cellMargins) * pixelsPerPoint / widthAllowance);
    qsizetype shownEnd = 0;
    layout.beginLayout();
    for (int index = 0; index < lines; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        shownEnd = line.textStart() + line.textLength();
    }
    layout.endLayout();
    shownEnd = std::min(text.size(), shownEnd + text.count(QLatin1String("\r\n")));

    // The places where the text may be cut: the boundaries of its character clusters.
    QList<qsizetype> cuts{0};
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = boundaries.toNextBoundary(); at > 0 && at <= shownEnd; at = boundaries.toNextBoundary())
        cuts.append(at);
    const auto cutAt = [&](qsizetype index) {
        QString cut = text.left(cuts.at(index));
        while (!cut.isEmpty() && cut.back().isSpace())
            cut.chop(1);
        return cut + QChar(0x2026);
    };
    // The longest cut that fits: a shorter cut never takes more lines.
    qsizetype fitting = 0;
    qsizetype beyond = cuts.size();
    while (beyond - fitting > 1) {
        const qsizetype middle = fitting + (beyond - fitting) / 2;
        if (wrappedLineCount(cutAt(middle), font, characters) <= lines)
            fitting = middle;
        else
            beyond = middle;
    }
    return cutAt(fitting);
}
