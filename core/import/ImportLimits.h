#pragma once

// The bounds of what one import reads from an outside file, with the way their figures are
// written in messages.

#include <QLocale>
#include <QString>

namespace ImportLimits {

// The most rows one import offers: a file with more data rows than this is refused as a whole.
inline constexpr qint64 maximumRowCount = 100000;

// A CSV file larger than this (64 MiB) is refused without being read.
inline constexpr qint64 csvMaximumFileSize = 64LL * 1024 * 1024;
// The longest field of a CSV file, in characters (Unicode code points).
inline constexpr qint64 csvMaximumFieldLength = 10000;
// The most fields one record of a CSV file may have.
inline constexpr qint64 csvMaximumColumnCount = 1000;

// A figure as the messages write it, with thousands separated by commas ("100,000").
inline QString figure(qint64 number)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

} // namespace ImportLimits
