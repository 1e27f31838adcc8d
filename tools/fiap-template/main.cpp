// Writes Velorine's stand-in for the official FIAP Category A workbook: a workbook with the same
// structure as the official one ("Page A", two declaration sheets and "Page C" as sheet1.xml to
// sheet4.xml, a styles part, calculation properties, and every cell that the dossier generator
// fills in already present). The official workbook can replace the resource with no code change.
//
// usage: velorine-fiap-template OUTPUT.xlsx

#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <QTextStream>

#include "platform/AtomicFile.h"
#include "platform/ZipArchive.h"

namespace {

// Shared strings of the labels, in order of first use.
class SharedStrings
{
public:
    int index(const QString &text)
    {
        if (!m_indices.contains(text)) {
            m_indices.insert(text, int(m_texts.size()));
            m_texts.append(text);
        }
        ++m_count;
        return m_indices.value(text);
    }

    QByteArray part() const
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                     "count=\"%1\" uniqueCount=\"%2\">")
                          .arg(m_count)
                          .arg(m_texts.size());
        for (const QString &text : m_texts) {
            QString escaped = text;
            escaped.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
            xml += QStringLiteral("<si><t xml:space=\"preserve\">") + escaped + QStringLiteral("</t></si>");
        }
        xml += QStringLiteral("</sst>");
        return xml.toUtf8();
    }

private:
    QMap<QString, int> m_indices;
    QStringList m_texts;
    int m_count = 0;
};

// Cell styles of the styles part (the s attribute).
enum class Style { normal = 0, title = 1, label = 2, field = 3, header = 4, evidence = 5, note = 6 };

// One worksheet under construction: cells by row, each row's cells in column order.
class Sheet
{
public:
    explicit Sheet(SharedStrings &strings) : m_strings(strings) {}

    void label(const QString &reference, const QString &text, Style style = Style::label)
    {
        put(reference, QStringLiteral("<c r=\"%1\" s=\"%2\" t=\"s\"><v>%3</v></c>")
                           .arg(reference)
                           .arg(int(style))
                           .arg(m_strings.index(text)));
    }
    // An empty cell for the dossier to fill in.
    void field(const QString &reference, Style style = Style::field)
    {
        put(reference, QStringLiteral("<c r=\"%1\" s=\"%2\"/>").arg(reference).arg(int(style)));
    }
    void formula(const QString &reference, const QString &formula, Style style = Style::field)
    {
        QString escaped = formula;
        escaped.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
        put(reference,
            QStringLiteral("<c r=\"%1\" s=\"%2\" t=\"str\"><f>%3</f><v></v></c>").arg(reference).arg(int(style)).arg(escaped));
    }
    void merge(const QString &range) { m_merges.append(range); }
    void column(int first, int last, double width) { m_columns.append({first, last, width}); }

    QByteArray part() const
    {
        QString xml = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
            "<sheetFormatPr defaultRowHeight=\"15\"/>");
        if (!m_columns.isEmpty()) {
            xml += QStringLiteral("<cols>");
            for (const Column &column : m_columns) {
                xml += QStringLiteral("<col min=\"%1\" max=\"%2\" width=\"%3\" customWidth=\"1\"/>")
                           .arg(column.first)
                           .arg(column.last)
                           .arg(column.width);
            }
            xml += QStringLiteral("</cols>");
        }
        xml += QStringLiteral("<sheetData>");
        for (auto row = m_rows.cbegin(); row != m_rows.cend(); ++row) {
            xml += QStringLiteral("<row r=\"%1\">").arg(row.key());
            for (const QString &cell : row.value())
                xml += cell;
            xml += QStringLiteral("</row>");
        }
        xml += QStringLiteral("</sheetData>");
        if (!m_merges.isEmpty()) {
            xml += QStringLiteral("<mergeCells count=\"%1\">").arg(m_merges.size());
            for (const QString &range : m_merges)
                xml += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(range);
            xml += QStringLiteral("</mergeCells>");
        }
        xml += QStringLiteral("<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" "
                              "footer=\"0.3\"/><pageSetup paperSize=\"9\" fitToWidth=\"1\" fitToHeight=\"0\" orientation=\"portrait\"/></worksheet>");
        return xml.toUtf8();
    }

private:
    struct Column {
        int first;
        int last;
        double width;
    };

    static int columnNumber(const QString &reference)
    {
        int number = 0;
        for (QChar c : reference) {
            if (!c.isLetter())
                break;
            number = number * 26 + (c.unicode() - u'A' + 1);
        }
        return number;
    }
    static int rowNumber(const QString &reference)
    {
        qsizetype i = 0;
        while (i < reference.size() && reference.at(i).isLetter())
            ++i;
        return reference.mid(i).toInt();
    }

    void put(const QString &reference, const QString &cell)
    {
        m_rows[rowNumber(reference)].insert(columnNumber(reference), cell);
    }

    SharedStrings &m_strings;
    QMap<int, QMap<int, QString>> m_rows;
    QStringList m_merges;
    QList<Column> m_columns;
};

