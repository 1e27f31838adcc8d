/*
 * Builds the GPU Crown application workbook as an xlsx package. Six sheets (the check list, page
 * A, the NOT-GPU and GPU evidence lists, the score sheet and VIP) are assembled as rows of styled
 * cells, turned into worksheet XML, and zipped with the fixed workbook parts. packageParts first
 * cuts the applicant's full name and country to what the score sheet's cells can show, then builds
 * every sheet from that one snapshot. As a result, page A and the score sheet's formulas display
 * the same text. The score sheet's formulas read fixed cells of page A and the marker columns of
 * the evidence sheets, so those cell positions must stay in step. writePackage then writes the
 * archive through AtomicFile.
 */
#include "documents/GPUCrownWorkbookGenerator.h"

#include <QFileInfo>
#include <QLocale>

#include "formats/XmlText.h"
#include "platform/AtomicFile.h"
#include "platform/TextServices.h"

namespace GPUCrownWorkbookGenerator {

namespace {

using Style = XLSXCellStyle;

// Maps a crown to its digit for display. noCrown, and any value outside the enumerators, give 0.
int crownNumber(GPULevel crown)
{
    switch (crown) {
    case GPULevel::noCrown: return 0;
    case GPULevel::crown1: return 1;
    case GPULevel::crown2: return 2;
    case GPULevel::crown3: return 3;
    case GPULevel::crown4: return 4;
    case GPULevel::crown5: return 5;
    }
    return 0;
}

XLSXRow row(qint64 index, QList<XLSXCell> cells, std::optional<double> height = std::nullopt)
{
    return {index, std::move(cells), height};
}

// `count` blank cells of the given style.
QList<XLSXCell> blanks(int count, Style style = Style::normal)
{
    // Example: blanks(3) fills columns A to C, so the next cell appended lands in D.
    return QList<XLSXCell>(count, blankCell(style));
}

// An award marker's cell: the trimmed marker, or nothing at all when it is blank.
XLSXCell markerCell(const QString &marker)
{
    const QString trimmed = TextServices::trimmed(marker);
    // A blank or whitespace-only marker leaves the cell out entirely. A non-blank marker is
    // written trimmed, and the score sheet counts it through COUNTIF(...,"?*"), which matches text
    // of at least one character.
    return trimmed.isEmpty() ? omittedCell() : textCell(trimmed, Style::fieldCentered);
}

// The widths also give the column count: packageParts passes columnWidths.size() to printRange as
// the number of printed columns, so the widths must cover every column written.
struct SheetLayout {
    QList<double> columnWidths;
    QStringList merges;
    std::optional<int> frozenRows;
    // The evidence lists run over as many pages as they need; every other sheet is one page.
    PageFit fit = PageFit::onePage;
};

// Column A is wide enough for the longest label, "NOT-GPU HM / Special prize / Certificate", in bold.
const SheetLayout checkListLayout{{44, 30, 18, 16, 14, 14, 14, 14},
                                  {QStringLiteral("A1:H1"), QStringLiteral("E3:G3"), QStringLiteral("E4:G4"),
                                   QStringLiteral("E5:G5"), QStringLiteral("E6:G6")},
                                  std::nullopt};

// Seven columns, A to G. The merged ranges span the blank field cells that pageASheet writes after
// each value; for example, B21:D21 covers the full name and its two blanks.
const SheetLayout pageALayout{
    {18, 24, 12, 13, 16, 22, 12},
    {QStringLiteral("D1:F1"), QStringLiteral("D2:F2"), QStringLiteral("D3:F3"), QStringLiteral("D4:F4"),
     QStringLiteral("D8:F8"), QStringLiteral("A10:A11"), QStringLiteral("B21:D21"), QStringLiteral("B24:D24"),
     QStringLiteral("B27:D27"), QStringLiteral("B30:G30"), QStringLiteral("B31:G31"), QStringLiteral("B32:G32"),
     QStringLiteral("B34:F34"), QStringLiteral("B35:G35")},
    std::nullopt};

// Seven widths for the seven cells of each record. With 16 frozen rows, rows 1 to 16, header row
// included, stay in view while the records below them scroll.
const SheetLayout evidenceLayout{{34, 28, 9, 18, 24, 26, 25},
                                 {QStringLiteral("D1:G1"), QStringLiteral("D2:G2"), QStringLiteral("D3:G3"),
                                  QStringLiteral("D4:G4"), QStringLiteral("D5:G5"), QStringLiteral("A7:A8"),
                                  QStringLiteral("A1:C1")},
                                 16,
                                 PageFit::onePageWide};

// Columns B and F, the ones that scoreNameColumn and scoreCountryColumn pick, are 14 wide.
// withTextsTheScoreSheetShows fits the name and country to that width.
const SheetLayout scoreLayout{{28, 14, 14, 8, 28, 14, 14},
                              {QStringLiteral("D1:F1"), QStringLiteral("D2:F2"), QStringLiteral("D4:F4"),
                               QStringLiteral("A1:C1")},
                              std::nullopt};

const SheetLayout vipLayout{{18, 34, 22, 22, 22, 22, 22},
                            {QStringLiteral("D1:G1"), QStringLiteral("D2:G2"), QStringLiteral("D3:G3"),
                             QStringLiteral("D4:G4"), QStringLiteral("D5:G5"), QStringLiteral("A1:C1")},
                            std::nullopt};

// The score sheet shows page A's full name and country again, through the formulas of its row 8,
// in its columns B and F.
constexpr qint64 scoreNameRow = 8;
// These are zero-based indexes into columnWidths: 1 is column B and 5 is column F.
constexpr qsizetype scoreNameColumn = 1;
constexpr qsizetype scoreCountryColumn = 5;

// The snapshot with the full name and the country cut to what the score sheet's narrower cells
// show of them (spreadsheet programs compute those cells only when they open the workbook), so
// that every cell that shows them shows the same text, and shows it whole.
GPUCrownWorkbookSnapshot withTextsTheScoreSheetShows(GPUCrownWorkbookSnapshot snapshot,
                                                     const CellTextMeasure &measure)
{
    const CellTextFont font = cellFont(Style::field);
    GPUCrownWorkbookApplicantSnapshot &applicant = snapshot.applicant;
    // A full name wider than column B in the field font is replaced by what textWithinTallestRow
    // keeps for that width. The shortened text then stands in the snapshot for every sheet, page A
    // included.
    applicant.fullName = measure.textWithinTallestRow(XmlText::cellTextAsShown(applicant.fullName), font,
                                                      scoreLayout.columnWidths.at(scoreNameColumn));
    applicant.country = measure.textWithinTallestRow(XmlText::cellTextAsShown(applicant.country), font,
                                                     scoreLayout.columnWidths.at(scoreCountryColumn));
    return snapshot;
}

// The score sheet's rows with row 8 tall enough for the full name and the country that its
// formulas show.
QList<XLSXRow> scoreRowsHolding(QList<XLSXRow> rows, const GPUCrownWorkbookApplicantSnapshot &applicant,
                                const CellTextMeasure &measure)
{
    const CellTextFont font = cellFont(Style::field);
    // Only row 8 is changed; every other row passes through as given.
    for (XLSXRow &row : rows) {
        if (row.index != scoreNameRow)
            continue;
        double needed = 0;
        for (const auto &[text, column] : {std::pair{applicant.fullName, scoreNameColumn},
                                           std::pair{applicant.country, scoreCountryColumn}}) {
            const int lines = measure.wrappedLineCount(text, font, scoreLayout.columnWidths.at(column));
            // Single-line texts need no extra height, and the larger of the two wrapped heights is
            // kept.
            if (lines > 1)
                needed = std::max(needed, measure.rowHeight(lines, font, text));
        }
        // The height only ever grows, so a row that is already taller keeps its height.
        if (needed > row.height.value_or(0))
            row.height = needed;
    }
    return rows;
}

// The sheet's rows tall enough for every wrapped text to print whole.
QByteArray worksheetPart(const QList<XLSXRow> &rows, const SheetLayout &layout,
                         const CellTextMeasure &measure)
{
    // Row heights are raised for wrapped text before the XML is written, using the same widths and
    // merges that the XML then declares.
    return worksheetXML(rowsHoldingTheirTexts(rows, layout.columnWidths, layout.merges, measure),
                        layout.columnWidths, layout.frozenRows, layout.merges, layout.fit)
        .toUtf8();
}

// The time the package is stamped with: the application date, which the application shows too, so
// that writing the same snapshot again gives the same bytes.
QDateTime packageTime(const GPUCrownWorkbookSnapshot &snapshot)
{
    // An invalid application date falls back to the current UTC time. In that case, two writes of
    // the same snapshot give different bytes.
    return snapshot.applicationDate.isValid() ? snapshot.applicationDate : QDateTime::currentDateTimeUtc();
}

} // namespace

QString outputFailedMessage()
{
    return QStringLiteral("Velorine could not create the GPU Crown workbook.");
}

QString formattedDate(const std::optional<QDateTime> &date)
{
    // Both none and an invalid date give an empty string.
    if (!date || !date->isValid())
        return QString();
    // The date is converted to local time and printed as day, month and four-digit year in UK
    // English, whatever the system locale.
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date->toLocalTime(), QStringLiteral("dd/MM/yyyy"));
}

