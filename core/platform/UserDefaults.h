#pragma once

// The user's defaults: small settings kept between runs, under keys spelled exactly as the
// application uses them ("settings.photographer.fiap.awardDate", "velorine.showWelcomeAtStartup").
//
// Values are kept in a QSettings file (~/.config/Velorine/Velorine.ini by default) and written
// through at once. Reads are typed and fall back to the caller's default for an absent or
// unreadable value. Dates are stored as seconds since 1 January 2001 (UTC); an absent,
// non-numeric or exactly 0 value means "not set", and every other value, negative included, is a
// date. Lists are stored as JSON text.

#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class UserDefaults : public QObject
{
    Q_OBJECT

public:
    // Defaults kept in the standard per-user settings file of the application.
    explicit UserDefaults(QObject *parent = nullptr);
    // Defaults kept in the given settings file (tests use a temporary one).
    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    // The one instance the application's windows and engines share.
    static UserDefaults &standard();

    // The settings file the defaults are kept in.
    QString filePath() const;

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;

    QString string(const QString &key, const QString &fallback = {}) const;
    bool boolean(const QString &key, bool fallback = false) const;
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    double number(const QString &key, double fallback = 0.0) const;
    // The date stored under the key, or none when it is not set.
    std::optional<QDateTime> date(const QString &key) const;
    // A JSON array of texts; the fallback when absent or not such an array.
    QStringList stringList(const QString &key, const QStringList &fallback = {}) const;
    // The raw JSON text stored under a key (for JSON objects), or the fallback.
    QString jsonText(const QString &key, const QString &fallback) const;

    void setString(const QString &key, const QString &value);
    void setBoolean(const QString &key, bool value);
    void setInteger(const QString &key, qint64 value);
    void setNumber(const QString &key, double value);
    // Stores the date as seconds since 1 January 2001; none stores 0 ("not set").
    void setDate(const QString &key, const std::optional<QDateTime> &date);
    void setStringList(const QString &key, const QStringList &values);
    void setJSONText(const QString &key, const QString &json);
    void remove(const QString &key);

    // The date helper shared with every reader of stored dates.
    static std::optional<QDateTime> dateFromReferenceSeconds(const QVariant &stored);
    static double referenceSecondsFromDate(const QDateTime &date);

Q_SIGNALS:
    // Emitted once after every write or removal of a key.
    void changed(const QString &key);

private:
    void write(const QString &key, const QVariant &value);

    std::unique_ptr<QSettings> m_settings;
};
