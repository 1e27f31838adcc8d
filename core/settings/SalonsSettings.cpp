/*
 * Reads and writes the salon detail inspector width under its fixed key, falling back to the
 * declared default when the stored value is unusable.
 */
#include "settings/SalonsSettings.h"

#include <cmath>

#include "platform/UserDefaults.h"

namespace SalonsSettings {

double salonDetailInspectorWidth(const UserDefaults &defaults)
{
    const QString key = QString::fromLatin1(salonDetailInspectorWidthKey);
    if (!defaults.contains(key))
        return salonDetailInspectorWidthDefault;
    bool ok = false;
    const double width = defaults.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(width) || width <= 0)
        return salonDetailInspectorWidthDefault;
    return width;
}

void setSalonDetailInspectorWidth(UserDefaults &defaults, double width)
{
    defaults.setNumber(QString::fromLatin1(salonDetailInspectorWidthKey), width);
}

} // namespace SalonsSettings