QString formalCrownText(GPULevel crown, const std::optional<QDateTime> &awardDate)
{
    // noCrown reads "None" whatever the award date. Otherwise, for example, crown3 with a date
    // reads "GPU Crown 3, awarded " followed by the formatted date.
    if (crown == GPULevel::noCrown)
        return QStringLiteral("None");
    QString text = QStringLiteral("GPU Crown %1").arg(crownNumber(crown));
    if (awardDate)
        text += QStringLiteral(", awarded ") + formattedDate(awardDate);
    return text;
}

QString requestedCrownDigit(GPULevel crown)
{
    // A request made with no crown asks for crown 1; crown1 to crown5 give their own digit.
    return QString::number(crown == GPULevel::noCrown ? 1 : crownNumber(crown));
}

QString maleMarker(const QString &sex)
{
    // "female" contains "male", so a female text is ruled out through femaleMarker. "Male" gives
    // "X", "Female" gives an empty string, and a text with neither word gives an empty string.
    const bool male = sex.contains(QStringLiteral("male"), Qt::CaseInsensitive);
    return male && femaleMarker(sex).isEmpty() ? QStringLiteral("X") : QString();
}

QString femaleMarker(const QString &sex)
{
    // The match ignores case, so "FEMALE" and "female" both give "X".
    return sex.contains(QStringLiteral("female"), Qt::CaseInsensitive) ? QStringLiteral("X") : QString();
}

