#pragma once

// The bundled pages of the Help and Quick Start windows, read on demand from the application's
// resources (":/help/pages/<case>.json" and ":/help/quick-start/<case>.json").

#include <optional>

#include "workspaces/help/HelpPage.h"
#include "workspaces/help/HelpPageError.h"
#include "workspaces/help/HelpTopic.h"
#include "workspaces/help/QuickStartTopic.h"

namespace HelpPages {

// The Help window's page of a topic; none, with the error set, when its content is faulty.
std::optional<HelpPage> helpPage(HelpTopic topic, HelpPageError *error);
// The Quick Start window's page of a topic; none, with the error set, when its content is faulty.
std::optional<HelpPage> quickStartPage(QuickStartTopic topic, HelpPageError *error);
// The page bundled at a resource path.
std::optional<HelpPage> bundledPage(const QString &resourcePath, HelpPageError *error);

} // namespace HelpPages
