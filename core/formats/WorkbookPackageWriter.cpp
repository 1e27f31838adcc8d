/*
 * Builds the XML parts of a six-sheet SpreadsheetML workbook package as text. The cell factory
 * functions make XLSXCell values, and worksheetXML turns rows of them into one sheet part through
 * rowXML and cellXML. The other functions write the package's content types, relationships,
 * document properties, workbook and styles. The fixed sheets table drives the workbook's sheet
 * list, sheet ids, print areas, print titles and the title list, so its six entries must agree
 * with the six worksheet parts named in contentTypesXML and workbookRelationshipsXML. A cell's
 * style is written as an index into the ten cell formats of stylesXML, and cellFont and wrapsText
 * describe those formats to rowsHoldingTheirTexts, which raises row heights so that wrapped text
 * fits.
 */
#include "formats/WorkbookPackageWriter.h"

#include <QLocale>
#include <algorithm>

#include "formats/WorksheetRowFitting.h"
#include "formats/XmlText.h"

XLSXCell textCell(const QString &text, XLSXCellStyle style)
{
    return {XLSXCellKind::text, text, 0, style};
}

XLSXCell numberCell(qint64 number, XLSXCellStyle style)
{
    return {XLSXCellKind::number, QString(), number, style};
}

XLSXCell formulaCell(const QString &formula, XLSXCellStyle style)
{
    return {XLSXCellKind::formula, formula, 0, style};
}

// An omitted cell writes no element at all, while a blank cell writes an empty element that still
// carries its style, so borders and fills show on it.
XLSXCell omittedCell()
{
    return {XLSXCellKind::omitted, QString(), 0, XLSXCellStyle::normal};
}

XLSXCell blankCell(XLSXCellStyle style)
{
    return {XLSXCellKind::blank, QString(), 0, style};
}

