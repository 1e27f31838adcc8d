/*
 * Computes each text's localized collation key once, sorts the pairs by byte comparison of their
 * keys with stableSortInPlace so that equal keys keep their input order, then moves the texts
 * back.
 */
#include "platform/StableSort.h"


void mergeStringRunsCaseInsensitive(QStringList &texts)
{
    struct Keyed {
        QByteArray key;
        QString text;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString &text : texts)
        keyed.push_back({TextServices::localizedCaseInsensitiveKey(text), text});
    stableSortInPlace(keyed, [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key) < 0; });
    for (qsizetype i = 0; i < texts.size(); ++i)
        texts[i] = std::move(keyed[static_cast<std::size_t>(i)].text);
}
