/*
 * Each declaration turns its Latin-1 key into a QString and forwards to the matching typed
 * UserDefaults call. Reads pass the declared default.
 */
#include "settings/DeclaredSetting.h"

#include "platform/UserDefaults.h"

QString TextSetting::read(const UserDefaults &defaults) const
{
    return defaults.string(name(), fallback());
}

void TextSetting::write(UserDefaults &defaults, const QString &value) const
{
    defaults.setString(name(), value);
}

bool BooleanSetting::read(const UserDefaults &defaults) const
{
    return defaults.boolean(name(), defaultValue);
}

void BooleanSetting::write(UserDefaults &defaults, bool value) const
{
    defaults.setBoolean(name(), value);
}

std::optional<QDateTime> DateSetting::read(const UserDefaults &defaults) const
{
    return defaults.date(name());
}

void DateSetting::write(UserDefaults &defaults, const std::optional<QDateTime> &value) const
{
    // setDate writes 0 for none, so a cleared date stays in the file as a key rather than being
    // removed.
    defaults.setDate(name(), value);
}
