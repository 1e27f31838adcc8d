#pragma once

// The fixed vocabulary of the records, stored as raw texts.

#include <QList>
#include <QString>
#include <optional>

#include "models/RawValueEnum.h"

// The result of an entry; the raw value is also the text shown.
enum class EntryStatus {
    pending,
    iaapGoldMedal,
    fiapGoldMedal,
    iaapSilverMedal,
    fiapSilverMedal,
    iaapBronzeMedal,
    fiapBronzeMedal,
    trophy,
    iaapRibbon,
    fiapRibbon,
    honourableMention,
    certificate,
    diploma,
    acceptance,
    rejected,
};

// The class of the salon section an image was entered in.
enum class EntryClass {
    openColour,
    openMono,
    nature,
    portrait,
    scapes,
    photojournalism,
    creative,
    people,
    architecture,
    street,
    other,
};

// The PSA division of an entry.
enum class PSADivision { pid, nd, pjd, ptd, ppd, threeDD };

// The PSA star path an entry counts towards; the raw value is a short stored code.
enum class PSAStarPath {
    notApplicable,
    pidColour,
    pidMonochrome,
    nature,
    photojournalism,
    photoTravelDocumentary,
    photoTravelWorldInFocus,
    printColour,
    printMonochrome,
    threeD,
};

// Whether an entry was shown as a projected image or as a print.
enum class ImageType { projectedImage, print };

// The scope of a salon.
enum class IAAPEventType { international, national, interclub, club };

QString rawValue(EntryStatus value);
QString rawValue(EntryClass value);
QString rawValue(PSADivision value);
QString rawValue(PSAStarPath value);
QString rawValue(ImageType value);
QString rawValue(IAAPEventType value);

template <> const QList<EntryStatus> &allCases<EntryStatus>();
template <> const QList<EntryClass> &allCases<EntryClass>();
template <> const QList<PSADivision> &allCases<PSADivision>();
template <> const QList<PSAStarPath> &allCases<PSAStarPath>();
template <> const QList<ImageType> &allCases<ImageType>();
template <> const QList<IAAPEventType> &allCases<IAAPEventType>();

// The order in which results are offered for choice: all fifteen, "Diploma" last.
const QList<EntryStatus> &resultPickerOrder();

// The text shown for a star path.
QString displayName(PSAStarPath path);

// The nine real star paths: every case but notApplicable, in declaration order.
const QList<PSAStarPath> &applicablePaths();

// The division a star path belongs to; none for notApplicable.
std::optional<PSADivision> division(PSAStarPath path);
