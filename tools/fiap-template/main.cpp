// Writes Velorine's stand-in for the official FIAP Category A workbook: a workbook with the same
// structure as the official one ("Page A", two declaration sheets and "Page C" as sheet1.xml to
// sheet4.xml, a styles part, calculation properties, and every cell that the dossier generator
// fills in already present). The official workbook can replace the resource with no code change.
//
// usage: velorine-fiap-template OUTPUT.xlsx

#include <QGuiApplication>
#include <QMap>
#include <QTextStream>
#include <pugixml.hpp>
#include <sstream>

#include "formats/WorkbookPackageWriter.h"
#include "platform/AtomicFile.h"
#include "formats/ZipArchive.h"

namespace {

using Style = XLSXCellStyle;

// The cell format that the template's styles part adds after the workbook writer's own: a field
// that shows its serial day number as a date, "dd/mm/yyyy".
const auto dateField = static_cast<XLSXCellStyle>(int(Style::wrapped) + 1);
// The id names the custom number format both in the numFmts element and in the copied cell format
// that styles() adds, so the two places must stay equal.
const char *const dateFormatID = "164";
const char *const dateFormatCode = "dd/mm/yyyy";

// One worksheet under construction: cells by row and column, merged ranges and column widths.
class Sheet
{
public:
    // Every cell goes through put(), so a second call for the same reference replaces the first
    // cell; the last call for a reference wins.
    void label(const QString &reference, const QString &text, Style style = Style::label)
    {
        put(reference, textCell(text, style));
    }
    // An empty cell for the dossier to fill in.
    void field(const QString &reference, Style style = Style::field) { put(reference, blankCell(style)); }
    // A formula cell takes the field style, so a computed value looks like the fields around it.
    void formula(const QString &reference, const QString &formula) { put(reference, formulaCell(formula, Style::field)); }
    // Ranges are kept as written and used twice: for row heights in part() and in the written
    // worksheet.
    void merge(const QString &range) { m_merges.append(range); }
    // Replaces any earlier widths; part() both measures wrapped labels against them and writes
    // them as the column widths.
    void widths(const QList<double> &widths) { m_widths = widths; }

    // The worksheet, each row tall enough for its wrapped labels. A sheet with frozen rows is a
    // list printed over as many pages as it needs; any other sheet is a form of one page.
    QByteArray part(std::optional<int> frozenRows = std::nullopt) const
    {
        // QMap keeps rows in ascending order, so the worksheet's rows come out sorted whatever
        // order the cells were added in.
        QList<XLSXRow> rows;
        for (auto row = m_cells.cbegin(); row != m_cells.cend(); ++row) {
            XLSXRow written;
            written.index = row.key();
            // Every stored row holds at least one cell, because put() always inserts one, so
            // lastKey() is never called on an empty map.
            const int lastColumn = row.value().lastKey();
            // Gaps become omitted cells. For example, cells at A5 and C5 give row 5 three entries,
            // with column 2 omitted.
            for (int column = 1; column <= lastColumn; ++column)
                written.cells.append(row.value().value(column, omittedCell()));
            rows.append(written);
        }
        // Every text is measured in the normal style's font, whatever style its cell has.
        const CellTextMeasure measure(GPUCrownWorkbookGenerator::cellFont(Style::normal));
        // This must run after every cell and merge is in place, because heights come from the
        // texts, widths and merged spans measured here.
        rows = GPUCrownWorkbookGenerator::rowsHoldingTheirTexts(rows, m_widths, m_merges, measure);
        // Frozen rows select one page wide over many pages; without them the sheet is fitted to a
        // single page.
        return GPUCrownWorkbookGenerator::worksheetXML(rows, m_widths, frozenRows, m_merges,
                                                       frozenRows
                                                           ? GPUCrownWorkbookGenerator::PageFit::onePageWide
                                                           : GPUCrownWorkbookGenerator::PageFit::onePage)
            .toUtf8();
    }

private:
    // Reads leading letters as a base-26 column number from 1 and the rest as the row. For
    // example, "AB12" gives column 1×26+2 = 28 and row 12. Column letters are expected in upper
    // case.
    void put(const QString &reference, const XLSXCell &cell)
    {
        qsizetype i = 0;
        int column = 0;
        while (i < reference.size() && reference.at(i).isLetter())
            column = column * 26 + (reference.at(i++).unicode() - u'A' + 1);
        m_cells[reference.mid(i).toInt()].insert(column, cell);
    }

