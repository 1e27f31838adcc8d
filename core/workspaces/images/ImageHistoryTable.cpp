#include "workspaces/images/ImageHistoryTable.h"

#include <QLocale>
#include <algorithm>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "workspaces/AppNavigationState.h"

namespace {

QStringList rawValues(const auto &cases)
{
    QStringList texts;
    for (const auto value : cases)
        texts.append(rawValue(value));
    return texts;
}

} // namespace

ImageHistoryTable::ImageHistoryTable(const RecordTableTextMeasurer &measure)
{
    const QStringList titles = historyCells(true);
    m_fixed = {
        recordTableColumnWidth(titles.at(closingDate), {QStringLiteral("25/11/26")}, measure),
        0,
        countryWidth,
        recordTableColumnWidth(titles.at(entryClass), rawValues(allCases<EntryClass>()), measure),
        recordTableColumnWidth(titles.at(score), {QStringLiteral("999")}, measure),
        recordTableColumnWidth(titles.at(status), rawValues(allCases<EntryStatus>()), measure),
        recordTableColumnWidth(titles.at(type), {QStringLiteral("PI"), QStringLiteral("Pr")}, measure),
    };
    for (double width : std::as_const(m_fixed))
        m_fixedWidth += width;
    m_fixedWidth += 6 * cellSpacing;
}

double ImageHistoryTable::tableWidth(double availableWidth) const
{
    return std::max(availableWidth, m_fixedWidth + minimumSalonWidth);
}

double ImageHistoryTable::salonWidth(double availableWidth) const
{
    return std::max(tableWidth(availableWidth) - m_fixedWidth, minimumSalonWidth);
}

QList<double> ImageHistoryTable::columnWidths(double availableWidth) const
{
    QList<double> widths = m_fixed;
    widths[salon] = salonWidth(availableWidth);
    return widths;
}

QStringList ImageHistoryTable::historyCells(bool isHeader, const EntryModel *entry)
{
    if (isHeader || !entry) {
        return {QStringLiteral("Closing Date"), QStringLiteral("Salon"), QStringLiteral("Country"),
                QStringLiteral("Class"),        QStringLiteral("Score"), QStringLiteral("Status"),
                QStringLiteral("Type")};
    }
    const QString dash = QStringLiteral("—");
    const SalonModel *salon = entry->salon();
    const QString closing = salon && salon->closingDate()
                                ? QLocale().toString(salon->closingDate()->toLocalTime().date(), QStringLiteral("dd/MM/yy"))
                                : dash;
    return {
        closing,
        salon ? salon->name() : QStringLiteral("Missing salon"),
        salon ? salon->countryValue() : dash,
        entry->entryClassDisplayName(),
        entry->score() ? QString::number(*entry->score()) : dash,
        rawValue(entry->status()),
        entry->imageTypeValue() == QLatin1String("Pr") ? QStringLiteral("Pr") : QStringLiteral("PI"),
    };
}

bool ImageHistoryTable::openSalonEntry(const ImageModel &image, const QString &entryID,
                                       AppNavigationState &navigation)
{
    for (const EntryModel *entry : image.entries()) {
        if (entry->id() != entryID)
            continue;
        if (!entry->salon())
            return false;
        navigation.openSalonEntry(entry->salon()->id(), entry->id());
        return true;
    }
    return false;
}