QString addressText(const QStringList &addressLines)
{
    QStringList kept;
    for (const QString &line : addressLines) {
        // Whitespace-only lines are dropped, but kept lines are not trimmed: ["a", " ", "b"] gives
        // "a, b".
        if (!TextServices::trimmed(line).isEmpty())
            kept.append(line);
    }
    return kept.join(QStringLiteral(", "));
}

QList<XLSXRow> checkListSheet(const GPUCrownWorkbookSnapshot &snapshot)
{
    const GPUCrownWorkbookApplicantSnapshot &applicant = snapshot.applicant;
    // Puts the label in column A and the value in column B of the same row.
    auto labelled = [](qint64 index, const QString &label, XLSXCell value) {
        return row(index, {textCell(label, Style::label), value});
    };
    // The point values in rows 19 to 24 (1, 2, 4 and 2, 4, 8) match the multipliers in the
    // subtotal formulas of scoreSheet.
    return {
        row(1, {textCell(QStringLiteral("GPU Crown Application - Check-List & rules"), Style::title)}, 24),
        labelled(3, QStringLiteral("Applicant"), textCell(applicant.fullName, Style::field)),
        labelled(4, QStringLiteral("GPU member"),
                 textCell(applicant.isGPUMember ? QStringLiteral("Yes") : QStringLiteral("No"), Style::field)),
        labelled(5, QStringLiteral("GPU Member ID"), textCell(applicant.gpuMemberID, Style::field)),
        labelled(6, QStringLiteral("Membership valid through"),
                 textCell(formattedDate(applicant.gpuMembershipValidThrough), Style::field)),
        labelled(8, QStringLiteral("Requested Crown"), textCell(requestedCrownDigit(snapshot.requestedCrown), Style::field)),
        labelled(9, QStringLiteral("Current formal Crown held"),
                 textCell(formalCrownText(applicant.formallyHeldCrown, applicant.formallyHeldCrownAwardDate),
                          Style::field)),
        row(12, {textCell(QStringLiteral("Evidence rules"), Style::sectionHeading)}),
        row(13, {textCell(QStringLiteral("International salons with GPU patronage are listed on GPU."))}),
        row(14, {textCell(QStringLiteral("International salons without GPU patronage are listed on NOT-GPU."))}),
        row(15, {textCell(QStringLiteral("Each qualifying accepted salon entry appears as one evidence row, sorted by "
                                         "year, salon and image title."))}),
        row(18, {textCell(QStringLiteral("Scoring"), Style::sectionHeading)}),
        labelled(19, QStringLiteral("NOT-GPU ordinary acceptance"), numberCell(1, Style::fieldCentered)),
        labelled(20, QStringLiteral("NOT-GPU HM / Special prize / Certificate"), numberCell(2, Style::fieldCentered)),
        labelled(21, QStringLiteral("NOT-GPU Medal / Trophy / Best Work"), numberCell(4, Style::fieldCentered)),
        labelled(22, QStringLiteral("GPU ordinary acceptance"), numberCell(2, Style::fieldCentered)),
        labelled(23, QStringLiteral("GPU HM / Special prize / Certificate"), numberCell(4, Style::fieldCentered)),
        labelled(24, QStringLiteral("GPU Medal / Trophy / Best Work"), numberCell(8, Style::fieldCentered)),
        labelled(26, QStringLiteral("Generated"), textCell(formattedDate(snapshot.applicationDate), Style::field)),
    };
}

