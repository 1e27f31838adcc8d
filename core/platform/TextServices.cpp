/*
 * Implements the text services over Qt and ICU. An ASCII fast path skips normalization wherever it
 * cannot change the result, composed() gives NFC for other texts, and ICU's u_strFoldCase does
 * full case folding. Localized comparison goes through IcuCollator objects cached per thread: one
 * set follows the current default locale, and a map keyed by ICU locale name serves explicit
 * locales. A Qt collator for QCollatorSortKey is built lazily beside the default ICU one and
 * dropped whenever that locale changes.
 */
#include "platform/TextServices.h"

#include <QCollator>
#include <QUuid>
#include <unicode/stringoptions.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/IcuCollator.h"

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
    // ASCII text is already in NFC, so it is returned as given without normalizing.
    return isAscii(text) ? text : text.normalized(QString::NormalizationForm_C);
}

// The collators of the default locale are kept, rebuilt only when the default locale changes.
struct DefaultCollators {
    QLocale locale;
    std::unique_ptr<IcuCollator> icu;
    std::optional<QCollator> qt;

    void follow(const QLocale &current)
    {
        // The collators are rebuilt when none is built yet or the locale differs. The Qt collator
        // is only reset, since localizedCaseInsensitiveSortKey builds it on first use.
        if (icu && current == locale)
            return;
        locale = current;
        icu = std::make_unique<IcuCollator>(current);
        qt.reset();
    }
};

DefaultCollators &defaultCollators()
{
    // Each thread owns its collators, so no locking is needed. follow runs on every call, so a
    // change of QLocale's default takes effect at the next use.
    thread_local DefaultCollators collators;
    collators.follow(QLocale());
    return collators;
}

// Collators of other locales, one per ICU locale name.
const IcuCollator &collatorFor(const QLocale &locale)
{
    thread_local std::unordered_map<std::string, std::unique_ptr<IcuCollator>> collators;
    const std::string name = IcuCollator::icuLocaleName(locale).toStdString();
    // operator[] inserts an empty pointer for a new name, which the next line fills. Locales with
    // the same ICU name share one collator.
    std::unique_ptr<IcuCollator> &collator = collators[name];
    if (!collator)
        collator = std::make_unique<IcuCollator>(locale);
    return *collator;
}

// Qt's collator opens the ICU collation of the locale's BCP 47 name. Its C locale orders by code
// unit instead, so the C locale borrows English, whose collation is ICU's root collation
// untailored.
QCollator makeQtCollator(const QLocale &locale)
{
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

// Unicode full case folding (not locale-dependent; the Turkic mappings are not applied).
QString fullCaseFolded(const QString &text)
{
    // Folding can lengthen text ("ß" becomes "ss"), so the first try leaves 8 units of slack. On
    // overflow ICU reports the length it needs, and the second call uses exactly that.
    QString folded(text.size() + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strFoldCase(reinterpret_cast<UChar *>(folded.data()), int32_t(folded.size()),
                                   reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()),
                                   U_FOLD_CASE_DEFAULT, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        folded.resize(length);
        status = U_ZERO_ERROR;
        length = u_strFoldCase(reinterpret_cast<UChar *>(folded.data()), int32_t(folded.size()),
                               reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()),
                               U_FOLD_CASE_DEFAULT, &status);
    }
    // On any other ICU failure, Qt's own case folding is used instead.
    if (U_FAILURE(status))
        return text.toCaseFolded();
    folded.resize(length);
    return folded;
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
    // NFD splits an accented letter into its base and combining marks: "é" becomes "e" and U+0301,
    // and dropping Mark_NonSpacing leaves "e".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            stripped.append(c);
    }
    // The text is recomposed after folding, so the key is in NFC like the other keys.
    return composed(fullCaseFolded(stripped));
}

QString caseFoldingKey(const QString &text)
{
    if (isAscii(text))
        return text.toCaseFolded();
    // The text is composed before folding so that precomposed and decomposed accents fold alike,
    // and composed again after, since folding can produce decomposed sequences.
    return composed(fullCaseFolded(composed(text)));
}

bool canonicallyEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // Two different ASCII texts stay different under NFC, so normalizing is skipped.
    if (isAscii(a) && isAscii(b))
        return false;
    return composed(a) == composed(b);
}

QString canonicalKey(const QString &text)
{
    return composed(text);
}

int localizedCaseInsensitiveCompare(const QString &a, const QString &b)
{
    return defaultCollators().icu->compare(a, b);
}

int localizedCaseInsensitiveCompare(const QString &a, const QString &b, const QLocale &locale)
{
    return collatorFor(locale).compare(a, b);
}

QByteArray localizedCaseInsensitiveKey(const QString &text)
{
    return defaultCollators().icu->sortKey(text);
}

QCollatorSortKey localizedCaseInsensitiveSortKey(const QString &text)
{
    DefaultCollators &collators = defaultCollators();
    // The Qt collator is built on first use from the locale that follow() recorded.
    if (!collators.qt)
        collators.qt = makeQtCollator(collators.locale);
    return collators.qt->sortKey(text);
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
        // A high surrogate counts as a pair only when a low one follows it; a lone surrogate is
        // compared by its own unit value.
        if (ia->isHighSurrogate() && ia + 1 != ca.cend() && (ia + 1)->isLowSurrogate()) {
            pa = QChar::surrogateToUcs4(*ia, *(ia + 1));
            ++ia;
        }
        if (ib->isHighSurrogate() && ib + 1 != cb.cend() && (ib + 1)->isLowSurrogate()) {
            pb = QChar::surrogateToUcs4(*ib, *(ib + 1));
            ++ib;
        }
        // For example, U+1F600 (units 0xD83D 0xDE00) sorts after U+FF21, although its first unit
        // 0xD83D is smaller.
        if (pa != pb)
            return pa < pb ? -1 : 1;
        ++ia;
        ++ib;
    }
    if (ia == ca.cend() && ib == cb.cend())
        return 0;
    // When one text is a prefix of the other, the shorter one sorts first.
    return ia == ca.cend() ? -1 : 1;
}

std::optional<qint64> decimalNumber(const QString &digits)
{
    const QList<uint> codePoints = digits.toUcs4();
    // Eighteen digits are at most 999 999 999 999 999 999, below qint64's maximum of about
    // 9.22e18, so the loop cannot overflow.
    if (codePoints.isEmpty() || codePoints.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const uint codePoint : codePoints) {
        if (u_charType(UChar32(codePoint)) != U_DECIMAL_DIGIT_NUMBER)
            return std::nullopt;
        // u_charDigitValue gives 0 to 9 for any U_DECIMAL_DIGIT_NUMBER, so Arabic-Indic "٢" adds
        // 2.
        value = value * 10 + u_charDigitValue(UChar32(codePoint));
    }
    return value;
}

QString newUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace TextServices
