#pragma once

// Texts numbered in the order they are first met, so that the reviews key and count rows on small
// numbers instead of joined texts.

#include <QHash>
#include <QString>
#include <QStringList>

struct TextNumbers {
    QHash<QString, qint32> numbers;
    QStringList texts;

    // The text's number, given it now if it has none.
    qint32 of(const QString &text)
    {
        const auto found = numbers.constFind(text);
        if (found != numbers.cend())
            return *found;
        const qint32 number = qint32(texts.size());
        numbers.insert(text, number);
        texts.append(text);
        return number;
    }
};