QList<XLSXRow> pageASheet(const GPUCrownWorkbookSnapshot &snapshot)
{
    const GPUCrownWorkbookApplicantSnapshot &applicant = snapshot.applicant;
    const QString heldCrown = formalCrownText(applicant.formallyHeldCrown, applicant.formallyHeldCrownAwardDate);
    const QString applicationDate = formattedDate(snapshot.applicationDate);
    // The year is the local year of the application date, written as a number cell in row 15.
    const qint64 year = snapshot.applicationDate.toLocalTime().date().year();
    auto label = [](const char *text) { return textCell(QString::fromUtf8(text), Style::label); };
    auto field = [](const QString &text) { return textCell(text, Style::field); };
    auto centered = [](const QString &text) { return textCell(text, Style::fieldCentered); };

    // The score sheet reads cell positions from here. blanks(4) puts the requested crown digit in
    // F9, and the full name and country sit in B21 and B27.
    return {
        row(1, blanks(3) << textCell(QStringLiteral("GPU Crown Application"), Style::title), 24),
        row(8, blanks(3) << textCell(QStringLiteral("Application request"), Style::sectionHeading)),
        row(9, blanks(4) << label("CROWN REQUESTED (1-5)") << centered(requestedCrownDigit(snapshot.requestedCrown))),
        row(10, blanks(4) << label("VIP REQUESTED (1-5)") << centered(QString())),
        row(15, blanks(3) << label("Year") << numberCell(year, Style::fieldCentered) << label("Date")
                          << centered(applicationDate)),
        row(21, QList<XLSXCell>{label("Full name"), field(applicant.fullName)} << blanks(2, Style::field)
                                                                                << label("Male")
                                                                                << centered(maleMarker(applicant.sex))),
        row(22, blanks(4) << label("Female") << centered(femaleMarker(applicant.sex))),
        row(24, QList<XLSXCell>{label("Family Name"), field(applicant.surname)}
                    << blanks(2, Style::field) << label("Given Name") << field(applicant.givenNames)
                    << blankCell(Style::field)),
        row(27, QList<XLSXCell>{label("Country"), field(applicant.country)}
                    << blanks(2, Style::field) << blankCell() << label("Date of birth")
                    << centered(applicant.dateOfBirth)),
        row(30, QList<XLSXCell>{label("Full Address"), field(addressText(applicant.addressLines))}
                    << blanks(5, Style::field)),
        row(31, QList<XLSXCell>{label("E-mail"), field(applicant.email)} << blanks(5, Style::field)),
        row(32, QList<XLSXCell>{label("Phone number"), field(applicant.phoneNumber)} << blanks(5, Style::field)),
        row(34, QList<XLSXCell>{label("Previous Distinction GPU"), field(heldCrown)} << blanks(4, Style::field)),
        row(35, QList<XLSXCell>{label("Other photographic distinctions"), field(applicant.otherDistinctions)}
                    << blanks(5, Style::field)),
        row(37, {label("FEE PAID by"), field(QString()), blankCell(), label("EURO"), field(QString())}),
        row(39, {label("GPU Member ID"), field(applicant.gpuMemberID)}),
        row(40, {label("GPU membership valid through"), field(formattedDate(applicant.gpuMembershipValidThrough))}),
    };
}

