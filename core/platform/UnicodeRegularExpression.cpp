/*
 * Wraps an ICU compiled pattern. The constructor compiles it once. firstMatch points the matcher
 * at the caller's UTF-16 text, finds the first match and then detaches the text again. The
 * destructor releases the pattern.
 */
#include "platform/UnicodeRegularExpression.h"

#include <unicode/uregex.h>

UnicodeRegularExpression::UnicodeRegularExpression(const QString &pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    m_expression = uregex_open(reinterpret_cast<const UChar *>(pattern.utf16()), int32_t(pattern.size()), 0, nullptr,
                               &status);
    // Any pattern object returned alongside a failure is closed, and the expression is left null
    // so that firstMatch returns none.
    if (U_FAILURE(status)) {
        if (m_expression)
            uregex_close(m_expression);
        m_expression = nullptr;
    }
}

UnicodeRegularExpression::~UnicodeRegularExpression()
{
    if (m_expression)
        uregex_close(m_expression);
}

std::optional<QString> UnicodeRegularExpression::firstMatch(const QString &text)
{
    if (!m_expression)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The matcher reads the text in place: it must outlive the search, which ends in this call.
    uregex_setText(m_expression, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
    const bool found = U_SUCCESS(status) && uregex_find(m_expression, 0, &status) && U_SUCCESS(status);
    std::optional<QString> match;
    if (found) {
        // Group 0 is the whole match, and its start and end are UTF-16 offsets, so they index the
        // QString directly.
        const int32_t start = uregex_start(m_expression, 0, &status);
        const int32_t end = uregex_end(m_expression, 0, &status);
        if (U_SUCCESS(status) && start >= 0 && end >= start)
            match = text.mid(start, end - start);
    }
    // Leaves no pointer to the caller's text behind.
    UErrorCode resetStatus = U_ZERO_ERROR;
    uregex_setText(m_expression, u"", 0, &resetStatus);
    return match;
}