QByteArray pageA(SharedStrings &strings)
{
    Sheet sheet(strings);
    sheet.column(1, 1, 22);
    sheet.column(2, 3, 18);
    sheet.column(4, 4, 14);
    sheet.column(5, 6, 20);
    sheet.label(QStringLiteral("A1"), QStringLiteral("FIAP DISTINCTIONS - CATEGORY A"), Style::title);
    sheet.merge(QStringLiteral("A1:F1"));
    sheet.label(QStringLiteral("A3"), QStringLiteral("Application form - Page A: the applicant and the submitted works"), Style::note);
    sheet.merge(QStringLiteral("A3:F3"));
    sheet.label(QStringLiteral("A5"), QStringLiteral("Please complete every field. Results are listed on Page C."), Style::note);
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
    sheet.field(QStringLiteral("F10"));
    sheet.label(QStringLiteral("D12"), QStringLiteral("UN country code"));
    sheet.field(QStringLiteral("E12"));

    sheet.label(QStringLiteral("A18"), QStringLiteral("THE APPLICANT"), Style::header);
    sheet.merge(QStringLiteral("A18:F18"));
    sheet.label(QStringLiteral("A20"), QStringLiteral("Name"));
    sheet.formula(QStringLiteral("B20"), QStringLiteral("TRIM(E23&\" \"&B23)"));
    sheet.merge(QStringLiteral("B20:D20"));
    sheet.label(QStringLiteral("E20"), QStringLiteral("Male"));
    sheet.field(QStringLiteral("F20"));
    sheet.label(QStringLiteral("E21"), QStringLiteral("Female"));
    sheet.field(QStringLiteral("F21"));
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
    sheet.label(QStringLiteral("A31"), QStringLiteral("FIAP Life Card number"));
    sheet.label(QStringLiteral("D31"), QStringLiteral("FIAP Personal Profile / FP number"));
    sheet.field(QStringLiteral("A32"));
    sheet.field(QStringLiteral("D32"));

    sheet.label(QStringLiteral("A35"), QStringLiteral("THE FIVE SUBMITTED WORKS"), Style::header);
    sheet.merge(QStringLiteral("A35:F35"));
    sheet.label(QStringLiteral("A36"), QStringLiteral("Title"), Style::header);
    sheet.label(QStringLiteral("C36"), QStringLiteral("Award"), Style::header);
    sheet.label(QStringLiteral("E36"), QStringLiteral("FIAP patronage"), Style::header);
    sheet.label(QStringLiteral("F36"), QStringLiteral("Country"), Style::header);
    for (int row = 37; row <= 41; ++row) {
        for (const char *column : {"A", "C", "E", "F"})
            sheet.field(QString::fromLatin1(column) + QString::number(row), Style::evidence);
        sheet.merge(QStringLiteral("A%1:B%1").arg(row));
        sheet.merge(QStringLiteral("C%1:D%1").arg(row));
    }
    return sheet.part();
}

QByteArray declarationSheet(SharedStrings &strings, const QString &heading, const QString &statement)
{
    Sheet sheet(strings);
    sheet.column(1, 2, 16);
    sheet.column(3, 3, 40);
    sheet.label(QStringLiteral("A1"), heading, Style::title);
    sheet.merge(QStringLiteral("A1:D1"));
    sheet.label(QStringLiteral("A3"), statement, Style::note);
    sheet.merge(QStringLiteral("A3:D3"));
    sheet.label(QStringLiteral("A7"), QStringLiteral("Applicant"));
    sheet.formula(QStringLiteral("C7"), QStringLiteral("'Page A'!B20"));
    sheet.label(QStringLiteral("A9"), QStringLiteral("Signature"));
    sheet.field(QStringLiteral("C9"));
    sheet.label(QStringLiteral("A11"), QStringLiteral("Date"));
    sheet.field(QStringLiteral("C11"));
    return sheet.part();
}

