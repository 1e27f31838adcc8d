/*
 * Converts the per-target application choices between their stored JSON text and Qt containers,
 * and builds the user-defaults keys they are kept under. Decoding is all-or-nothing: one
 * unreadable element discards the whole stored value.
 */
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

QStringList decodeStoredIDs(const QString &text)
{
    // Malformed JSON gives a null document, which is not an array, so unparseable text falls to
    // the same empty result as an object or a number.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return {};
    QStringList ids;
    for (const QJsonValue &value : document.array()) {
        // One non-string element, as in ["a", 3], empties the whole list, not just that entry;
        // repeated ids are kept as stored.
        if (!value.isString())
            return {};
        ids.append(value.toString());
    }
    return ids;
}

QString encodeStoredIDs(const QStringList &ids)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact);
    return json.isEmpty() ? QStringLiteral("[]") : QString::fromUtf8(json);
}

QHash<QString, QString> decodeStoredRecordIDs(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return {};
    QHash<QString, QString> ids;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return {};
        ids.insert(it.key(), it.value().toString());
    }
    return ids;
}

QString encodeStoredRecordIDs(const QHash<QString, QString> &ids)
{
    QJsonObject object;
    // QHash order is unspecified, but the encoded text is still stable because QJsonObject keeps
    // its keys sorted.
    for (auto it = ids.begin(); it != ids.end(); ++it)
        object.insert(it.key(), it.value());
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return json.isEmpty() ? QStringLiteral("{}") : QString::fromUtf8(json);
}

namespace FIAPApplicationStoredChoices {

QString selectionKey(FIAPDistinction target)
{
    return QStringLiteral("settings.photographer.fiap.applicationSelection.") + shortCode(target);
}

QString representativeKey(FIAPDistinction target)
{
    return QStringLiteral("settings.photographer.fiap.applicationRepresentativeEvidence.") + shortCode(target);
}

QStringList withoutRepeats(const QStringList &ids)
{
    QStringList result;
    // The set only answers membership; result keeps first-seen order, so [a, b, a, c] becomes [a,
    // b, c].
    QSet<QString> seen;
    for (const QString &id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            result.append(id);
        }
    }
    return result;
}

} // namespace FIAPApplicationStoredChoices
