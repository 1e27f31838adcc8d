/*
 * Writes spreadsheet packages in the Office Open XML layout. package() turns worksheet specs into
 * sheet XML and collects strings into one shared table, deduplicated across all sheets. It then
 * builds the content-type, relationship, workbook and shared-string parts and zips them.
 * textRow(), headingRow() and pixorooSheet() build the specs from lists of texts.
 * inlineStringSheet() writes a finished sheet part directly, to be swapped in through
 * replacedParts. exportRows() gives seeded synthetic rows that either path can take.
 */
#include "PixorooWorkbookGenerator.h"

#include <QHash>
#include <QRandomGenerator>

#include "formats/XmlText.h"
#include "formats/ZipArchive.h"
#include "import/ImportSourceRow.h"

using namespace Qt::Literals::StringLiterals;

namespace PixorooWorkbookGenerator {

namespace {

// Strips characters that XML forbids, then escapes & before < and > so that the entities added
// later are not escaped again. Quotes are left as they are.
QString escaped(const QString &text)
{
    QString result = XmlText::removingForbiddenCharacters(text);
    result.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    return result;
}

// Column numbers count from 1 in bijective base 26: 1 is A, 26 is Z and 27 is AA. For 28, the
// first pass takes 27 % 26 = 1, giving B and leaving 1; the second takes 0, giving A, so the
// result is AB. Zero or less gives an empty string.
QString columnLetters(qint64 number)
{
    QString letters;
    while (number > 0) {
        --number;
        letters.prepend(QChar(u'A' + int(number % 26)));
        number /= 26;
    }
    return letters;
}

const char *relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *mainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

QByteArray xml(const QString &body)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + body.toUtf8();
}

} // namespace

// Cells carry no r reference, so each falls in the next column. An empty text still gets its own
// cell, unlike in textRow(). The part has no XML declaration, unlike the parts package() writes.
QByteArray inlineStringSheet(const QList<QStringList> &dataRows)
{
    QByteArray data = "<worksheet xmlns=\"" + QByteArray(mainNamespace) + "\"><sheetData>";
    const auto appendRow = [&data](qsizetype number, const QStringList &texts) {
        data += "<row r=\"" + QByteArray::number(number) + "\">";
        for (const QString &text : texts)
            data += "<c t=\"inlineStr\"><is><t xml:space=\"preserve\">" + escaped(text).toUtf8() +
                    "</t></is></c>";
        data += "</row>";
    };
    // Row 1 holds the headings; data row index n becomes sheet row n + 2.
    appendRow(1, pixorooRequiredHeadings());
    for (qsizetype index = 0; index < dataRows.size(); ++index)
        appendRow(index + 2, dataRows[index]);
    return data + "</sheetData></worksheet>";
}