QList<XLSXRow> evidenceSheet(const QString &title, const QStringList &headers,
                             const QList<GPUCrownEvidenceRecord> &records)
{
    QList<XLSXCell> headerCells;
    for (const QString &header : headers)
        headerCells.append(textCell(header, Style::heading));
    // Rows 1, 7, 15 and 16 are fixed. Records start at row 17, the first row that the score
    // sheet's COUNTA and COUNTIF ranges read.
    QList<XLSXRow> rows{
        row(1, {textCell(title, Style::title)}, 24),
        row(7, {textCell(QStringLiteral("Evidence"), Style::sectionHeading)}),
        row(15, QList<XLSXCell>{textCell(QStringLiteral("Subtotals"), Style::label)} << blanks(6)),
        row(16, headerCells, 34),
    };
    rows.reserve(rows.size() + records.size());
    qint64 index = 17;
    for (const GPUCrownEvidenceRecord &record : records) {
        // Texts wrap in their columns, whose widths stay as the federation knows them; every cell
        // of a row that grows stays centred on it.
        QList<XLSXCell> cells{textCell(record.title, Style::wrapped),
                              textCell(record.salon, Style::wrapped),
                              numberCell(record.year, Style::wrapped),
                              textCell(record.country, Style::wrapped),
                              textCell(record.patronage, Style::fieldCentered),
                              markerCell(record.lowerAwardMarker),
                              markerCell(record.topAwardMarker)};
        // Each record row starts at height 18, and worksheetPart raises it where wrapped text
        // needs more.
        rows.append(row(index++, cells, 18));
    }
    return rows;
}

