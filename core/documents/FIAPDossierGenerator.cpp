#include "documents/FIAPDossierGenerator.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/AtomicFile.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "formats/WorksheetCellPatching.h"
#include "formats/WorksheetPatchError.h"
#include "formats/ZipArchive.h"

namespace FIAPDossierGenerator {

using namespace WorksheetCellPatching;

namespace {

const QString pageAPath = QStringLiteral("xl/worksheets/sheet1.xml");
const QString pageCPath = QStringLiteral("xl/worksheets/sheet4.xml");
const QString sheet2Path = QStringLiteral("xl/worksheets/sheet2.xml");
const QString sheet3Path = QStringLiteral("xl/worksheets/sheet3.xml");
const QString workbookPath = QStringLiteral("xl/workbook.xml");
const QString stylesPath = QStringLiteral("xl/styles.xml");

QString decodedPart(const QByteArray &part, const QString &path)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(part);
    if (decoder.hasError())
        throw FIAPDossierGeneratorError::invalidWorksheetXML(path);
    return text;
}

QString joinedNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts) {
        const QString trimmed = TextServices::trimmed(part);
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept.join(separator);
}

// The result text of a FIAP award; empty for every other result.
QString awardText(const EntryModel *entry)
{
    if (!entry)
        return {};
    switch (entry->status()) {
    case EntryStatus::fiapGoldMedal:
    case EntryStatus::fiapSilverMedal:
    case EntryStatus::fiapBronzeMedal:
    case EntryStatus::fiapRibbon:
        return rawValue(entry->status());
    default:
        return {};
    }
}

QString salonName(const FIAPResultRecord &record)
{
    const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
    return salon ? salon->name() : QString();
}

QString countryName(const FIAPResultRecord &record)
{
    return unambiguousCountryName(record.country.rawValue()).value_or(QString());
}

// Page C's rows: image groups in first-appearance order, stably sorted by title; within an image,
// results by salon name ignoring case, then by the exact name, then by entry identifier.
QList<QList<FIAPResultRecord>> orderedEvidenceGroups(const QList<FIAPResultRecord> &records)
{
    const QHash<QString, QList<FIAPResultRecord>> byImage = groupFIAPResultRecordsByImageID(records);
    struct Group {
        QByteArray titleKey;
        QList<FIAPResultRecord> records;
    };
    std::vector<Group> groups;
    QSet<QString> seen;
    for (const FIAPResultRecord &record : records) {
        if (seen.contains(record.imageID))
            continue;
        seen.insert(record.imageID);
        groups.push_back({TextServices::localizedCaseInsensitiveKey(record.imageTitle), byImage.value(record.imageID)});
    }
    stableSortInPlace(groups, [](const Group &a, const Group &b) { return a.titleKey.compare(b.titleKey) < 0; });

    QList<QList<FIAPResultRecord>> ordered;
    ordered.reserve(qsizetype(groups.size()));
    for (Group &group : groups) {
        struct Row {
            QByteArray salonKey;
            QString salon;
            QString entryID;
            FIAPResultRecord record;
        };
        std::vector<Row> rows;
        rows.reserve(std::size_t(group.records.size()));
        for (const FIAPResultRecord &record : std::as_const(group.records)) {
            const QString salon = salonName(record);
            rows.push_back({TextServices::localizedCaseInsensitiveKey(salon), salon,
                            record.entry ? record.entry->id() : QString(), record});
        }
        stableSortInPlace(rows, [](const Row &a, const Row &b) {
            if (const int byCase = a.salonKey.compare(b.salonKey); byCase != 0)
                return byCase < 0;
            if (const int exact = TextServices::codePointCompare(a.salon, b.salon); exact != 0)
                return exact < 0;
            return TextServices::codePointCompare(a.entryID, b.entryID) < 0;
        });
        QList<FIAPResultRecord> sorted;
        sorted.reserve(qsizetype(rows.size()));
        for (Row &row : rows)
            sorted.append(std::move(row.record));
        ordered.append(std::move(sorted));
    }
    return ordered;
}

