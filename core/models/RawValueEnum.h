#pragma once

// The pattern shared by every enumeration stored as text:
//   QString rawValue(E)                  the stored text of a case (found by argument lookup)
//   allCases<E>()                        every case in declaration order
//   fromRawValue<E>(text)                the case whose raw value equals the text, or none
// Matching is exact (case-sensitive, no trimming), except that canonically equivalent Unicode
// texts count as equal. Fallbacks for unknown texts belong to the readers, not to the enum.

#include <QList>
#include <QString>
#include <optional>

#include "platform/TextServices.h"

template <typename E>
const QList<E> &allCases();

template <typename E>
std::optional<E> fromRawValue(const QString &text)
{
    const QList<E> &cases = allCases<E>();
    for (E value : cases) {
        if (rawValue(value) == text)
            return value;
    }
    for (E value : cases) {
        if (TextServices::canonicallyEqual(rawValue(value), text))
            return value;
    }
    return std::nullopt;
}