QList<XLSXRow> scoreSheet()
{
    auto label = [](const char *text) { return textCell(QString::fromUtf8(text), Style::label); };
    auto heading = [](const char *text) { return textCell(QString::fromUtf8(text), Style::heading); };
    auto counted = [](const char *formula) { return formulaCell(QString::fromUtf8(formula), Style::fieldCentered); };
    auto subtotal = [](const char *formula) { return formulaCell(QString::fromUtf8(formula), Style::subtotal); };
    // Ordinary acceptances are the titled rows minus those with a lower-award marker and minus
    // those with a top-award marker. For example, 10 rows with 3 F markers and 1 G marker count 6
    // ordinary acceptances, worth 6 points on NOT-GPU and 12 on GPU. The total adds the six Points
    // cells: C28, C31, C34, G28, G31 and G34.
    return {
        row(1, {textCell(QStringLiteral("GPU Crown Score"), Style::title)}, 24),
        row(3, {heading("Category"), heading("NOT-GPU"), heading("Points"), blankCell(), heading("Category"),
                heading("GPU"), heading("Points")}),
        row(5, {label("Crown requested"), counted("'page A'!F9")}),
        // A reference to an empty cell computes as 0; an empty name or country shows as empty.
        row(8, {label("Full name"), formulaCell(QStringLiteral("IF('page A'!B21=\"\",\"\",'page A'!B21)"), Style::field),
                blankCell(), blankCell(), label("Country"),
                formulaCell(QStringLiteral("IF('page A'!B27=\"\",\"\",'page A'!B27)"), Style::field)}),
        row(28, {label("Ordinary acceptances"),
                 counted("COUNTA('NOT-GPU'!A17:A15000)-COUNTIF('NOT-GPU'!F17:F15000,\"?*\")"
                         "-COUNTIF('NOT-GPU'!G17:G15000,\"?*\")"),
                 subtotal("B28*1"), blankCell(), label("Ordinary acceptances"),
                 counted("COUNTA(GPU!A17:A7500)-COUNTIF(GPU!F17:F7500,\"?*\")-COUNTIF(GPU!G17:G7500,\"?*\")"),
                 subtotal("F28*2")}),
        row(31, {label("HM / Special prize / Certificate"), counted("COUNTIF('NOT-GPU'!F17:F15000,\"?*\")"),
                 subtotal("B31*2"), blankCell(), label("HM / Special prize / Certificate"),
                 counted("COUNTIF(GPU!F17:F7500,\"?*\")"), subtotal("F31*4")}),
        row(34, {label("Medal / Trophy / Best Work"), counted("COUNTIF('NOT-GPU'!G17:G15000,\"?*\")"),
                 subtotal("B34*4"), blankCell(), label("Medal / Trophy / Best Work"),
                 counted("COUNTIF(GPU!G17:G7500,\"?*\")"), subtotal("F34*8")}),
        row(37, QList<XLSXCell>{textCell(QStringLiteral("Total GPU Crown points"), Style::total)}
                    << blanks(4) << textCell(QStringLiteral("Total"), Style::total)
                    << formulaCell(QStringLiteral("C28+C31+C34+G28+G31+G34"), Style::total)),
    };
}

QList<XLSXRow> vipSheet()
{
    return {
        row(1, {textCell(QStringLiteral("VIP"), Style::title)}, 24),
        row(3, {textCell(QStringLiteral("VIP application support is not implemented by Velorine in this workbook "
                                        "generation phase."))}),
    };
}

