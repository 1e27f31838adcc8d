#pragma once

// Builds the workspace of each section of the main window. The main window builds a new one every
// time a section is shown, so a workspace keeps nothing from one showing to the next but what it
// stores elsewhere.

#include "workspaces/DraftFlagBinding.h"

class QWidget;
struct AppServices;

namespace Workspaces {

// The Salons section; the binding is its salon-draft flag.
QWidget *makeSalons(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent);
// The Images section; the binding is its image-draft flag.
QWidget *makeImages(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent);
// The Distinctions section.
QWidget *makeDistinctions(const AppServices &services, QWidget *parent);

} // namespace Workspaces
