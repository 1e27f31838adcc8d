#pragma once

// Reads a page of the bundled help content and checks it as it reads. A page is a JSON object
//   {"blocks": [{"kind": "topicHeader", "symbol": "...", "title": "...", "subtitle": "..."}, ...]}
// whose blocks carry exactly the fields of their kind (see HelpBlock.h). Panels hold their rows
// under "rows"; a contact row names its address with "contact": "supportEmail" or "website", which
// give the About window's support address and website. The first block must be a topic header.

#include <QByteArray>
#include <QString>
#include <optional>

#include "workspaces/help/HelpPage.h"
#include "workspaces/help/HelpPageError.h"

namespace HelpPageReader {

// The page read from the JSON text; none, with the error set, for a fault of any kind.
std::optional<HelpPage> read(const QString &name, const QByteArray &json, HelpPageError *error);

} // namespace HelpPageReader