QByteArray pageC(SharedStrings &strings)
{
    Sheet sheet(strings);
    sheet.column(1, 1, 4);
    sheet.column(2, 2, 8);
    sheet.column(3, 4, 32);
    sheet.column(5, 5, 18);
    sheet.column(6, 6, 14);
    sheet.column(7, 7, 20);
    sheet.label(QStringLiteral("B1"), QStringLiteral("FIAP DISTINCTIONS - CATEGORY A"), Style::title);
    sheet.merge(QStringLiteral("B1:G1"));
    sheet.label(QStringLiteral("B3"), QStringLiteral("Page C: the salon results of the submitted and further works"), Style::note);
    sheet.merge(QStringLiteral("B3:G3"));
    sheet.label(QStringLiteral("B5"), QStringLiteral("One row per acceptance or award; the works of one image share a number."), Style::note);
    sheet.merge(QStringLiteral("B5:G5"));
    sheet.label(QStringLiteral("B7"), QStringLiteral("Applicant"));
    sheet.formula(QStringLiteral("C7"), QStringLiteral("'Page A'!B20"));
    sheet.label(QStringLiteral("B12"), QStringLiteral("No."), Style::header);
    sheet.label(QStringLiteral("C12"), QStringLiteral("Title of the work"), Style::header);
    sheet.label(QStringLiteral("D12"), QStringLiteral("Salon"), Style::header);
    sheet.label(QStringLiteral("E12"), QStringLiteral("Country"), Style::header);
    sheet.label(QStringLiteral("F12"), QStringLiteral("FIAP patronage"), Style::header);
    sheet.label(QStringLiteral("G12"), QStringLiteral("Award"), Style::header);
    for (int row = 13; row <= 1512; ++row) {
        for (const char *column : {"B", "C", "D", "E", "F", "G"})
            sheet.field(QString::fromLatin1(column) + QString::number(row), Style::evidence);
    }
    return sheet.part();
}

QByteArray text(const char *xml)
{
    return QByteArray(xml);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: velorine-fiap-template OUTPUT.xlsx\n";
        return 2;
    }
    SharedStrings strings;
    const QByteArray sheet1 = pageA(strings);
    const QByteArray sheet2 = declarationSheet(strings, QStringLiteral("Page B: declaration of authorship"),
                                               QStringLiteral("I declare that I am the author of the works listed in this application."));
    const QByteArray sheet3 = declarationSheet(strings, QStringLiteral("Page B2: consent"),
                                               QStringLiteral("I agree that FIAP may reproduce the submitted works for the distinction catalogue."));
    const QByteArray sheet4 = pageC(strings);

    const QList<ZipEntryData> entries = {
        {QStringLiteral("[Content_Types].xml"),
         text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet3.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet4.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
              "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
              "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
              "</Types>")},
        {QStringLiteral("_rels/.rels"),
         text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
              "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
              "</Relationships>")},
        {QStringLiteral("docProps/core.xml"),
         text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>FIAP Category A application (stand-in)</dc:title>"
              "</cp:coreProperties>")},
        {QStringLiteral("xl/workbook.xml"),
         text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>"
              "<sheet name=\"Page A\" sheetId=\"1\" r:id=\"rId1\"/>"
              "<sheet name=\"Page B\" sheetId=\"2\" r:id=\"rId2\"/>"
              "<sheet name=\"Page B2\" sheetId=\"3\" r:id=\"rId3\"/>"
              "<sheet name=\"Page C\" sheetId=\"4\" r:id=\"rId4\"/>"
              "</sheets><calcPr calcId=\"152511\"/></workbook>")},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
              "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
              "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet3.xml\"/>"
              "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet4.xml\"/>"
              "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
              "<Relationship Id=\"rId6\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
              "</Relationships>")},
        {QStringLiteral("xl/styles.xml"),
         text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
              "<fonts count=\"4\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
              "<font><b/><sz val=\"16\"/><name val=\"Calibri\"/></font>"
              "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font>"
              "<font><i/><sz val=\"10\"/><name val=\"Calibri\"/></font></fonts>"
              "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
              "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFDDE6F0\"/></patternFill></fill></fills>"
              "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
              "<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom style=\"thin\"/><diagonal/></border></borders>"
              "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
              "<cellXfs count=\"7\">"
              "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
              "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
              "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
              "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\"/>"
              "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\"/>"
              "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\"/>"
              "<xf numFmtId=\"0\" fontId=\"3\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
              "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
              "</styleSheet>")},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheet1},
        {QStringLiteral("xl/worksheets/sheet2.xml"), sheet2},
        {QStringLiteral("xl/worksheets/sheet3.xml"), sheet3},
        {QStringLiteral("xl/worksheets/sheet4.xml"), sheet4},
        {QStringLiteral("xl/sharedStrings.xml"), strings.part()},
    };
    ZipError zipError;
    const std::optional<QByteArray> archive = ZipArchive::createArchiveData(entries, &zipError);
    if (!archive) {
        err << zipError.description() << '\n';
        return 1;
    }
    if (const auto fileError = AtomicFile::write(QString::fromLocal8Bit(argv[1]), *archive)) {
        err << fileError->description() << '\n';
        return 1;
    }
    return 0;
}
