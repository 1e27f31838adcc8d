#pragma once

// The rules of the Distinctions window's shell: reading its two stored choices (never rewriting
// an unreadable one), the sidebar's two actions, the menu requests, the Progress workspace's
// headers and card heights. The window keeps the stored texts in its scene storage and hands them
// in; these functions change only what they are given.

#include <QString>
#include <optional>

#include "workspaces/distinctions/shared/DistinctionsSection.h"
#include "workspaces/distinctions/shell/DistinctionsWorkspace.h"

class AppNavigationState;

// The window's two stored choices as stored texts.
struct DistinctionsChoices {
    QString selectedSectionRawValue = QStringLiteral("FIAP");
    QString workspaceRawValue = QStringLiteral("Progress");

    // The stored section, FIAP for a text that names none.
    DistinctionsSection selectedSection() const;
    // League Tables only for exactly "League Tables"; Progress for any other text.
    DistinctionsWorkspace workspace() const;
};

namespace DistinctionsShell {

// The sidebar's federation row: nothing in League Tables; otherwise stores the section and makes
// it the navigation state's current federation. True when it acted.
bool selectSection(DistinctionsChoices &choices, DistinctionsSection section, AppNavigationState &navigation);

// The sidebar's workspace buttons: stores the workspace and makes it the current one.
void selectWorkspace(DistinctionsChoices &choices, DistinctionsWorkspace workspace, AppNavigationState &navigation);

// Applies the pending menu requests: a workspace request first, then a section request (which
// always shows Progress), each cleared once applied. Writes only the choices and the requests.
// True when any request was pending.
bool applyNavigationRequest(DistinctionsChoices &choices, AppNavigationState &navigation);

// The header of a Progress column: PSA, IAAP and UKICPG only (the other cards draw their own).
struct ProgressHeader {
    QString title;
    QString subtitle;
    // All three present for PSA's review button, all absent otherwise.
    std::optional<QString> actionTitle;
    std::optional<QString> actionLabel;
    std::optional<QString> actionSystemImage;
};
std::optional<ProgressHeader> progressHeader(DistinctionsSection section);

// How a Progress column lays out its card in a workspace area of the given height (a height
// that is not positive counts as 0).
enum class ProgressColumnRule {
    // The column is at least the area's height and scrolls beyond it.
    scrolling,
    // The column is exactly the area's height; the card fills what the header leaves.
    filling,
};
ProgressColumnRule progressColumnRule(DistinctionsSection section);

// The fixed card height: max(H − 44, 650) for FIAP and GPU, max(H − 130, 650) for PSA; none for
// BPE (natural height) and for IAAP and UKICPG (filling).
std::optional<int> progressCardHeight(DistinctionsSection section, int areaHeight);

// The Progress column's outer padding, gap between header and card, and widest padded width.
inline constexpr int progressPadding = 22;
inline constexpr int progressSpacing = 18;
inline constexpr int progressMaximumWidth = 1280;

} // namespace DistinctionsShell