    // Row number → column number → cell, with both levels sorted by key.
    QMap<int, QMap<int, XLSXCell>> m_cells;
    QStringList m_merges;
    QList<double> m_widths;
};

// Each field is an empty cell at a fixed address, so moving one moves where its value lands.
QByteArray pageA()
{
    Sheet sheet;
    // Six widths for columns A to F, the span the title and section merges cover.
    sheet.widths({24, 18, 18, 16, 22, 20});
    sheet.label(QStringLiteral("A1"), QStringLiteral("FIAP DISTINCTIONS - CATEGORY A"), Style::title);
    sheet.merge(QStringLiteral("A1:F1"));
    sheet.label(QStringLiteral("A3"), QStringLiteral("Application form - Page A: the applicant and the submitted works"),
                Style::normal);
    sheet.merge(QStringLiteral("A3:F3"));
    sheet.label(QStringLiteral("A5"), QStringLiteral("Please complete every field. Results are listed on Page C."),
                Style::normal);
    sheet.merge(QStringLiteral("A5:F5"));

    sheet.label(QStringLiteral("A8"), QStringLiteral("Distinction applied for"));
    sheet.field(QStringLiteral("B8"));
    sheet.label(QStringLiteral("C8"), QStringLiteral("Year"));
    sheet.field(QStringLiteral("D8"));
    sheet.label(QStringLiteral("E8"), QStringLiteral("Country"));
    sheet.field(QStringLiteral("F8"));
    sheet.label(QStringLiteral("A10"), QStringLiteral("Federation"));
    sheet.field(QStringLiteral("B10"));
    sheet.merge(QStringLiteral("B10:D10"));
    sheet.label(QStringLiteral("E10"), QStringLiteral("Date of application"));
    // Only this field gets the date format, so a serial day number shows as dd/mm/yyyy. The date
    // of birth at F25 is a plain field whose label gives the format.
    sheet.field(QStringLiteral("F10"), dateField);
    sheet.label(QStringLiteral("D12"), QStringLiteral("UN country code"));
    sheet.field(QStringLiteral("E12"));

    sheet.label(QStringLiteral("A18"), QStringLiteral("THE APPLICANT"), Style::sectionHeading);
    sheet.merge(QStringLiteral("A18:F18"));
    sheet.label(QStringLiteral("A20"), QStringLiteral("Name"));
    // Joins the given names in E23 and the surname in B23 with a space; TRIM drops the space when
    // either is empty. For example, "Ann" and "Lee" give "Ann Lee", and "" with "Lee" gives "Lee".
    // Both declaration sheets and Page C show this cell.
    sheet.formula(QStringLiteral("B20"), QStringLiteral("TRIM(E23&\" \"&B23)"));
    sheet.merge(QStringLiteral("B20:D20"));
    sheet.label(QStringLiteral("E20"), QStringLiteral("Male"));
    sheet.field(QStringLiteral("F20"), Style::fieldCentered);
    sheet.label(QStringLiteral("E21"), QStringLiteral("Female"));
    sheet.field(QStringLiteral("F21"), Style::fieldCentered);
    sheet.label(QStringLiteral("A23"), QStringLiteral("Surname"));
    sheet.field(QStringLiteral("B23"));
    sheet.merge(QStringLiteral("B23:C23"));
    sheet.label(QStringLiteral("D23"), QStringLiteral("Given name(s)"));
    sheet.field(QStringLiteral("E23"));
    sheet.merge(QStringLiteral("E23:F23"));
    sheet.label(QStringLiteral("A25"), QStringLiteral("Nationality"));
    sheet.field(QStringLiteral("B25"));
    sheet.merge(QStringLiteral("B25:C25"));
    sheet.label(QStringLiteral("E25"), QStringLiteral("Date of birth (dd/mm/yyyy)"));
    sheet.field(QStringLiteral("F25"));
    sheet.label(QStringLiteral("A27"), QStringLiteral("Address"));
    sheet.field(QStringLiteral("B27"));
    sheet.merge(QStringLiteral("B27:F27"));
    sheet.label(QStringLiteral("A28"), QStringLiteral("Postcode and town"));
    sheet.field(QStringLiteral("B28"));
    sheet.merge(QStringLiteral("B28:F28"));
    sheet.label(QStringLiteral("A29"), QStringLiteral("Email"));
    sheet.field(QStringLiteral("B29"));
    sheet.merge(QStringLiteral("B29:F29"));
    // Row 31 holds the two captions and row 32 the two fields under them.
    sheet.label(QStringLiteral("A31"), QStringLiteral("FIAP Life Card number"));
    sheet.label(QStringLiteral("D31"), QStringLiteral("FIAP Personal Profile / FP number"));
    sheet.merge(QStringLiteral("D31:F31"));
    sheet.field(QStringLiteral("A32"));
    sheet.field(QStringLiteral("D32"));

    sheet.label(QStringLiteral("A35"), QStringLiteral("THE FIVE SUBMITTED WORKS"), Style::sectionHeading);
    sheet.merge(QStringLiteral("A35:F35"));
    sheet.label(QStringLiteral("A36"), QStringLiteral("Title"), Style::heading);
    sheet.label(QStringLiteral("C36"), QStringLiteral("Award"), Style::heading);
    sheet.label(QStringLiteral("E36"), QStringLiteral("FIAP patronage"), Style::heading);
    sheet.label(QStringLiteral("F36"), QStringLiteral("Country"), Style::heading);
    // Five work rows, 37 to 41. Title and award each span two merged columns; patronage and
    // country take one column each.
    for (int row = 37; row <= 41; ++row) {
        for (const char *column : {"A", "C", "E", "F"})
            sheet.field(QString::fromLatin1(column) + QString::number(row));
        sheet.merge(QStringLiteral("A%1:B%1").arg(row));
        sheet.merge(QStringLiteral("C%1:D%1").arg(row));
    }
    // No frozen rows, so Page A is printed as a one-page form.
    return sheet.part();
}

// Builds both declaration sheets; only the heading and the statement differ between them.
QByteArray declarationSheet(const QString &heading, const QString &statement)
{
    Sheet sheet;
    sheet.widths({16, 16, 44});
    sheet.label(QStringLiteral("A1"), heading, Style::title);
    sheet.merge(QStringLiteral("A1:D1"));
    sheet.label(QStringLiteral("A3"), statement, Style::normal);
    sheet.merge(QStringLiteral("A3:D3"));
    sheet.label(QStringLiteral("A7"), QStringLiteral("Applicant"));
    // The sheet name is quoted because it contains a space.
    sheet.formula(QStringLiteral("C7"), QStringLiteral("'Page A'!B20"));
    sheet.label(QStringLiteral("A9"), QStringLiteral("Signature"));
    sheet.field(QStringLiteral("C9"));
    sheet.label(QStringLiteral("A11"), QStringLiteral("Date"));
    sheet.field(QStringLiteral("C11"));
    return sheet.part();
}

QByteArray pageC()
{
    Sheet sheet;
    // Column A is a narrow margin; the content starts in column B.
    sheet.widths({4, 11, 32, 32, 18, 14, 20});
    sheet.label(QStringLiteral("B1"), QStringLiteral("FIAP DISTINCTIONS - CATEGORY A"), Style::title);
    sheet.merge(QStringLiteral("B1:G1"));
    sheet.label(QStringLiteral("B3"), QStringLiteral("Page C: the salon results of the submitted and further works"),
                Style::normal);
    sheet.merge(QStringLiteral("B3:G3"));
    sheet.label(QStringLiteral("B5"),
                QStringLiteral("One row per acceptance or award; the results of one work share its number."),
                Style::normal);
    sheet.merge(QStringLiteral("B5:G5"));
    sheet.label(QStringLiteral("B7"), QStringLiteral("Applicant"));
    sheet.formula(QStringLiteral("C7"), QStringLiteral("'Page A'!B20"));
    sheet.label(QStringLiteral("B12"), QStringLiteral("No."), Style::heading);
    sheet.label(QStringLiteral("C12"), QStringLiteral("Title of the work"), Style::heading);
    sheet.label(QStringLiteral("D12"), QStringLiteral("Salon"), Style::heading);
    sheet.label(QStringLiteral("E12"), QStringLiteral("Country"), Style::heading);
    sheet.label(QStringLiteral("F12"), QStringLiteral("FIAP patronage"), Style::heading);
    sheet.label(QStringLiteral("G12"), QStringLiteral("Award"), Style::heading);
    // Prefills 1512 − 13 + 1 = 1500 result rows, each numbered cell centred.
    for (int row = 13; row <= 1512; ++row) {
        sheet.field(QStringLiteral("B%1").arg(row), Style::fieldCentered);
        for (const char *column : {"C", "D", "E", "F", "G"})
            sheet.field(QString::fromLatin1(column) + QString::number(row));
    }
    // Freezing 12 rows keeps the headings in row 12 in view. workbook() also repeats row 12 at the
    // top of each printed page.
    return sheet.part(12);
}

// The workbook writer's styles with the date field format added.
QByteArray styles()
{
    // The writer's own styles, whose cell formats sit in the order of the XLSXCellStyle values.
    const QByteArray base = GPUCrownWorkbookGenerator::stylesXML();
    pugi::xml_document document;
    // If the base styles don't parse, an empty part is returned and written into the package as it
    // is. parse_declaration keeps the XML declaration for the save.
    if (!document.load_buffer(base.constData(), size_t(base.size()), pugi::parse_default | pugi::parse_declaration))
        return {};
    pugi::xml_node styleSheet = document.child("styleSheet");
    // SpreadsheetML requires numFmts to come first in styleSheet, so it is prepended rather than
    // appended.
    pugi::xml_node formats = styleSheet.prepend_child("numFmts");
    formats.append_attribute("count") = "1";
    pugi::xml_node format = formats.append_child("numFmt");
    format.append_attribute("numFmtId") = dateFormatID;
    format.append_attribute("formatCode") = dateFormatCode;

    pugi::xml_node cellFormats = styleSheet.child("cellXfs");
    // Walks to the xf at position Style::field. This works because a style's value is its index in
    // cellXfs.
    pugi::xml_node fieldFormat = cellFormats.child("xf");
    for (int i = 0; i < int(Style::field); ++i)
        fieldFormat = fieldFormat.next_sibling("xf");
    // The copy lands after the last base format, at the index dateField names. That holds while
    // Style::wrapped is the base's last format.
    pugi::xml_node date = cellFormats.append_copy(fieldFormat);
    date.attribute("numFmtId").set_value(dateFormatID);
    // The new attribute is placed next to the copied flags instead of at the end of the element.
    date.insert_attribute_before("applyNumberFormat", date.attribute("applyBorder")) = "1";
    // The count must cover the added format. For example, if wrapped is index 5, dateField is 6
    // and the count becomes 7.
    cellFormats.attribute("count").set_value(int(dateField) + 1);

    std::ostringstream written;
    document.save(written, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(written.str());
}

const char *worksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// Every part in the package needs a content type. Parts ending in .rels and .xml fall back to the
// defaults, and the main parts get overrides.
QByteArray contentTypes()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/xl/workbook.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    // Four sheets, the same count as the sheet parts written in main() and the ids in
    // workbookRelationships().
    for (int sheet = 1; sheet <= 4; ++sheet) {
        xml += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(sheet) + ".xml\" ContentType=\""
               + worksheetType + "\"/>";
    }
    xml += "<Override PartName=\"/xl/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" "
           "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>";
    return xml;
}

// The package root points to the workbook and to the core properties part.
QByteArray packageRelationships()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"xl/workbook.xml\"/>"
           "<Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
           "Target=\"docProps/core.xml\"/></Relationships>";
}

