#pragma once

// Why a Pixoroo/FIAP workbook could not be read for import.

#include <QString>

enum class FIAPPixorooImportError {
    // The file is not a readable .xlsx package.
    unreadableWorkbook,
    // The package has no workbook, or no worksheet holds a row with the nine headings.
    pixorooHeadingsNotFound,
    // The worksheet read has more data rows than one import takes (ImportLimits::maximumRowCount).
    tooManyRows,
    // The kept rows' own texts hold more characters than one import takes
    // (ImportLimits::maximumKeptCharacters).
    tooMuchText,
};

// The sentence shown to the user.
QString errorDescription(FIAPPixorooImportError error);
