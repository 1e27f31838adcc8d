/*
 * Builds the fixed choice lists for the Photographer settings pickers and finds the choice
 * matching a stored text. Each list is made on its function's first call and kept in a
 * function-local static. Most lists come from an enum's cases through rawValueOptions, with title
 * and tag equal. The FIAP lists show short codes over stored raw values, and the country and GPU
 * lists adjust their first choice.
 */
#include "settings/SettingsPickerOptions.h"

#include "documents/FIAPDossierSupport.h"
#include "engines/BPEEngine.h"
#include "engines/FIAPDistinction.h"
#include "engines/GPUEngine.h"
#include "models/Country.h"

namespace SettingsPickerOptions {

namespace {

// Pairs every case of E, in allCases order, with its raw value as both title and tag.
template <typename E> QList<SettingsPickerOption> rawValueOptions()
{
    QList<SettingsPickerOption> options;
    for (E value : allCases<E>())
        options.append({rawValue(value), rawValue(value)});
    return options;
}

} // namespace

const QList<SettingsPickerOption> &fiapFormSex()
{
    static const QList<SettingsPickerOption> options = rawValueOptions<FIAPFormSex>();
    return options;
}

const QList<SettingsPickerOption> &fiapApplicationCountry()
{
    static const QList<SettingsPickerOption> options = [] {
        // Its empty tag makes a stored empty text select this choice.
        QList<SettingsPickerOption> list{{QStringLiteral("Not specified"), QString()}};
        for (const Country &country : Country::allCases())
            list.append({country.rawValue(), country.rawValue()});
        return list;
    }();
    return options;
}

const QList<SettingsPickerOption> &awardedFIAPDistinction()
{
    static const QList<SettingsPickerOption> options = [] {
        QList<SettingsPickerOption> list;
        for (FIAPDistinction distinction : allCases<FIAPDistinction>()) {
            const QString title =
                distinction == FIAPDistinction::none ? QStringLiteral("None") : shortCode(distinction);
            list.append({title, rawValue(distinction)});
        }
        return list;
    }();
    return options;
}

const QList<SettingsPickerOption> &firstFIAPApplicationTarget()
{
    static const QList<SettingsPickerOption> options = {
        {shortCode(FIAPDistinction::nfiap), rawValue(FIAPDistinction::nfiap)},
        {shortCode(FIAPDistinction::afiap), rawValue(FIAPDistinction::afiap)},
    };
    return options;
}

const QList<SettingsPickerOption> &bpeCrownLevel()
{
    static const QList<SettingsPickerOption> options = rawValueOptions<BPELevel>();
    return options;
}

const QList<SettingsPickerOption> &gpuCrownLevel()
{
    static const QList<SettingsPickerOption> options = [] {
        QList<SettingsPickerOption> list = rawValueOptions<GPULevel>();
        // Only the title changes: the first case keeps its raw value as the tag, so what it stores
        // is unchanged.
        list.first().title = QStringLiteral("None");
        return list;
    }();
    return options;
}

// A linear scan for an exact, case-sensitive match. With duplicate tags the earlier index wins,
// and unmatched text gives -1 rather than any default.
qsizetype selectedIndex(const QList<SettingsPickerOption> &options, const QString &stored)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options.at(i).tag == stored)
            return i;
    }
    return -1;
}

} // namespace SettingsPickerOptions