// Sheets bind to their parts through rId1 to rId4 in workbookRelationships(). activeTab 0 opens
// the workbook on Page A.
QByteArray workbook()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>"
           "<sheet name=\"Page A\" sheetId=\"1\" r:id=\"rId1\"/>"
           "<sheet name=\"Page B\" sheetId=\"2\" r:id=\"rId2\"/>"
           "<sheet name=\"Page B2\" sheetId=\"3\" r:id=\"rId3\"/>"
           "<sheet name=\"Page C\" sheetId=\"4\" r:id=\"rId4\"/>"
           "</sheets><definedNames>"
           // Page C prints its column headings at the top of every page.
           "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"3\">'Page C'!$12:$12</definedName>"
           "</definedNames><calcPr calcId=\"152511\"/></workbook>";
}

// The sheets take rId1 to rId4 in sheet order, and styles takes the next id, rId5.
QByteArray workbookRelationships()
{
    const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int sheet = 1; sheet <= 4; ++sheet) {
        xml += "<Relationship Id=\"rId" + QByteArray::number(sheet) + "\" Type=\"" + type
               + "worksheet\" Target=\"worksheets/sheet" + QByteArray::number(sheet) + ".xml\"/>";
    }
    xml += "<Relationship Id=\"rId5\" Type=\"" + type + "styles\" Target=\"styles.xml\"/></Relationships>";
    return xml;
}

} // namespace

