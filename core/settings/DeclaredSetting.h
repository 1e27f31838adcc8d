#pragma once

// A setting declared once: its key, its type and its default. Widgets and readers go through the
// declaration, so no key or default is spelled twice.
//
// Reads repair what cannot be read: an absent or unreadable value gives the declared default.
// Texts are returned and stored exactly as given (no trimming).

#include <QDateTime>
#include <QString>
#include <optional>

class UserDefaults;

struct TextSetting {
    const char *key;
    const char *defaultValue;

    QString name() const { return QString::fromLatin1(key); }
    QString fallback() const { return QString::fromUtf8(defaultValue); }
    QString read(const UserDefaults &defaults) const;
    void write(UserDefaults &defaults, const QString &value) const;
};

struct BooleanSetting {
    const char *key;
    bool defaultValue;

    QString name() const { return QString::fromLatin1(key); }
    bool read(const UserDefaults &defaults) const;
    void write(UserDefaults &defaults, bool value) const;
};

// A date kept as seconds since 1 January 2001; the default is 0, "not set". Only an absent,
// non-numeric or exactly 0 value is not set: a date before 2001 is a date like any other.
struct DateSetting {
    const char *key;

    QString name() const { return QString::fromLatin1(key); }
    std::optional<QDateTime> read(const UserDefaults &defaults) const;
    // Stores the instant; none stores 0.
    void write(UserDefaults &defaults, const std::optional<QDateTime> &value) const;
};
