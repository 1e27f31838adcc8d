#pragma once

// The enabling rules, check marks and small operations of the application's menu commands. Every
// rule reads only the navigation state; a disabled item stays visible.

#include <QString>
#include <optional>

#include "workspaces/AppNavigationState.h"

namespace VelorineCommandRules {

// "New Image…", "New Salon…", both import items, the Distinctions workspace items and "Start New
// Database…": enabled unless a salon or image draft is open.
bool canStartNewItem(const AppNavigationState &navigation);
// "Create from Existing Salon…" and "Delete Salon…": the Salons section is shown with a salon
// selected and no draft open.
bool canActOnSelectedSalon(const AppNavigationState &navigation);
// "Rename Master Image…" and "Delete Image…": the Images section is shown with an image selected
// and no draft open.
bool canActOnSelectedImage(const AppNavigationState &navigation);
// The View menu's section items: the section is not locked.
bool canSelectSection(const AppNavigationState &navigation);
// A View menu item carries a check mark while its section is shown.
bool isSectionChecked(const AppNavigationState &navigation, AppSection section);
// A federation item: no draft open, and not while League Tables is shown in the Distinctions
// section.
bool canOpenDistinction(const AppNavigationState &navigation);
// A federation item carries a check mark while its federation's Progress workspace is shown.
bool isDistinctionChecked(const AppNavigationState &navigation, AppDistinctionSection section);
// "Progress" and "League Tables" carry a check mark while that workspace is shown.
bool isDistinctionsWorkspaceChecked(const AppNavigationState &navigation, AppDistinctionsWorkspace workspace);

// The View menu's action: selects the section at once unless the state is locked, once the section
// left has settled its edits (AppNavigationState::selectSection). Posts no command.
void selectSection(AppNavigationState &navigation, AppSection section);

// Ends the "Start New Database…" sequence from what the backup service returned: with a safety
// backup location the reset is ended; without one, a reset that had begun only has its flag
// lowered (the cleared state stays); a sequence cancelled before the reset touches nothing.
void finishNewDatabase(AppNavigationState &navigation, const std::optional<QString> &safetyBackupLocation,
                       bool resetStarted);

} // namespace VelorineCommandRules