QByteArray readPart(const ZipArchive &archive, const QString &path)
{
    if (!archive.contains(path))
        throw FIAPDossierGeneratorError::missingWorksheet(path);
    ZipError error;
    const std::optional<QByteArray> data = archive.read(path, &error);
    if (!data)
        throw FIAPDossierGeneratorError::passedThrough(error.description());
    return *data;
}

// The patched text with its rows tall enough for the texts written.
QByteArray finished(WorksheetPatcher &sheet, const WorkbookTextStyles &styles)
{
    const QList<WrittenText> written = sheet.writtenTexts();
    return WorksheetRowFitting::holdingTexts(sheet.finish(), written, styles).toUtf8();
}

// Cuts the texts written into the sheet to what their cells show (CellTextFitting).
void fitTexts(WorksheetPatcher &sheet, const std::shared_ptr<const WorksheetRowFitting::CellTextFitting> &fitting)
{
    sheet.setTextFitting([fitting](const QString &reference, int style, const QString &text) {
        return fitting->shown(reference, style, text);
    });
}

// The cells of Page A that hold the given names and the surname, the cell whose formula joins them
// into the applicant's name, TRIM(E23&" "&B23), and the cell of the other sheets whose formula
// shows that name again.
const QString givenNamesCell = QStringLiteral("E23");
const QString surnameCell = QStringLiteral("B23");
const QString joinedNameCell = QStringLiteral("B20");
const QString shownNameCell = QStringLiteral("C7");

} // namespace

QString applicantName(const FIAPDossierApplicantSnapshot &applicant)
{
    return joinedNonEmpty({applicant.givenNames, applicant.surname}, QStringLiteral(" "));
}

qint64 serialDayNumber(const QDate &day)
{
    static const QDate epoch(1899, 12, 30);
    return epoch.daysTo(day);
}

QByteArray patchPageA(const QByteArray &part, const FIAPDossierSnapshot &snapshot,
                      const WorkbookTextStyles &styles)
{
    WorksheetPatcher sheet(decodedPart(part, pageAPath));
    fitTexts(sheet, std::make_shared<WorksheetRowFitting::CellTextFitting>(decodedPart(part, pageAPath), styles));
    const FIAPDossierApplicantSnapshot &applicant = snapshot.applicant;
    const QDate day = snapshot.generationDate.toLocalTime().date();

    sheet.replaceCellWithText(QStringLiteral("B8"), shortCode(snapshot.targetDistinction));
    sheet.replaceCellWithNumber(QStringLiteral("D8"), QString::number(day.year()));
    sheet.replaceCellWithText(QStringLiteral("F8"),
                              unambiguousCountryName(applicant.fiapApplicationCountry).value_or(QString()));
    sheet.replaceCellWithText(QStringLiteral("B10"), applicant.federation);
    sheet.replaceCellWithNumber(QStringLiteral("F10"), QString::number(serialDayNumber(day)));
    sheet.replaceCellWithText(QStringLiteral("E12"),
                              officialCountryCode(applicant.fiapApplicationCountry).value_or(QString()));
    sheet.replaceCellWithText(QStringLiteral("F20"),
                              applicant.fiapFormSex == FIAPFormSex::male ? QStringLiteral("Yes") : QString());
    sheet.replaceCellWithText(QStringLiteral("F21"),
                              applicant.fiapFormSex == FIAPFormSex::female ? QStringLiteral("Yes") : QString());
    sheet.replaceCellKeepingFormula(joinedNameCell, applicantName(applicant));
    sheet.replaceCellWithText(surnameCell, applicant.surname);
    sheet.replaceCellWithText(givenNamesCell, applicant.givenNames);
    sheet.replaceCellWithText(QStringLiteral("B25"), applicant.nationality);
    sheet.replaceCellWithText(QStringLiteral("F25"), applicant.dateOfBirth);
    sheet.replaceCellWithText(QStringLiteral("B27"),
                              joinedNonEmpty({applicant.address1, applicant.address2, applicant.region},
                                             QStringLiteral(", ")));
    sheet.replaceCellWithText(QStringLiteral("B28"),
                              joinedNonEmpty({applicant.postcode, applicant.city}, QStringLiteral(" ")));
    sheet.replaceCellWithText(QStringLiteral("B29"), applicant.email);
    sheet.replaceCellWithText(QStringLiteral("A32"), applicant.fiapLifeCardNumber);
    sheet.replaceCellWithText(QStringLiteral("D32"), applicant.fiapProfileNumber);

    for (qsizetype index = 0; index < snapshot.selectedSubmissionWorks.size(); ++index) {
        const FIAPApplicationEligibleWork &work = snapshot.selectedSubmissionWorks.at(index);
        const auto representative =
            std::find_if(snapshot.submissionRepresentatives.cbegin(), snapshot.submissionRepresentatives.cend(),
                         [&work](const FIAPDossierSubmissionRepresentative &r) { return r.imageID == work.imageID; });
        if (representative == snapshot.submissionRepresentatives.cend())
            throw FIAPDossierGeneratorError::invalidSnapshot(QStringLiteral(
                "Representative evidence must be selected for each of the five submitted photographs."));
        const QString row = QString::number(37 + index);
        sheet.replaceCellWithText(QStringLiteral("A") + row, work.imageTitle);
        sheet.replaceCellWithText(QStringLiteral("C") + row, awardText(representative->record.entry));
        sheet.replaceCellWithText(QStringLiteral("E") + row, representative->record.patronageReference);
        sheet.replaceCellWithText(QStringLiteral("F") + row, countryName(representative->record));
    }
    return finished(sheet, styles);
}

