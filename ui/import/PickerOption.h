#pragma once

// Picker rows over a vocabulary enumeration, shared by the import review windows and the entry
// editor. A row shows its title as written and carries the value's raw text as its data, so a
// picker's index maps back to the value; index -1 is "no selection", which serves pickers over
// an optional value.

#include <QComboBox>
#include <optional>

#include "models/Vocabulary.h"

// Appends one row to the picker: the title of the value, tagged with the value.
template <typename E, typename Title>
void pickerOption(QComboBox *picker, E value, Title &&title)
{
    picker->addItem(title(value), rawValue(value));
}

// A row of an entry class titled with its raw value.
void entryClassPickerOption(QComboBox *picker, EntryClass value);
// A row of an entry status titled with its raw value.
void entryStatusPickerOption(QComboBox *picker, EntryStatus value);

// The value the row at index is tagged with; none for -1 or a row without a value.
template <typename E>
std::optional<E> pickerValue(const QComboBox *picker, int index)
{
    if (index < 0 || index >= picker->count())
        return std::nullopt;
    return fromRawValue<E>(picker->itemData(index).toString());
}

// Shows the row tagged with the value, or no selection for none or a value without a row.
template <typename E>
void selectPickerValue(QComboBox *picker, std::optional<E> value)
{
    picker->setCurrentIndex(value ? picker->findData(rawValue(*value)) : -1);
}
