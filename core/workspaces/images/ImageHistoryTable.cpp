/*
 * Sizes and fills the seven columns of an image's entry history. The constructor measures every
 * column except the salon's once, and columnWidths gives the salon column whatever room is left
 * for a given width. historyCells supplies the header or row texts in Column order, and
 * openSalonEntry passes a row's entry to the navigation state.
 */
#include "workspaces/images/ImageHistoryTable.h"

#include <QLocale>
#include <algorithm>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "workspaces/AppNavigationState.h"

namespace {

// The raw values of every case, passed as the texts a column's width must fit.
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
    // Header titles are looked up by Column, so historyCells must return them in Column order. The
    // salon slot holds 0 because its width is worked out on each call.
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
    // Seven columns have six gaps of 12, 72 in all. Example: fixed widths summing to 600 give F =
    // 672. An available width of 800 then gives a table of 892 and a salon column of 220; an
    // available width of 1000 gives a salon column of 328.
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

namespace {

// The locale's short date pattern with two digits each for the day, the month and the year, in
// the locale's order and with its separators: "dd/MM/yy" in British English, "MM/dd/yy" in
// American English, "dd.MM.yy" in German. A month named in words and quoted text stay as they are.
QString twoDigitDatePattern(const QLocale &locale)
{
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar character = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == character)
            ++run;
        // A run of quotes toggles quoting only when its length is odd, since a doubled quote
        // stands for a literal quote. The quote characters are copied unchanged.
        if (character == u'\'')
            quoted = run % 2 ? !quoted : quoted;
        // Day and month runs of one or two letters become two; longer runs such as "MMM" or "dddd"
        // name words and are kept. Any year run becomes "yy". Example: "d.M.yyyy" becomes
        // "dd.MM.yy".
        const bool numeric = (character == u'd' || character == u'M') && run <= 2;
        if (!quoted && (numeric || character == u'y'))
            result += QString(2, character);
        else
            result += pattern.mid(i, run);
        i += run;
    }
    return result;
}

} // namespace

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
                                ? QLocale().toString(salon->closingDate()->toLocalTime().date(), twoDigitDatePattern(QLocale()))
                                : dash;
    // Cells follow Column order. A missing score or closing date shows a dash, and any image type
    // other than "Pr" shows "PI".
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
    // Only the first entry with the identifier counts; if that entry has no salon, the search ends
    // with false.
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
