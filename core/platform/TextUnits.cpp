#include "platform/TextUnits.h"

namespace TextUnits {

QString withoutStrayInvisibles(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && !isStrayInvisible(text[first]))
        ++first;
    if (first == text.size())
        return text;
    QString result = text.left(first);
    result.reserve(text.size() - 1);
    for (qsizetype index = first + 1; index < text.size(); ++index) {
        if (!isStrayInvisible(text[index]))
            result.append(text[index]);
    }
    return result;
}

} // namespace TextUnits
