#pragma once

// The colour of a painted part of a progress panel, named by its role rather than as a colour so
// that the panel's model stays free of the palette: a hue of the palette (or orange) at an opacity.

enum class ProgressHue { primary, secondary, orange };

struct ProgressColorRole {
    ProgressHue hue = ProgressHue::primary;
    double opacity = 1.0;

    bool operator==(const ProgressColorRole &) const = default;
};
