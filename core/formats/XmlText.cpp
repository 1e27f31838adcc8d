/*
 * Prepares user text for spreadsheet XML by dropping the characters XML 1.0 forbids, cutting
 * over-long text at a grapheme boundary behind an ellipsis, and keeping literal "_xHHHH_" runs
 * literal.
 */
#include "formats/XmlText.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace XmlText {

namespace {

bool isAllowedUnit(char16_t unit)
{
    // Surrogates fall outside both ranges, so one passes only as part of a valid pair.
    return unit == 0x9 || unit == 0xA || unit == 0xD || (unit >= 0x20 && unit <= 0xD7FF)
           || (unit >= 0xE000 && unit <= 0xFFFD);
}

} // namespace

QString removingForbiddenCharacters(const QString &text)
{
    QString result;
    // Until then the result is just text.left(i), so text with nothing to drop is returned as it
    // came.
    bool copying = false; // becomes true at the first character that is dropped
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate();
        if (pair || isAllowedUnit(c.unicode())) {
            if (copying) {
                result.append(c);
                if (pair)
                    result.append(text.at(i + 1));
            }
            if (pair)
                ++i;
            continue;
        }
        if (!copying) {
            copying = true;
            result.reserve(length);
            result.append(QStringView(text).left(i));
        }
    }
    return copying ? result : text;
}

QString escapingCharacterCodes(const QString &text)
{
    if (!text.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        return text;
    // The lookahead matches only the underscore, so the run after it stays in place and its
    // closing underscore can still open the next run.
    static const QRegularExpression code(QStringLiteral("_(?=[xX][0-9A-Fa-f]{4}_)"));
    QString escaped = text;
    escaped.replace(code, QStringLiteral("_x005F_"));
    return escaped;
}

QString cutToLength(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // The ellipsis takes the last place; a character cluster is kept whole or left out.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    // For length 5 the cut lands on position 4, or earlier inside a cluster, and the ellipsis
    // makes at most 5 units.
    boundaries.setPosition(std::max<qsizetype>(0, length - 1));
    if (!boundaries.isAtBoundary())
        boundaries.toPreviousBoundary();
    QString cut = text.left(std::max<qsizetype>(0, boundaries.position()));
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + QChar(0x2026);
}

QString cellTextAsShown(const QString &text)
{
    return cutToLength(removingForbiddenCharacters(text), maximumCellTextLength);
}

QString spreadsheetString(const QString &text)
{
    return escapingCharacterCodes(cellTextAsShown(text));
}

} // namespace XmlText
