/*
 * Entry class and status picker rows take the value's raw text as their title, through
 * pickerOption.
 */
#include "import/PickerOption.h"

void entryClassPickerOption(QComboBox *picker, EntryClass value)
{
    pickerOption(picker, value, [](EntryClass entryClass) { return rawValue(entryClass); });
}

void entryStatusPickerOption(QComboBox *picker, EntryStatus value)
{
    pickerOption(picker, value, [](EntryStatus status) { return rawValue(status); });
}