namespace GPUCrownWorkbookGenerator {

namespace {

// Prefixed to every part, both by worksheetXML and by lines.
const char *const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Standard namespaces and relationship types (ECMA-376 transitional, Dublin Core, W3C).
const char *const spreadsheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const officeRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const contentTypesNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
const char *const packageRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
const char *const corePropertiesNamespace = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
const char *const extendedPropertiesNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
const char *const variantTypesNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";

// The enum's integer value becomes the cell's s attribute, which SpreadsheetML reads as an index
// into cellXfs; stylesXML lists ten entries there, so the enum's order and that list must stay in
// step.
QString styleText(XLSXCellStyle style)
{
    return QString::number(int(style));
}

} // namespace

// Bijective base-26 column letters: 1 gives A and 26 gives Z. For 27, zeroBased is 26, which gives
// A and leaves 1, which gives A again, so the result is AA. 702 gives ZZ. Zero or a negative
// number gives an empty string.
QString columnName(qint64 number)
{
    QString letters;
    while (number >= 1) {
        const qint64 zeroBased = number - 1;
        letters.prepend(QChar(u'A' + int(zeroBased % 26)));
        if (zeroBased < 26)
            break;
        number = zeroBased / 26;
    }
    return letters;
}

// Forbidden characters are removed first, and & is replaced before < and > so that the ampersands
// of the new entities are not escaped again. Quotes are left alone; cellXML puts the result only
// in element text.
QString escapedText(const QString &text)
{
    QString escaped = XmlText::removingForbiddenCharacters(text);
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

QString escapedStringText(const QString &text)
{
    return escapedText(XmlText::spreadsheetString(text));
}

// The shortest round-trip form, with ".0" added when it holds only digits and a minus sign: 2
// gives 2.0, -3 gives -3.0, 15.5 stays 15.5, and 1e+20 stays as it is because of its e and +.
QString decimalText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    bool integral = true;
    for (QChar c : text) {
        if (!(c.isDigit() || c == u'-'))
            integral = false;
    }
    if (integral)
        text += QStringLiteral(".0");
    return text;
}

// Text goes inline as inlineStr, so the package needs no shared-strings part, and content types
// lists none. A formula is written without a cached <v> value. A number is written as an integer.
QString cellXML(const XLSXCell &cell, const QString &reference)
{
    const QString style = styleText(cell.style);
    switch (cell.kind) {
    case XLSXCellKind::text:
        return QStringLiteral("<c r=\"%1\" t=\"inlineStr\" s=\"%2\"><is><t>%3</t></is></c>")
            .arg(reference, style, escapedStringText(cell.content));
    case XLSXCellKind::number:
        return QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>").arg(reference, style, QString::number(cell.number));
    case XLSXCellKind::formula:
        return QStringLiteral("<c r=\"%1\" s=\"%2\"><f>%3</f></c>").arg(reference, style, escapedText(cell.content));
    case XLSXCellKind::blank:
        return QStringLiteral("<c r=\"%1\" s=\"%2\"/>").arg(reference, style);
    case XLSXCellKind::omitted:
        return QString();
    }
    return QString();
}

// The row number comes from row.index, not from the row's place in the list. Each cell's column
// comes from its position in row.cells, so an omitted cell writes nothing yet still moves later
// cells one column on: cells [text, omitted, number] in row 5 write A5 and C5.
QString rowXML(const XLSXRow &row)
{
    const QString rowNumber = QString::number(row.index);
    QString xml = QStringLiteral("<row r=\"") + rowNumber + u'"';
    // A height is written only when one is set, marked custom so that spreadsheet programs keep it
    // rather than fitting the row again.
    if (row.height)
        xml += QStringLiteral(" ht=\"%1\" customHeight=\"1\"").arg(decimalText(*row.height));
    xml += u'>';
    for (qsizetype k = 0; k < row.cells.size(); ++k)
        xml += cellXML(row.cells.at(k), columnName(k + 1) + rowNumber);
    xml += QStringLiteral("</row>");
    return xml;
}

// The elements follow the order the SpreadsheetML schema requires: sheetPr, sheetViews, cols,
// sheetData, mergeCells, printOptions, pageMargins and pageSetup. Moving one of them out of this
// order makes the sheet invalid.
QString worksheetXML(const QList<XLSXRow> &rows, const QList<double> &columnWidths,
                     std::optional<int> frozenRows, const QStringList &merges, PageFit fit)
{
    QString xml = QString::fromLatin1(declaration);
    xml += QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\">\n  ")
               .arg(QLatin1String(spreadsheetNamespace), QLatin1String(officeRelationshipsNamespace));
    // Without this flag spreadsheet programs ignore the fitting asked for in the page set-up.
    xml += QStringLiteral("<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>\n  ");
    // Freezes the first frozenRows rows. For 3, ySplit is 3 and scrolling starts at A4.
    if (frozenRows) {
        xml += QStringLiteral("<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"%1\" topLeftCell=\"A%2\" "
                              "activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>")
                   .arg(*frozenRows)
                   .arg(*frozenRows + 1);
    } else {
        xml += QStringLiteral("<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>");
    }
    xml += QStringLiteral("\n  <cols>");
    // Widths are given per column from A onward, each as a one-column range with min equal to max.
    for (qsizetype i = 0; i < columnWidths.size(); ++i) {
        xml += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>")
                   .arg(i + 1)
                   .arg(decimalText(columnWidths.at(i)));
    }
    xml += QStringLiteral("</cols>\n  <sheetData>\n    ");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            xml += u'\n';
        xml += rowXML(rows.at(i));
    }
    xml += QStringLiteral("\n  </sheetData>\n  ");
    // Each merge is written as given, as a range reference between two cells.
    if (!merges.isEmpty()) {
        xml += QStringLiteral("<mergeCells count=\"%1\">\n  ").arg(merges.size());
        for (qsizetype i = 0; i < merges.size(); ++i) {
            if (i > 0)
                xml += u'\n';
            xml += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(merges.at(i));
        }
        xml += QStringLiteral("\n</mergeCells>");
    }
    // fitToHeight 1 fits the sheet onto one page. With 0 only the width is fitted, and the sheet
    // runs over as many pages as it needs.
    xml +=
        QStringLiteral(
            "\n  <printOptions horizontalCentered=\"1\"/>"
            "\n  <pageMargins left=\"0.25\" right=\"0.25\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" "
            "footer=\"0.3\"/>"
            "\n  <pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"%1\"/>"
            "\n</worksheet>")
            .arg(fit == PageFit::onePage ? 1 : 0);
    return xml;
}

// These must match the fonts that stylesXML gives each cell format, so that text is measured in
// the font it is shown in: 16 point bold for title, 12 bold for sectionHeading and total, 11 bold
// for heading, label and subtotal, and 11 regular for the rest.
CellTextFont cellFont(XLSXCellStyle style)
{
    switch (style) {
    case XLSXCellStyle::title: return {QStringLiteral("Calibri"), 16, true};
    case XLSXCellStyle::heading:
    case XLSXCellStyle::label:
    case XLSXCellStyle::subtotal: return {QStringLiteral("Calibri"), 11, true};
    case XLSXCellStyle::sectionHeading:
    case XLSXCellStyle::total: return {QStringLiteral("Calibri"), 12, true};
    case XLSXCellStyle::normal:
    case XLSXCellStyle::field:
    case XLSXCellStyle::fieldCentered:
    case XLSXCellStyle::wrapped: break;
    }
    return {QStringLiteral("Calibri"), 11, false};
}