QList<ZipEntryData> packageParts(const GPUCrownWorkbookSnapshot &givenSnapshot)
{
    // A single measure, built from the normal style's font, serves both the text cutting and the
    // row heights of every sheet.
    const CellTextMeasure measure(cellFont(Style::normal));
    // The cut snapshot is used from here on, so every sheet shows the shortened name and country.
    const GPUCrownWorkbookSnapshot snapshot = withTextsTheScoreSheetShows(givenSnapshot, measure);
    const QStringList evidenceHeaders{QStringLiteral("Title of photo"), QStringLiteral("Salon"), QStringLiteral("Year"),
                                      QStringLiteral("Country"), QString(),
                                      QStringLiteral("HM / Special prize / Certificate"),
                                      QStringLiteral("Medal / Trophy / Best Work")};
    QStringList notGPUHeaders = evidenceHeaders;
    // Only the fifth header differs between the two evidence sheets.
    notGPUHeaders[4] = QStringLiteral("Patronage ONLY \"NOT GPU\"");
    QStringList gpuHeaders = evidenceHeaders;
    gpuHeaders[4] = QStringLiteral("NUMBER GPU Patronage");

    // The order of the array gives each sheet its part number, sheet1 to sheet6, and its place in
    // printRanges, so both follow one order.
    const struct {
        QList<XLSXRow> rows;
        const SheetLayout &layout;
    } sheets[] = {
        {checkListSheet(snapshot), checkListLayout},
        {pageASheet(snapshot), pageALayout},
        {evidenceSheet(QStringLiteral("NON GPU Patronage salons"), notGPUHeaders, snapshot.notGPURecords),
         evidenceLayout},
        {evidenceSheet(QStringLiteral("GPU Patronage salons"), gpuHeaders, snapshot.gpuRecords), evidenceLayout},
        {scoreRowsHolding(scoreSheet(), snapshot.applicant, measure), scoreLayout},
        {vipSheet(), vipLayout},
    };
    // Each sheet prints everything written on it, however many evidence rows it holds.
    QStringList printRanges;
    // Print ranges are taken from the rows before their heights are adjusted. Only heights change
    // later, so the ranges stay correct.
    for (const auto &sheet : sheets)
        printRanges.append(printRange(sheet.rows, sheet.layout.columnWidths.size()));

    QList<ZipEntryData> parts{
        {QStringLiteral("[Content_Types].xml"), contentTypesXML()},
        {QStringLiteral("_rels/.rels"), packageRelationshipsXML()},
        {QStringLiteral("docProps/core.xml"), corePropertiesXML(packageTime(snapshot))},
        {QStringLiteral("docProps/app.xml"), appPropertiesXML()},
        {QStringLiteral("xl/workbook.xml"), workbookXML(printRanges)},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelationshipsXML()},
        {QStringLiteral("xl/styles.xml"), stylesXML()},
    };
    // Numbering starts at 1, giving xl/worksheets/sheet1.xml through sheet6.xml.
    int number = 1;
    for (const auto &sheet : sheets) {
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(number++),
                      worksheetPart(sheet.rows, sheet.layout, measure)});
    }
    return parts;
}

std::optional<GPUCrownWorkbookGeneratorError> generate(const GPUCrownWorkbookSnapshot &snapshot, const QString &path)
{
    // packageTime stamps both docProps/core.xml and the zip entries, so an unchanged snapshot with
    // a valid date gives the same archive.
    return writePackage(packageParts(snapshot), path, packageTime(snapshot));
}

std::optional<GPUCrownWorkbookGeneratorError> writePackage(const QList<ZipEntryData> &parts, const QString &path,
                                                           const QDateTime &stamp)
{
    // The target folder is created first, and its error's description is passed through as the
    // workbook error.
    if (const auto error = AtomicFile::createFolderIfMissing(QFileInfo(path).absolutePath()))
        return GPUCrownWorkbookGeneratorError::passedThrough(error->description());
    ZipError zipError;
    // When archive creation fails, it reports through zipError, whose description is passed
    // through.
    const auto archive = ZipArchive::createArchiveData(parts, &zipError, stamp);
    if (!archive)
        return GPUCrownWorkbookGeneratorError::passedThrough(zipError.description());
    // The archive is written beside the target and renamed over it, so a failure leaves an
    // earlier workbook at the target untouched.
    if (AtomicFile::write(path, *archive))
        return GPUCrownWorkbookGeneratorError::outputFailed(outputFailedMessage());
    // Reached only when the folder, the archive and the write all succeed. A result from
    // AtomicFile::write that tests true ends earlier with the fixed output-failed message instead
    // of its own.
    return std::nullopt;
}

} // namespace GPUCrownWorkbookGenerator
