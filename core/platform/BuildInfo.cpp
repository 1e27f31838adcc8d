/*
 * Turns the build's stamped version strings into QVariants, invalid when the stamp is empty.
 */
#include "platform/BuildInfo.h"

#include <QString>

namespace {

QVariant stamped(const char *value)
{
    const QString text = QString::fromUtf8(value);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

namespace BuildInfo {

QVariant shortVersion()
{
    return stamped(VELORINE_VERSION);
}

QVariant buildNumber()
{
    return stamped(VELORINE_BUILD);
}

} // namespace BuildInfo