int main(int argc, char *argv[])
{
    // Labels are measured in their fonts, which needs the GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before any cell text is measured; every part below is built after
    // it.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // A wrong argument count exits with 2; a failure to build or write the archive exits with 1.
    if (argc != 2) {
        err << "usage: velorine-fiap-template OUTPUT.xlsx\n";
        return 2;
    }
    // The entries are built inside this list, so each generator runs once, in this order.
    const QList<ZipEntryData> entries = {
        {QStringLiteral("[Content_Types].xml"), contentTypes()},
        {QStringLiteral("_rels/.rels"), packageRelationships()},
        {QStringLiteral("docProps/core.xml"), GPUCrownWorkbookGenerator::corePropertiesXML()},
        {QStringLiteral("xl/workbook.xml"), workbook()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelationships()},
        {QStringLiteral("xl/styles.xml"), styles()},
        {QStringLiteral("xl/worksheets/sheet1.xml"), pageA()},
        {QStringLiteral("xl/worksheets/sheet2.xml"),
         declarationSheet(QStringLiteral("Page B: declaration of authorship"),
                          QStringLiteral("I declare that I am the author of the works listed in this application."))},
        {QStringLiteral("xl/worksheets/sheet3.xml"),
         declarationSheet(QStringLiteral("Page B2: consent"),
                          QStringLiteral("I agree that FIAP may reproduce the submitted works for the distinction "
                                         "catalogue."))},
        {QStringLiteral("xl/worksheets/sheet4.xml"), pageC()},
    };
    ZipError zipError;
    // On failure zipError describes the cause, and nothing is written.
    const std::optional<QByteArray> archive = ZipArchive::createArchiveData(entries, &zipError);
    if (!archive) {
        err << zipError.description() << '\n';
        return 1;
    }
    // The archive goes to the output path only once the whole archive has been built; a returned
    // error ends with status 1.
    if (const auto fileError = AtomicFile::write(QString::fromLocal8Bit(argv[1]), *archive)) {
        err << fileError->description() << '\n';
        return 1;
    }
    return 0;
}
