#pragma once

// The choices of the pickers that the Photographer settings show over stored texts. Each choice
// carries the exact text it stores (its tag); a stored text that equals no tag selects nothing and
// is left as it is.

#include <QList>
#include <QString>

struct SettingsPickerOption {
    QString title;
    QString tag;

    bool operator==(const SettingsPickerOption &) const = default;
};

namespace SettingsPickerOptions {

// "Not specified", "Male", "Female", each shown and stored by its raw value.
const QList<SettingsPickerOption> &fiapFormSex();
// "Not specified" storing the empty text, then every canonical country.
const QList<SettingsPickerOption> &fiapApplicationCountry();
// The sixteen FIAP distinctions, stored by their full titles and shown by their short codes, the
// first shown as "None".
const QList<SettingsPickerOption> &awardedFIAPDistinction();
// "NFIAP" and "AFIAP", stored by their full titles.
const QList<SettingsPickerOption> &firstFIAPApplicationTarget();
// The BPE crowns, each shown and stored by its raw value ("No Crown" included).
const QList<SettingsPickerOption> &bpeCrownLevel();
// The GPU crowns, each shown and stored by its raw value, except that "No Crown" shows as "None".
const QList<SettingsPickerOption> &gpuCrownLevel();

// The index of the choice whose tag equals the stored text exactly, or -1 for none.
qsizetype selectedIndex(const QList<SettingsPickerOption> &options, const QString &stored);

} // namespace SettingsPickerOptions
