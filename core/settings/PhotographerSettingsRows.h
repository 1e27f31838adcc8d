#pragma once

// Which rows of the Photographer settings show, and which can be edited, for the values stored
// now. Hiding or disabling a row never changes what it stores.

#include <QString>

class UserDefaults;

struct PhotographerSettingsRows {
    // No FIAP distinction recorded (or a stored text that names none): the first application
    // target row and the newcomer footer show; otherwise the award date row does.
    bool showsFirstFIAPApplicationTarget = true;
    bool showsFIAPAwardDate = false;
    bool showsFIAPClearAwardDate = false;
    QString fiapFooter;

    // Only the stored crown "BPE5*" shows the BPE5 date and the ABPE toggle; the ABPE date and
    // the FBPE toggle follow the ABPE toggle, the FBPE date the FBPE toggle.
    bool showsBPE5Rows = false;
    bool showsABPERows = false;
    bool showsFBPEAwardDate = false;

    // Member ID and valid-through can be edited only by a member.
    bool enablesGPUMembershipRows = false;
    // The crown award date shows for the five crowns only.
    bool showsGPUAwardDate = false;
    bool showsGPUClearAwardDate = false;

    static PhotographerSettingsRows forStoredValues(const UserDefaults &defaults);

    bool operator==(const PhotographerSettingsRows &) const = default;
};
