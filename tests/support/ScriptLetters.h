#pragma once

// One letter of every script that ICU knows, from ICU's own character data, for tests that must
// cover every script rather than the few that showed a fault.

#include <QList>
#include <QString>
#include <string>
#include <unicode/uscript.h>
#include <unicode/uset.h>

namespace ScriptLetters {

struct ScriptLetter {
    // ICU's short name of the script ("Latn", "Khmr", …).
    QString script;
    // The script's first assigned letter.
    QString letter;
    // Every assigned letter of the script, in the order of their code points.
    QList<char32_t> letters;
};

// Every script code from 0 to USCRIPT_CODE_LIMIT with at least one assigned letter, with its
// letters; `scriptCount` receives how many script codes there are in all.
inline QList<ScriptLetter> everyScript(int *scriptCount = nullptr)
{
    QList<ScriptLetter> letters;
    if (scriptCount)
        *scriptCount = USCRIPT_CODE_LIMIT;
    for (int code = 0; code < USCRIPT_CODE_LIMIT; ++code) {
        const char *name = uscript_getShortName(UScriptCode(code));
        if (!name)
            continue;
        const std::u16string pattern = u"[[:sc=" + QString::fromLatin1(name).toStdU16String() + u":]&[:L:]]";
        UErrorCode status = U_ZERO_ERROR;
        USet *set = uset_openPattern(reinterpret_cast<const UChar *>(pattern.data()), int32_t(pattern.size()),
                                     &status);
        if (U_SUCCESS(status) && set && uset_size(set) > 0) {
            const char32_t first = char32_t(uset_charAt(set, 0));
            QList<char32_t> all;
            for (int32_t item = 0; item < uset_getItemCount(set); ++item) {
                UChar32 start = 0;
                UChar32 end = 0;
                UErrorCode itemStatus = U_ZERO_ERROR;
                if (uset_getItem(set, item, &start, &end, nullptr, 0, &itemStatus) != 0)
                    continue; // a string, not a range of code points
                for (UChar32 c = start; c <= end; ++c)
                    all.append(char32_t(c));
            }
            letters.append({QString::fromLatin1(name), QString::fromUcs4(&first, 1), all});
        }
        if (set)
            uset_close(set);
    }
    return letters;
}

} // namespace ScriptLetters