// The styles whose cell formats in stylesXML set wrapText; only their text is measured for row
// height.
bool wrapsText(XLSXCellStyle style)
{
    switch (style) {
    case XLSXCellStyle::heading:
    case XLSXCellStyle::label:
    case XLSXCellStyle::field:
    case XLSXCellStyle::fieldCentered:
    case XLSXCellStyle::wrapped: return true;
    default: return false;
    }
}

// Works on a copy of rows and returns it. Only text cells of a wrapping style with a known width
// are measured; the width of column k+1 in the row comes from the column widths and merges through
// CellWidths. A cell with no width is left as it is.
QList<XLSXRow> rowsHoldingTheirTexts(QList<XLSXRow> rows, const QList<double> &columnWidths,
                                     const QStringList &merges, const CellTextMeasure &measure)
{
    const WorksheetRowFitting::CellWidths widths(columnWidths, merges);
    for (XLSXRow &row : rows) {
        double needed = 0;
        for (qsizetype k = 0; k < row.cells.size(); ++k) {
            XLSXCell &cell = row.cells[k];
            if (cell.kind != XLSXCellKind::text || !wrapsText(cell.style))
                continue;
            const std::optional<double> characters = widths.width(k + 1, row.index);
            if (!characters)
                continue;
            const CellTextFont font = cellFont(cell.style);
            // The cell's content is replaced by what textWithinTallestRow returns for the text as
            // shown, and the line count and the height are measured on that replaced text.
            cell.content =
                measure.textWithinTallestRow(XmlText::cellTextAsShown(cell.content), font, *characters);
            const int lines = measure.wrappedLineCount(cell.content, font, *characters);
            // One line of text fits a row of any height the sheets use.
            if (lines > 1)
                needed = std::max(needed, measure.rowHeight(lines, font, cell.content));
        }
        // Heights are only raised, never lowered: a row set at 30 that needs 45 becomes 45, and
        // one that needs 20 stays at 30. A row with no height that needs nothing stays unset,
        // because 0 is not greater than 0.
        if (needed > row.height.value_or(0))
            row.height = needed;
    }
    return rows;
}

