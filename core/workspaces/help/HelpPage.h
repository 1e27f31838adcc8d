#pragma once

// A help or Quick Start page: its name in the bundled content and its blocks, top to bottom. The
// first block of every page is its topic header.

#include <QList>
#include <QString>

#include "workspaces/help/HelpBlock.h"

struct HelpPage {
    QString name;
    QList<HelpBlock> blocks;
};
