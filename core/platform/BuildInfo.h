#pragma once

// The version of the running build, as the build system stamps it. Each value is a text when the
// build sets it and an invalid QVariant otherwise; every reader keeps its own default.

#include <QVariant>

namespace BuildInfo {

// The short version ("1.0").
QVariant shortVersion();
// The build number ("1").
QVariant buildNumber();

} // namespace BuildInfo
