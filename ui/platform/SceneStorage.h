#pragma once

// Per-window view state that survives a restart: one settings group per window. An absent
// optional value is a removed key.

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

class SceneStorage
{
public:
    // State of the named window in the application's scene file.
    explicit SceneStorage(const QString &sceneName);
    // State of the named window in the given settings file (tests use a temporary one).
    SceneStorage(const QString &sceneName, const QString &filePath);

    QString string(const QString &key, const QString &fallback) const;
    void setString(const QString &key, const QString &value);
    std::optional<QString> optionalString(const QString &key) const;
    // Stores the text, or removes the key for none.
    void setOptionalString(const QString &key, const std::optional<QString> &value);

private:
    QString qualified(const QString &key) const;

    std::unique_ptr<QSettings> m_settings;
    QString m_sceneName;
};
