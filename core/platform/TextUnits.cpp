/*
 * Drops stray invisible characters and finds grapheme cluster boundaries. ASCII text takes a
 * direct path; other text goes through one ICU character break iterator reused per thread, with a
 * code-point fallback when ICU cannot open or set it.
 */
#include "platform/TextUnits.h"

#include <unicode/ubrk.h>

namespace TextUnits {

QString withoutStrayInvisibles(const QString &text)
{
    qsizetype first = 0;
    // Scans to the first stray invisible; a text with none is returned as given.
    while (first < text.size() && !isStrayInvisible(text[first]))
        ++first;
    if (first == text.size())
        return text;
    QString result = text.left(first);
    // At least one character is dropped, so the result is at most one shorter than the text.
    result.reserve(text.size() - 1);
    for (qsizetype index = first + 1; index < text.size(); ++index) {
        if (!isStrayInvisible(text[index]))
            result.append(text[index]);
    }
    return result;
}

QList<qsizetype> graphemeClusterBoundaries(const QString &text)
{
    QList<qsizetype> boundaries{0};
    if (text.isEmpty())
        return boundaries;
    // Within ASCII every character stands alone but CR LF, which is one: no need of ICU's rules.
    bool ascii = true;
    for (qsizetype index = 0; ascii && index < text.size(); ++index)
        ascii = text[index].unicode() < 0x80;
    if (ascii) {
        boundaries.reserve(text.size() + 1);
        for (qsizetype index = 1; index <= text.size(); ++index) {
            // A boundary is skipped only between CR and LF: "a\r\nb" gives 0, 1, 3, 4.
            if (index == text.size() || !(text[index - 1] == u'\r' && text[index] == u'\n'))
                boundaries.append(index);
        }
        return boundaries;
    }
    // One iterator per thread, given each text in turn: opening one loads its rules.
    struct Iterator {
        UBreakIterator *handle = nullptr;
        ~Iterator()
        {
            if (handle)
                ubrk_close(handle);
        }
    };
    thread_local Iterator iterator;
    UErrorCode status = U_ZERO_ERROR;
    const auto *units = reinterpret_cast<const UChar *>(text.utf16());
    const auto length = int32_t(text.size());
    // The first call on a thread opens the iterator with the text; later calls only give it the
    // new text.
    if (!iterator.handle)
        iterator.handle = ubrk_open(UBRK_CHARACTER, "", units, length, &status);
    else
        ubrk_setText(iterator.handle, units, length, &status);
    if (U_FAILURE(status) || !iterator.handle) {
        // Without ICU's rules every code point stands alone.
        for (qsizetype index = 1; index <= text.size(); ++index) {
            // Leaving out the boundary before a low surrogate keeps a pair together: "a" followed
            // by U+1F600 gives 0, 1, 3.
            if (index == text.size() || !text[index].isLowSurrogate())
                boundaries.append(index);
        }
        return boundaries;
    }
    // After ubrk_setText the iterator starts again from the beginning, and its last boundary is
    // the text's length, which closes the list.
    for (int32_t end = ubrk_next(iterator.handle); end != UBRK_DONE; end = ubrk_next(iterator.handle))
        boundaries.append(end);
    return boundaries;
}

} // namespace TextUnits
