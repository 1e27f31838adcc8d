#pragma once

// The signal colours of the FIAP card and sheets: green for what is met, orange for what needs
// attention, blue for the application action.

#include <QColor>

namespace FIAPColors {

inline QColor green()
{
    return QColor(0x1E, 0x8E, 0x3E);
}

inline QColor orange()
{
    return QColor(0xC8, 0x6A, 0x00);
}

inline QColor blue()
{
    return QColor(0x0A, 0x6C, 0xD6);
}

} // namespace FIAPColors