namespace {

// The six sheets in workbook order: name as written in XML, and the sheet as a formula names it
// (in apostrophes where the name holds a space, an ampersand or a hyphen); the evidence sheets
// also name the rows printed at the top of every page.
struct SheetEntry {
    // Written raw into XML, so an ampersand is already entered as &amp;.
    const char *writtenName;
    const char *reference;
    // Rows repeated at the top of each printed page, here row 16; a null entry writes no print
    // titles.
    const char *printTitleRows = nullptr;
};

// An entry's place gives its sheetId and rId (starting at 1) and its localSheetId (starting at 0).
const SheetEntry sheets[] = {
    {"Check-List &amp; rules", "'Check-List &amp; rules'!"},
    {"page A", "'page A'!"},
    {"NOT-GPU", "'NOT-GPU'!", "$16:$16"},
    {"GPU", "GPU!", "$16:$16"},
    {"SCORE", "SCORE!"},
    {"VIP", "VIP!"},
};

// The declaration, then the root start tag, then each child on its own line indented by two
// spaces, and last the root end with no newline after it.
QByteArray lines(const QByteArray &rootStart, const QList<QByteArray> &children, const QByteArray &rootEnd)
{
    QByteArray xml = declaration + rootStart + '\n';
    for (const QByteArray &child : children)
        xml += "  " + child + '\n';
    return xml + rootEnd;
}

QByteArray relationship(int id, const QByteArray &type, const QByteArray &target)
{
    return "<Relationship Id=\"rId" + QByteArray::number(id) + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

} // namespace

QByteArray contentTypesXML()
{
    const QByteArray spreadsheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    QList<QByteArray> children{
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>",
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>",
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + spreadsheet + "sheet.main+xml\"/>",
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + spreadsheet + "styles+xml\"/>",
    };
    // Parts sheet1 to sheet6, matching the targets of workbookRelationshipsXML and the six entries
    // of sheets.
    for (int sheet = 1; sheet <= 6; ++sheet) {
        children.append("<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(sheet)
                        + ".xml\" ContentType=\"" + spreadsheet + "worksheet+xml\"/>");
    }
    children.append("<Override PartName=\"/docProps/core.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>");
    children.append("<Override PartName=\"/docProps/app.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>");
    return lines(QByteArray("<Types xmlns=\"") + contentTypesNamespace + "\">", children, "</Types>");
}

// The core-properties relationship type is based on the package namespace, while the other two are
// based on the office-document one.
QByteArray packageRelationshipsXML()
{
    const QByteArray office = officeRelationshipsNamespace;
    return lines(QByteArray("<Relationships xmlns=\"") + packageRelationshipsNamespace + "\">",
                 {relationship(1, office + "/officeDocument", "xl/workbook.xml"),
                  relationship(2, QByteArray(packageRelationshipsNamespace) + "/metadata/core-properties",
                               "docProps/core.xml"),
                  relationship(3, office + "/extended-properties", "docProps/app.xml")},
                 "</Relationships>");
}

QByteArray corePropertiesXML()
{
    // Stamps the current time; the overload lets a caller pass a fixed time.
    return corePropertiesXML(QDateTime::currentDateTimeUtc());
}

QByteArray corePropertiesXML(const QDateTime &time)
{
    // The time is converted to UTC so that the Z suffix is true. Created and modified get the same
    // stamp.
    const QByteArray stamp = time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")).toLatin1();
    return lines(QByteArray("<cp:coreProperties xmlns:cp=\"") + corePropertiesNamespace
                     + "\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                       "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
                 {"<dc:creator>Velorine</dc:creator>", "<cp:lastModifiedBy>Velorine</cp:lastModifiedBy>",
                  "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + stamp + "</dcterms:created>",
                  "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + stamp + "</dcterms:modified>"},
                 "</cp:coreProperties>");
}

// The vector size of 6 and the worksheet count of 6 must match the number of entries in sheets.
QByteArray appPropertiesXML()
{
    QByteArray titles = "<TitlesOfParts><vt:vector size=\"6\" baseType=\"lpstr\">";
    for (const SheetEntry &sheet : sheets)
        titles += QByteArray("<vt:lpstr>") + sheet.writtenName + "</vt:lpstr>";
    titles += "</vt:vector></TitlesOfParts>";
    return lines(QByteArray("<Properties xmlns=\"") + extendedPropertiesNamespace + "\" xmlns:vt=\""
                     + variantTypesNamespace + "\">",
                 {"<Application>Velorine</Application>", "<DocSecurity>0</DocSecurity>", "<ScaleCrop>false</ScaleCrop>",
                  "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
                  "</vt:variant><vt:variant><vt:i4>6</vt:i4></vt:variant></vt:vector></HeadingPairs>",
                  titles},
                 "</Properties>");
}

// The range covers rows 1 to the highest row index, and columns A to whichever is widest of the
// column widths, the written cells of any row, or one column. For example, with 5 widths and rows
// up to index 40 whose longest row has 7 cells, the last two omitted, the range is $A$1:$E$40. No
// rows and no widths give $A$1:$A$1.
QString printRange(const QList<XLSXRow> &rows, qsizetype columnWidthCount)
{
    qint64 lastRow = 1;
    qint64 lastColumn = std::max<qint64>(1, columnWidthCount);
    for (const XLSXRow &row : rows) {
        lastRow = std::max(lastRow, row.index);
        // Omitted cells at a row's end write nothing, so they do not widen the range.
        qint64 written = row.cells.size();
        while (written > 0 && row.cells.at(written - 1).kind == XLSXCellKind::omitted)
            --written;
        lastColumn = std::max(lastColumn, written);
    }
    return QStringLiteral("$A$1:$%1$%2").arg(columnName(lastColumn)).arg(lastRow);
}

QByteArray workbookXML(const QStringList &printRanges)
{
    QList<QByteArray> children{"<sheets>"};
    int number = 1;
    // The sheetId and the r:id share one number, which points at rId1 to rId6 in
    // workbookRelationshipsXML.
    for (const SheetEntry &sheet : sheets) {
        children.append("  <sheet name=\"" + QByteArray(sheet.writtenName) + "\" sheetId=\"" + QByteArray::number(number)
                        + "\" r:id=\"rId" + QByteArray::number(number) + "\"/>");
        ++number;
    }
    children.append("</sheets>");
    children.append("<definedNames>");
    int localSheetID = 0;
    for (const SheetEntry &sheet : sheets) {
        // printRanges is read by the sheet's 0-based position, with the sheet reference put in
        // front of each range.
        children.append("  <definedName name=\"_xlnm.Print_Area\" localSheetId=\"" + QByteArray::number(localSheetID)
                        + "\">" + sheet.reference + printRanges.value(localSheetID).toLatin1()
                        + "</definedName>");
        ++localSheetID;
    }
    // localSheetId counts every sheet, including those with no print titles, so that it stays each
    // sheet's position.
    localSheetID = 0;
    for (const SheetEntry &sheet : sheets) {
        if (sheet.printTitleRows) {
            children.append("  <definedName name=\"_xlnm.Print_Titles\" localSheetId=\"" +
                            QByteArray::number(localSheetID) + "\">" + sheet.reference +
                            sheet.printTitleRows + "</definedName>");
        }
        ++localSheetID;
    }
    children.append("</definedNames>");
    // Formula cells carry no cached value, and these flags have the workbook calculated in full
    // when it is opened.
    children.append("<calcPr calcMode=\"auto\" fullCalcOnLoad=\"1\" forceFullCalc=\"1\"/>");
    return lines(QByteArray("<workbook xmlns=\"") + spreadsheetNamespace + "\" xmlns:r=\""
                     + officeRelationshipsNamespace + "\">",
                 children, "</workbook>");
}

QByteArray workbookRelationshipsXML()
{
    const QByteArray office = officeRelationshipsNamespace;
    QList<QByteArray> children;
    for (int sheet = 1; sheet <= 6; ++sheet) {
        children.append(relationship(sheet, office + "/worksheet",
                                     "worksheets/sheet" + QByteArray::number(sheet) + ".xml"));
    }
    // The styles part takes rId7, after the six worksheets.
    children.append(relationship(7, office + "/styles", "styles.xml"));
    return lines(QByteArray("<Relationships xmlns=\"") + packageRelationshipsNamespace + "\">", children,
                 "</Relationships>");
}

QByteArray stylesXML()
{
    const QByteArray thin = "style=\"thin\"><color auto=\"1\"/>";
    const QByteArray medium = "style=\"medium\"><color auto=\"1\"/>";
    // The first two fills (none and gray125) are the ones SpreadsheetML reserves, so the colored
    // fills start at index 2. Border 1 is thin on all four sides and border 2 is medium on top and
    // bottom only. The list order of cellXfs is the index that styleText writes into each cell.
    return lines(
        QByteArray("<styleSheet xmlns=\"") + spreadsheetNamespace + "\">",
        {
            "<fonts count=\"4\">",
            "  <font><sz val=\"11\"/><name val=\"Calibri\"/></font>",
            "  <font><b/><sz val=\"16\"/><name val=\"Calibri\"/></font>",
            "  <font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font>",
            "  <font><b/><sz val=\"12\"/><name val=\"Calibri\"/></font>",
            "</fonts>",
            "<fills count=\"4\">",
            "  <fill><patternFill patternType=\"none\"/></fill>",
            "  <fill><patternFill patternType=\"gray125\"/></fill>",
            "  <fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFD9EAD3\"/><bgColor indexed=\"64\"/>"
            "</patternFill></fill>",
            "  <fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFEDEDED\"/><bgColor indexed=\"64\"/>"
            "</patternFill></fill>",
            "</fills>",
            "<borders count=\"3\">",
            "  <border><left/><right/><top/><bottom/><diagonal/></border>",
            "  <border><left " + thin + "</left><right " + thin + "</right><top " + thin + "</top><bottom " +
                thin + "</bottom><diagonal/></border>",
            "  <border><left/><right/><top " + medium + "</top><bottom " + medium +
                "</bottom><diagonal/></border>",
            "</borders>",
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\"/></cellStyleXfs>",
            "<cellXfs count=\"10\">",
            "  <xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>",
            "  <xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
            "applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\"/></xf>",
            "  <xf numFmtId=\"0\" fontId=\"2\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" "
            "applyFill=\"1\" "
            "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\" "
            "wrapText=\"1\"/></xf>",
            "  <xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
            "applyAlignment=\"1\"><alignment vertical=\"center\" wrapText=\"1\"/></xf>",
            "  <xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\" "
            "applyAlignment=\"1\"><alignment vertical=\"center\" wrapText=\"1\"/></xf>",
            "  <xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\" "
            "applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\" wrapText=\"1\"/></xf>",
            "  <xf numFmtId=\"0\" fontId=\"3\" fillId=\"3\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
            "applyFill=\"1\" "
            "applyAlignment=\"1\"><alignment vertical=\"center\"/></xf>",
            "  <xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" "
            "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" "
            "vertical=\"center\"/></xf>",
            "  <xf numFmtId=\"0\" fontId=\"3\" fillId=\"2\" borderId=\"2\" xfId=\"0\" applyFont=\"1\" "
            "applyFill=\"1\" "
            "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" "
            "vertical=\"center\"/></xf>",
            "  <xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
            "<alignment vertical=\"center\" wrapText=\"1\"/></xf>",
            "</cellXfs>",
            "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>",
        },
        "</styleSheet>");
}

} // namespace GPUCrownWorkbookGenerator