QByteArray patchPageC(const QByteArray &part, const FIAPDossierSnapshot &snapshot,
                      const WorkbookTextStyles &styles)
{
    WorksheetPatcher sheet(decodedPart(part, pageCPath));
    fitTexts(sheet, std::make_shared<WorksheetRowFitting::CellTextFitting>(decodedPart(part, pageCPath), styles));
    // Its formula shows Page A's name, which its row must hold too.
    sheet.noteShownText(shownNameCell, applicantName(snapshot.applicant));
    qint64 row = 13;
    qint64 groupNumber = 0;
    for (const QList<FIAPResultRecord> &group : orderedEvidenceGroups(snapshot.evidenceRecords)) {
        ++groupNumber;
        for (const FIAPResultRecord &record : group) {
            const QString rowText = QString::number(row);
            sheet.replaceCellWithNumber(QStringLiteral("B") + rowText, QString::number(groupNumber));
            sheet.replaceCellWithText(QStringLiteral("C") + rowText, record.imageTitle);
            sheet.replaceCellWithText(QStringLiteral("D") + rowText, salonName(record));
            sheet.replaceCellWithText(QStringLiteral("E") + rowText, countryName(record));
            sheet.replaceCellWithText(QStringLiteral("F") + rowText, record.patronageReference);
            sheet.replaceCellWithText(QStringLiteral("G") + rowText, awardText(record.entry));
            ++row;
        }
    }
    return finished(sheet, styles);
}

QByteArray patchApplicantNameSheet(const QByteArray &part, const QString &partPath,
                                   const FIAPDossierSnapshot &snapshot, const WorkbookTextStyles &styles)
{
    WorksheetPatcher sheet(decodedPart(part, partPath));
    fitTexts(sheet, std::make_shared<WorksheetRowFitting::CellTextFitting>(decodedPart(part, partPath), styles));
    sheet.replaceCellKeepingFormula(shownNameCell, applicantName(snapshot.applicant));
    return finished(sheet, styles);
}

