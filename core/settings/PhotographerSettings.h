#pragma once

// The photographer's details and formal awards, kept in the user defaults under
// "settings.photographer.". The Settings window writes them; the progress panels, the engines'
// callers and the application documents read them.

#include "settings/DeclaredSetting.h"

namespace PhotographerSettings {

// Identity and application details (free texts, stored exactly as typed).
inline constexpr TextSetting fullName{"settings.photographer.fullName", ""};
inline constexpr TextSetting surname{"settings.photographer.surname", ""};
inline constexpr TextSetting givenNames{"settings.photographer.givenNames", ""};
inline constexpr BooleanSetting includeDistinctions{"settings.photographer.includeDistinctions", true};
inline constexpr TextSetting dateOfBirth{"settings.photographer.dateOfBirth", ""};
inline constexpr TextSetting nationality{"settings.photographer.nationality", ""};
inline constexpr TextSetting federation{"settings.photographer.federation", ""};
inline constexpr TextSetting address1{"settings.photographer.address1", ""};
inline constexpr TextSetting address2{"settings.photographer.address2", ""};
inline constexpr TextSetting city{"settings.photographer.city", ""};
inline constexpr TextSetting region{"settings.photographer.region", ""};
inline constexpr TextSetting postcode{"settings.photographer.postcode", ""};
inline constexpr TextSetting country{"settings.photographer.country", ""};
inline constexpr TextSetting email{"settings.photographer.email", ""};
inline constexpr TextSetting phoneNumber{"settings.photographer.phoneNumber", ""};

// FIAP application details.
inline constexpr TextSetting fiapLifeCardNumber{"settings.photographer.fiap.lifeCardNumber", ""};
inline constexpr TextSetting fiapProfileNumber{"settings.photographer.fiap.profileNumber", ""};
// A FIAPFormSex raw value.
inline constexpr TextSetting fiapFormSex{"settings.photographer.fiap.sex", "Not specified"};
// A canonical country name, or the empty text for none.
inline constexpr TextSetting fiapApplicationCountry{"settings.photographer.fiap.applicationCountry", ""};
// A FIAPDistinction raw value.
inline constexpr TextSetting awardedFIAPDistinction{"settings.photographer.fiap.awardedDistinction",
                                                    "No Distinction"};
inline constexpr DateSetting awardedFIAPDate{"settings.photographer.fiap.awardDate"};
// A FIAPDistinction raw value; only NFIAP and AFIAP are offered.
inline constexpr TextSetting firstFIAPApplicationTarget{"settings.photographer.fiap.firstApplicationTarget",
                                                        "Novice FIAP (NFIAP)"};

// BPE formal awards.
// A BPELevel raw value.
inline constexpr TextSetting awardedBPECrownLevel{"settings.photographer.bpe.awardedCrownLevel", "No Crown"};
inline constexpr DateSetting bpe5AwardDate{"settings.photographer.bpe.bpe5AwardDate"};
inline constexpr BooleanSetting isABPEAwarded{"settings.photographer.bpe.abpeAwarded", false};
inline constexpr DateSetting abpeAwardDate{"settings.photographer.bpe.abpeAwardDate"};
inline constexpr BooleanSetting isFBPEAwarded{"settings.photographer.bpe.fbpeAwarded", false};
inline constexpr DateSetting fbpeAwardDate{"settings.photographer.bpe.fbpeAwardDate"};

// GPU membership and formal awards.
inline constexpr BooleanSetting isGPUMember{"settings.photographer.gpu.isMember", false};
inline constexpr TextSetting gpuMemberID{"settings.photographer.gpu.memberID", ""};
inline constexpr DateSetting gpuValidThrough{"settings.photographer.gpu.validThrough"};
// A GPULevel raw value.
inline constexpr TextSetting awardedGPUCrownLevel{"settings.photographer.gpu.awardedCrownLevel", "No Crown"};
inline constexpr DateSetting gpuAwardDate{"settings.photographer.gpu.awardDate"};

} // namespace PhotographerSettings
