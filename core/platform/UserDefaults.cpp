#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <cmath>

namespace {

const QDateTime &referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

// QSettings' INI files give every scalar back as text; these read both forms.
std::optional<double> toNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// QSettings treats "/" and "\" in a key as group separators: removing "x.EFIAP" would also remove
// "x.EFIAP/b", and "a//b" would read as "a/b". Keys are stored with those characters (and "%")
// percent-encoded, so every key is one flat entry spelled exactly as given.
QString storageKey(const QString &key)
{
    QString stored;
    stored.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%')
            stored += QStringLiteral("%25");
        else if (c == u'/')
            stored += QStringLiteral("%2F");
        else if (c == u'\\')
            stored += QStringLiteral("%5C");
        else
            stored += c;
    }
    return stored;
}

} // namespace

UserDefaults::UserDefaults(QObject *parent)
    : QObject(parent),
      m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Velorine"), QStringLiteral("Velorine")))
{
}

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent), m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

UserDefaults &UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings->contains(storageKey(key));
}

QVariant UserDefaults::value(const QString &key) const
{
    return m_settings->value(storageKey(key));
}

QString UserDefaults::string(const QString &key, const QString &fallback) const
{
    const QVariant stored = m_settings->value(storageKey(key));
    if (!stored.isValid() || !stored.canConvert<QString>())
        return fallback;
    return stored.toString();
}

bool UserDefaults::boolean(const QString &key, bool fallback) const
{
    const QVariant stored = m_settings->value(storageKey(key));
    if (!stored.isValid())
        return fallback;
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    const QString text = stored.toString().trimmed().toLower();
    if (text == u"true" || text == u"1" || text == u"yes")
        return true;
    if (text == u"false" || text == u"0" || text == u"no")
        return false;
    return fallback;
}

qint64 UserDefaults::integer(const QString &key, qint64 fallback) const
{
    const QVariant stored = m_settings->value(storageKey(key));
    if (!stored.isValid())
        return fallback;
    bool ok = false;
    const qint64 number = stored.toString().trimmed().toLongLong(&ok);
    if (ok)
        return number;
    const auto real = toNumber(stored);
    // A number beyond the 64-bit range (only a hand-edited file holds one) is unreadable.
    if (!real || std::abs(*real) >= 9.2e18)
        return fallback;
    return static_cast<qint64>(*real);
}

double UserDefaults::number(const QString &key, double fallback) const
{
    return toNumber(m_settings->value(storageKey(key))).value_or(fallback);
}

std::optional<QDateTime> UserDefaults::date(const QString &key) const
{
    return dateFromReferenceSeconds(m_settings->value(storageKey(key)));
}

QStringList UserDefaults::stringList(const QString &key, const QStringList &fallback) const
{
    const QVariant stored = m_settings->value(storageKey(key));
    if (!stored.isValid())
        return fallback;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    if (!document.isArray())
        return fallback;
    QStringList values;
    for (const QJsonValue &item : document.array()) {
        if (!item.isString())
            return fallback;
        values.append(item.toString());
    }
    return values;
}

QString UserDefaults::jsonText(const QString &key, const QString &fallback) const
{
    const QVariant stored = m_settings->value(storageKey(key));
    return stored.isValid() ? stored.toString() : fallback;
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    write(key, value);
}

void UserDefaults::setBoolean(const QString &key, bool value)
{
    write(key, value);
}

void UserDefaults::setInteger(const QString &key, qint64 value)
{
    write(key, value);
}

void UserDefaults::setNumber(const QString &key, double value)
{
    write(key, value);
}

void UserDefaults::setDate(const QString &key, const std::optional<QDateTime> &date)
{
    write(key, date ? referenceSecondsFromDate(*date) : 0.0);
}

void UserDefaults::setStringList(const QString &key, const QStringList &values)
{
    const QJsonArray array = QJsonArray::fromStringList(values);
    write(key, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

void UserDefaults::setJSONText(const QString &key, const QString &json)
{
    write(key, json);
}

void UserDefaults::remove(const QString &key)
{
    m_settings->remove(storageKey(key));
    m_settings->sync();
    Q_EMIT changed(key);
}

std::optional<QDateTime> UserDefaults::dateFromReferenceSeconds(const QVariant &stored)
{
    const auto seconds = toNumber(stored);
    if (!seconds || *seconds == 0.0)
        return std::nullopt;
    // Beyond about 300,000 years either way a stored number is no date anyone recorded.
    if (std::abs(*seconds) > 1e13)
        return std::nullopt;
    return referenceDate().addMSecs(static_cast<qint64>(std::llround(*seconds * 1000.0)));
}

double UserDefaults::referenceSecondsFromDate(const QDateTime &date)
{
    return static_cast<double>(referenceDate().msecsTo(date)) / 1000.0;
}

void UserDefaults::write(const QString &key, const QVariant &value)
{
    // A value the file already holds is not written again: each write locks the file, writes it
    // anew and waits for the disk, and restoring a window's state writes back what was just read.
    // The file is read first, so that a change made to it meanwhile (by hand, or by another copy
    // of the program) is still overwritten. Only the user's own file counts: a value that a
    // fallback file (Velorine.ini beside the application's folder, or the system's) holds is still
    // written, or the choice would go when that file does.
    const QString stored = storageKey(key);
    m_settings->sync();
    m_settings->setFallbacksEnabled(false);
    const bool held = m_settings->status() == QSettings::NoError && m_settings->contains(stored) &&
                      m_settings->value(stored) == value;
    m_settings->setFallbacksEnabled(true);
    if (!held) {
        m_settings->setValue(stored, value);
        m_settings->sync();
    }
    Q_EMIT changed(key);
}