QByteArray package(const QList<WorksheetSpec> &worksheets, const QHash<QString, QByteArray> &replacedParts)
{
    QStringList sharedItems;
    QHash<QString, qsizetype> sharedIndex;
    // Returns an item's index in the shared-string table, adding the item on first use. Items are
    // whole <si> bodies, so a plain string and a rich string of the same text are stored as
    // separate entries.
    const auto shared = [&](const QString &item) {
        const auto found = sharedIndex.constFind(item);
        if (found != sharedIndex.constEnd())
            return *found;
        sharedItems.append(item);
        sharedIndex.insert(item, sharedItems.size() - 1);
        return sharedItems.size() - 1;
    };

    QList<ZipEntryData> entries;
    QString contentTypes = QStringLiteral(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>");
    QString sheets;
    QString workbookRels = QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    QList<ZipEntryData> sheetEntries;
    // Sheet n, counting from 1, becomes xl/worksheets/sheetn.xml with sheetId n and relationship
    // rIdn. This ties the workbook, its relationships and the content types to the same file.
    for (qsizetype index = 0; index < worksheets.size(); ++index) {
        const WorksheetSpec &sheet = worksheets[index];
        QString data;
        for (const WorkbookRowSpec &row : sheet.rows) {
            data += QStringLiteral("<row r=\"%1\">").arg(row.number);
            for (const WorkbookCellSpec &cell : row.cells) {
                // Joins the spec's column, taken as written, with the row number: column C on row
                // 4 gives C4.
                const QString reference = cell.column + QString::number(row.number);
                switch (cell.kind) {
                case WorkbookCellSpec::Kind::sharedString:
                    data += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(reference).arg(shared(
                        QStringLiteral("<t xml:space=\"preserve\">%1</t>").arg(escaped(cell.text))));
                    break;
                case WorkbookCellSpec::Kind::richSharedString: {
                    QString runs;
                    // Each piece between bars becomes a bold run, so "Gold|Medal" makes two runs
                    // in one shared string.
                    for (const QString &run : cell.text.split(u'|'))
                        runs += QStringLiteral("<r><rPr><b/></rPr><t xml:space=\"preserve\">%1</t></r>").arg(escaped(run));
                    data += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(reference).arg(shared(runs));
                    break;
                }
                case WorkbookCellSpec::Kind::inlineString:
                    data += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                                .arg(reference, escaped(cell.text));
                    break;
                // Number cells, like sharedIndex cells, write the text as the <v> value without
                // parsing it.
                case WorkbookCellSpec::Kind::number:
                    data += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(reference, escaped(cell.text));
                    break;
                case WorkbookCellSpec::Kind::styledEmpty:
                    data += QStringLiteral("<c r=\"%1\" s=\"1\"/>").arg(reference);
                    break;
                case WorkbookCellSpec::Kind::sharedIndex:
                    data += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(reference, escaped(cell.text));
                    break;
                }
            }
            data += QStringLiteral("</row>");
        }
        const QString path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1);
        sheetEntries.append({path, xml(QStringLiteral("<worksheet xmlns=\"%1\"><sheetData>%2</sheetData></worksheet>")
                                           .arg(QLatin1String(mainNamespace), data))});
        sheets += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(escaped(sheet.name)).arg(index + 1);
        workbookRels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet%1.xml\"/>")
                            .arg(index + 1)
                            .arg(QLatin1String(relationships));
        contentTypes += QStringLiteral("<Override PartName=\"/%1\" "
                                       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml."
                                       "worksheet+xml\"/>")
                            .arg(path);
    }
    // The shared-string relationship has its own id, rIdStrings, which cannot clash with the
    // numbered sheet ids.
    workbookRels += QStringLiteral("<Relationship Id=\"rIdStrings\" Type=\"%1/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                                   "</Relationships>")
                        .arg(QLatin1String(relationships));
    contentTypes += QStringLiteral("</Types>");

    // count and uniqueCount are both the number of distinct items, not the number of cells that
    // use them.
    QString sst = QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%2\">")
                      .arg(QLatin1String(mainNamespace))
                      .arg(sharedItems.size());
    for (const QString &item : sharedItems)
        sst += QStringLiteral("<si>") + item + QStringLiteral("</si>");
    sst += QStringLiteral("</sst>");

    // Parts are zipped in this order: the content types first, the sheets last.
    entries.append({QStringLiteral("[Content_Types].xml"), xml(contentTypes)});
    entries.append({QStringLiteral("_rels/.rels"),
                    xml(QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                       "relationships\"><Relationship Id=\"rId1\" Type=\"%1/officeDocument\" "
                                       "Target=\"xl/workbook.xml\"/></Relationships>")
                            .arg(QLatin1String(relationships)))});
    entries.append({QStringLiteral("xl/workbook.xml"),
                    xml(QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>%3</sheets></workbook>")
                            .arg(QLatin1String(mainNamespace), QLatin1String(relationships), sheets))});
    entries.append({QStringLiteral("xl/_rels/workbook.xml.rels"), xml(workbookRels)});
    entries.append({QStringLiteral("xl/sharedStrings.xml"), xml(sst)});
    entries.append(sheetEntries);
    // Replacements apply only to paths generated here. A path in replacedParts that matches none
    // of them is ignored.
    for (ZipEntryData &entry : entries)
        entry.data = replacedParts.value(entry.path, entry.data);
    ZipError error;
    // If archiving fails, an empty byte array is returned.
    return ZipArchive::createArchiveData(entries, &error).value_or(QByteArray());
}

// Empty texts are skipped but still use up their column, so 'a', '', 'c' puts cells in A and C.
WorkbookRowSpec textRow(qint64 number, const QStringList &texts)
{
    WorkbookRowSpec row{number, {}};
    for (qsizetype index = 0; index < texts.size(); ++index) {
        if (!texts[index].isEmpty())
            row.cells.append({columnLetters(index + 1), texts[index], WorkbookCellSpec::Kind::sharedString});
    }
    return row;
}

WorkbookRowSpec headingRow(qint64 number)
{
    return textRow(number, pixorooRequiredHeadings());
}

WorksheetSpec pixorooSheet(const QString &name, const QList<QStringList> &dataRows)
{
    // Headings go on row 1, and data row index n goes on row n + 2, matching inlineStringSheet().
    WorksheetSpec sheet{name, {headingRow(1)}};
    for (qsizetype index = 0; index < dataRows.size(); ++index)
        sheet.rows.append(textRow(index + 2, dataRows[index]));
    return sheet;
}

QList<QStringList> exportRows(const PixorooExportOptions &options)
{
    static const QStringList sections = {u"Open Colour"_s, u"Monochrome"_s, u"Nature"_s, u"Landscape"_s,
                                         u"Portrait"_s,    u"Street"_s,     u"Creative"_s, u"16"_s};
    static const QStringList awards = {u"FIAP Gold Medal"_s, u"Salon Diploma"_s, u"FIAP Ribbon"_s,
                                       u"IAAP Silver Medal"_s, u"Judge's Choice"_s};
    QRandomGenerator random(options.seed);
    QList<QStringList> rows;
    rows.reserve(options.rows);
    for (qint64 index = 0; index < options.rows; ++index) {
        const qint64 salon = 1 + random.bounded(qint64(options.salons));
        const qint64 image = 1 + random.bounded(qint64(options.images));
        // One roll decides both columns. Below 35 gives NO and 35 or more gives YES. A roll of 92
        // or more also draws an award, so awards only go with YES rows, 8 in 100.
        const int roll = int(random.bounded(100));
        QString accepted = roll < 35 ? u"NO"_s : u"YES"_s;
        QString award = roll >= 92 ? awards[random.bounded(int(awards.size()))] : QString();
        // Each row has nine columns, the last three empty. The reference and the salon name share
        // the same number.
        rows.append({QStringLiteral("2025/%1").arg(salon), QStringLiteral("Salon %1").arg(salon),
                     sections[random.bounded(int(sections.size()))], QStringLiteral("Image %1").arg(image), accepted,
                     award, QString(), QString(), QString()});
    }
    return rows;
}

} // namespace PixorooWorkbookGenerator
