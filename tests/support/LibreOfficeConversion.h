#pragma once

// Reads a workbook back through LibreOffice Calc (headless): every sheet is converted to its own
// UTF-8 CSV file "<workbook base name>-<sheet>.csv", or the workbook is printed to a PDF file as
// its print areas and page set-up say. Tests that use it skip where LibreOffice is not installed.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace LibreOfficeConversion {

inline QString sofficePath()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Runs LibreOffice's conversion of the workbooks with the given filter into outputFolder, in one
// run of LibreOffice with a private profile in profileFolder. Returns LibreOffice's output when
// the conversion failed, else an empty text.
inline QString convert(const QStringList &workbooks, const QString &filter, const QString &outputFolder,
                       const QString &profileFolder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(
        sofficePath(),
        QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileFolder).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--norestore"),
                    QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outputFolder} +
            workbooks);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return QStringLiteral("LibreOffice failed: ") + QString::fromUtf8(process.readAll());
    return {};
}

inline QString convert(const QString &workbook, const QString &filter, const QString &outputFolder,
                       const QString &profileFolder)
{
    return convert(QStringList{workbook}, filter, outputFolder, profileFolder);
}

// Converts the workbook into CSV files in csvFolder. Cells hold their values as stored (a date is
// its serial number) unless `asShown`, where they hold the text their number format shows.
inline QString convertSheetsToCSV(const QString &workbook, const QString &csvFolder, const QString &profileFolder,
                                  bool asShown = false)
{
    // Comma-separated, double quotes, UTF-8, every sheet to its own file.
    const QString filter = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,%1,false,false,-1")
                               .arg(asShown ? QStringLiteral("true") : QStringLiteral("false"));
    return convert(workbook, filter, csvFolder, profileFolder);
}

// Prints the workbook to "<workbook base name>.pdf" in pdfFolder.
inline QString convertToPDF(const QString &workbook, const QString &pdfFolder, const QString &profileFolder)
{
    return convert(workbook, QStringLiteral("pdf"), pdfFolder, profileFolder);
}

// Prints each workbook to "<its base name>.pdf" in pdfFolder, all in one run of LibreOffice.
inline QString convertAllToPDF(const QStringList &workbooks, const QString &pdfFolder,
                               const QString &profileFolder)
{
    return convert(workbooks, QStringLiteral("pdf"), pdfFolder, profileFolder);
}

// Saves the workbook again as LibreOffice reads it, as "<workbook base name>.xlsx" in xlsxFolder:
// its worksheets then hold the row heights LibreOffice took from it.
inline QString resaveAsXlsx(const QString &workbook, const QString &xlsxFolder, const QString &profileFolder)
{
    return convert(workbook, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), xlsxFolder, profileFolder);
}

// The height in points of every row of a worksheet part that states one, by row number.
inline QMap<qint64, double> rowHeights(const QByteArray &worksheet)
{
    static const QRegularExpression row(QStringLiteral(R"re(<row\b[^>]*>)re"));
    static const QRegularExpression number(QStringLiteral(R"re(\br="(\d+)")re"));
    static const QRegularExpression height(QStringLiteral(R"re(\bht="([\d.]+)")re"));
    QMap<qint64, double> heights;
    const QString text = QString::fromUtf8(worksheet);
    for (auto tags = row.globalMatch(text); tags.hasNext();) {
        const QString tag = tags.next().captured();
        const QRegularExpressionMatch r = number.match(tag);
        const QRegularExpressionMatch h = height.match(tag);
        if (r.hasMatch() && h.hasMatch())
            heights.insert(r.captured(1).toLongLong(), h.captured(1).toDouble());
    }
    return heights;
}

// The CSV text of one sheet, or a note naming the files that are there.
inline QString sheetCSV(const QString &csvFolder, const QString &baseName, const QString &sheet)
{
    QFile file(csvFolder + QLatin1Char('/') + baseName + QLatin1Char('-') + sheet + QStringLiteral(".csv"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing: ") + QDir(csvFolder).entryList().join(QStringLiteral(", ")) + QLatin1Char(')');
    return QString::fromUtf8(file.readAll());
}

} // namespace LibreOfficeConversion
