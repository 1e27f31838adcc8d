#pragma once

// The Distinctions section's per-window view state, kept in the main window's scene storage under
// "distinctions.": the federation and workspace shown, the league table's filter and selection,
// and the selected image of every records list. Declared once here; the windows read and write
// them through these declarations.

#include <QString>

// A stored text with its default.
struct SceneTextKey {
    const char *key;
    const char *defaultValue;

    QString name() const { return QString::fromLatin1(key); }
    QString fallback() const { return QString::fromUtf8(defaultValue); }
};

// An optional stored text: absent until first written, removed for none.
struct SceneOptionalKey {
    const char *key;

    QString name() const { return QString::fromLatin1(key); }
};

namespace DistinctionsSettings {

inline constexpr SceneTextKey selectedSection{"distinctions.selectedSection", "FIAP"};
inline constexpr SceneTextKey workspace{"distinctions.workspace", "Progress"};
inline constexpr SceneTextKey leaguePatronageFilter{"distinctions.league.patronageFilter", "All"};
inline constexpr SceneOptionalKey leagueSelectedImageID{"distinctions.league.selectedImageID"};
inline constexpr SceneOptionalKey fiapSelectedEligibleImageID{"distinctions.fiap.selectedEligibleImageID"};
inline constexpr SceneOptionalKey fiapSelectedExcludedImageID{"distinctions.fiap.selectedExcludedImageID"};
inline constexpr SceneOptionalKey psaSelectedImageID{"distinctions.psa.selectedImageID"};
inline constexpr SceneOptionalKey iaapSelectedImageID{"distinctions.iaap.selectedImageID"};
inline constexpr SceneOptionalKey gpuSelectedImageID{"distinctions.gpu.selectedImageID"};
inline constexpr SceneOptionalKey bpeSelectedImageID{"distinctions.bpe.selectedImageID"};
inline constexpr SceneOptionalKey ukicpgSelectedImageID{"distinctions.ukicpg.selectedImageID"};

} // namespace DistinctionsSettings