QByteArray forceFullRecalculation(const QByteArray &workbookPart)
{
    QString text = decodedPart(workbookPart, workbookPath);
    const QString element =
        QStringLiteral("<calcPr calcId=\"191028\" calcMode=\"auto\" fullCalcOnLoad=\"1\" forceFullCalc=\"1\"/>");
    static const QRegularExpression selfClosing(QStringLiteral("<calcPr\\b[^>]*/>"));
    static const QRegularExpression opening(QStringLiteral("<calcPr\\b[^>]*>"));
    if (const QRegularExpressionMatch match = selfClosing.match(text); match.hasMatch()) {
        text.replace(match.capturedStart(), match.capturedLength(), element);
        return text.toUtf8();
    }
    if (const QRegularExpressionMatch match = opening.match(text); match.hasMatch()) {
        const qsizetype close = text.indexOf(QLatin1String("</calcPr>"), match.capturedEnd());
        if (close >= 0) {
            text.replace(match.capturedStart(), close + 9 - match.capturedStart(), element);
            return text.toUtf8();
        }
    }
    qsizetype insertAt = text.indexOf(QLatin1String("<extLst>"));
    if (insertAt < 0)
        insertAt = text.indexOf(QLatin1String("</workbook>"));
    if (insertAt < 0)
        throw FIAPDossierGeneratorError::invalidWorksheetXML(workbookPath);
    text.insert(insertAt, element);
    return text.toUtf8();
}

FIAPDossierGenerationResult generate(const FIAPDossierSnapshot &snapshot, const QString &outputPath)
{
    return generateFromTemplate(snapshot, templatePath(), outputPath);
}

FIAPDossierGenerationResult generateFromTemplate(const FIAPDossierSnapshot &snapshot,
                                                 const std::optional<QString> &template_, const QString &outputPath)
{
    validate(snapshot);
    if (!template_)
        throw FIAPDossierGeneratorError::templateMissing();

    ZipError zipError;
    const std::unique_ptr<ZipArchive> source = ZipArchive::openForReading(*template_, &zipError);
    if (!source)
        throw FIAPDossierGeneratorError::unreadableTemplate();
    for (const QString &path : {pageAPath, pageCPath}) {
        if (!source->contains(path))
            throw FIAPDossierGeneratorError::missingWorksheet(path);
    }

    // Read, never changed: which cells wrap their text, in which font.
    const WorkbookTextStyles styles = source->contains(stylesPath)
                                          ? WorkbookTextStyles::fromStylesPart(readPart(*source, stylesPath))
                                          : WorkbookTextStyles();
    const QByteArray pageA = readPart(*source, pageAPath);
    const QByteArray pageC = readPart(*source, pageCPath);
    const QByteArray sheet2 = readPart(*source, sheet2Path);
    const QByteArray sheet3 = readPart(*source, sheet3Path);
    QHash<QString, QByteArray> parts;
    try {
        parts.insert(pageAPath, patchPageA(pageA, snapshot, styles));
        parts.insert(pageCPath, patchPageC(pageC, snapshot, styles));
        parts.insert(sheet2Path, patchApplicantNameSheet(sheet2, sheet2Path, snapshot, styles));
        parts.insert(sheet3Path, patchApplicantNameSheet(sheet3, sheet3Path, snapshot, styles));
    } catch (const WorksheetPatchError &error) {
        // The template lacks a cell the dossier fills in.
        throw FIAPDossierGeneratorError::invalidWorksheetXML(QStringLiteral("cell ") + error.reference());
    }
    parts.insert(workbookPath, forceFullRecalculation(readPart(*source, workbookPath)));

    writeOutput(*template_, outputPath, parts);
    return {outputPath, snapshot.evidenceRecords.size()};
}

void writeOutput(const QString &templatePath, const QString &outputPath, const QHash<QString, QByteArray> &parts)
{
    ZipError zipError;
    const std::unique_ptr<ZipArchive> copy = ZipArchive::openCopyForUpdate(templatePath, &zipError);
    if (!copy)
        throw FIAPDossierGeneratorError::outputFailed(
            QStringLiteral("Velorine could not open the output workbook for patching."));
    for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
        if (!copy->replaceEntry(part.key(), part.value(), &zipError))
            throw FIAPDossierGeneratorError::passedThrough(zipError.description());
    }
    const std::optional<QByteArray> archive = copy->archiveData(&zipError);
    if (!archive)
        throw FIAPDossierGeneratorError::passedThrough(zipError.description());
    if (const std::optional<FileError> fileError = AtomicFile::write(outputPath, *archive))
        throw FIAPDossierGeneratorError::passedThrough(fileError->description());
}

} // namespace FIAPDossierGenerator
