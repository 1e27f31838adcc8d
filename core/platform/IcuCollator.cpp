#include "platform/IcuCollator.h"

#include <unicode/ucol.h>

#include <array>

namespace {

const UChar *icuText(const QString &text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

int32_t icuLength(const QString &text)
{
    return static_cast<int32_t>(text.size());
}

// Used only when ICU has no collation data at all: case-folded, composed code-point order, whose
// UTF-8 bytes order as the code points do.
QByteArray fallbackKey(const QString &text)
{
    return text.toCaseFolded().normalized(QString::NormalizationForm_C).toUtf8();
}

} // namespace

IcuCollator::IcuCollator(const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open(icuLocaleName(locale).constData(), &status);
    if (U_FAILURE(status)) {
        if (m_collator)
            ucol_close(m_collator);
        m_collator = nullptr;
        return;
    }
    // Secondary strength: base letters and accents count, case does not. Normalisation makes
    // canonically equivalent texts (precomposed or decomposed accents) compare as the same.
    ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    if (U_FAILURE(status)) {
        ucol_close(m_collator);
        m_collator = nullptr;
    }
}

IcuCollator::~IcuCollator()
{
    if (m_collator)
        ucol_close(m_collator);
}

QByteArray IcuCollator::icuLocaleName(const QLocale &locale)
{
    // QLocale reports both "C" and "POSIX" as the C language. ICU itself would map them to
    // en_US_POSIX, whose tailoring orders by code unit; the root collation is what the user of a
    // C or C.UTF-8 system gets from the platform.
    if (locale.language() == QLocale::C)
        return QByteArray();
    return locale.bcp47Name().replace(u'-', u'_').toLatin1();
}

int IcuCollator::compare(const QString &a, const QString &b) const
{
    if (!m_collator) {
        const int order = fallbackKey(a).compare(fallbackKey(b));
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    switch (ucol_strcoll(m_collator, icuText(a), icuLength(a), icuText(b), icuLength(b))) {
    case UCOL_LESS:
        return -1;
    case UCOL_GREATER:
        return 1;
    default:
        return 0;
    }
}

QByteArray IcuCollator::sortKey(const QString &text) const
{
    if (!m_collator)
        return fallbackKey(text);
    std::array<uint8_t, 256> buffer;
    int32_t length = ucol_getSortKey(m_collator, icuText(text), icuLength(text), buffer.data(),
                                     static_cast<int32_t>(buffer.size()));
    if (length <= 0)
        return QByteArray();
    if (length <= static_cast<int32_t>(buffer.size()))
        return QByteArray(reinterpret_cast<const char *>(buffer.data()), length - 1);
    QByteArray key(length, Qt::Uninitialized);
    length = ucol_getSortKey(m_collator, icuText(text), icuLength(text), reinterpret_cast<uint8_t *>(key.data()),
                             length);
    key.resize(length > 0 ? length - 1 : 0);
    return key;
}
