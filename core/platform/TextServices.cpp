#include "platform/TextServices.h"

#include <QCollator>
#include <QUuid>

namespace TextServices {

namespace {

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

QString composed(const QString &text)
{
    return isAscii(text) ? text : text.normalized(QString::NormalizationForm_C);
}

QCollator makeCollator(const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

// The collator for the default locale is kept, rebuilt only when the default locale changes.
const QCollator &defaultCollator()
{
    thread_local QLocale cachedLocale;
    thread_local QCollator collator = makeCollator(cachedLocale);
    const QLocale current;
    if (current != cachedLocale) {
        cachedLocale = current;
        collator = makeCollator(current);
    }
    return collator;
}

} // namespace

QString trimmed(const QString &text)
{
    return text.trimmed();
}

QString foldingKey(const QString &text)
{
    if (isAscii(text))
        return text.toCaseFolded();
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            stripped.append(c);
    }
    // Upper-casing first applies the full mappings ("ß" to "SS") that simple folding lacks;
    // the result is composed so that equal texts give equal keys.
    return stripped.toUpper().toCaseFolded().normalized(QString::NormalizationForm_C);
}

bool canonicallyEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    if (isAscii(a) && isAscii(b))
        return false;
    return composed(a) == composed(b);
}

int localizedCaseInsensitiveCompare(const QString &a, const QString &b)
{
    return defaultCollator().compare(a, b);
}

int localizedCaseInsensitiveCompare(const QString &a, const QString &b, const QLocale &locale)
{
    return makeCollator(locale).compare(a, b);
}

QCollatorSortKey localizedCaseInsensitiveSortKey(const QString &text)
{
    return defaultCollator().sortKey(text);
}

int codePointCompare(const QString &a, const QString &b)
{
    const QString ca = composed(a);
    const QString cb = composed(b);
    // Compare by code point, not by UTF-16 unit, so supplementary characters order correctly.
    auto ia = ca.cbegin();
    auto ib = cb.cbegin();
    while (ia != ca.cend() && ib != cb.cend()) {
        char32_t pa = ia->unicode();
        char32_t pb = ib->unicode();
        if (ia->isHighSurrogate() && ia + 1 != ca.cend() && (ia + 1)->isLowSurrogate()) {
            pa = QChar::surrogateToUcs4(*ia, *(ia + 1));
            ++ia;
        }
        if (ib->isHighSurrogate() && ib + 1 != cb.cend() && (ib + 1)->isLowSurrogate()) {
            pb = QChar::surrogateToUcs4(*ib, *(ib + 1));
            ++ib;
        }
        if (pa != pb)
            return pa < pb ? -1 : 1;
        ++ia;
        ++ib;
    }
    if (ia == ca.cend() && ib == cb.cend())
        return 0;
    return ia == ca.cend() ? -1 : 1;
}

QString newUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace TextServices
