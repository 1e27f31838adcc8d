#include "platform/SceneStorage.h"

#include <QCoreApplication>

SceneStorage::SceneStorage(const QString &sceneName)
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QCoreApplication::applicationName(), QStringLiteral("Scenes"))),
      m_sceneName(sceneName)
{
}

SceneStorage::SceneStorage(const QString &sceneName, const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)), m_sceneName(sceneName)
{
}

QString SceneStorage::qualified(const QString &key) const
{
    // Keys hold dots ("distinctions.league.patronageFilter"); the scene name is the group.
    return m_sceneName + u'/' + key;
}

QString SceneStorage::string(const QString &key, const QString &fallback) const
{
    const QVariant value = m_settings->value(qualified(key));
    return value.isValid() ? value.toString() : fallback;
}

void SceneStorage::setString(const QString &key, const QString &value)
{
    setOptionalString(key, value);
}

std::optional<QString> SceneStorage::optionalString(const QString &key) const
{
    const QVariant value = m_settings->value(qualified(key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SceneStorage::setOptionalString(const QString &key, const std::optional<QString> &value)
{
    // A window stores its choices each time it shows them: the file is rewritten only when a
    // value actually changes.
    if (optionalString(key) == value)
        return;
    if (value)
        m_settings->setValue(qualified(key), *value);
    else
        m_settings->remove(qualified(key));
    m_settings->sync();
}
