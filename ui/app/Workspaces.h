#pragma once

// Builds the workspace of each section of the main window, when the section is first shown (the
// main window keeps it while another section shows).

#include "workspaces/DraftFlagBinding.h"

class DistinctionsSummaryAhead;
class QWidget;
struct AppServices;

namespace Workspaces {

// The Salons section; the binding is its salon-draft flag.
QWidget *makeSalons(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent);
// The Images section; the binding is its image-draft flag.
QWidget *makeImages(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent);
// The Distinctions section; `ahead` holds the summary made before it was first shown, if any.
QWidget *makeDistinctions(const AppServices &services, DistinctionsSummaryAhead *ahead, QWidget *parent);

} // namespace Workspaces
