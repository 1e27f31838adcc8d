/*
 * Builds the FIAP dossier by patching worksheet XML inside a copy of the template workbook.
 * write() opens the template, reads its styles and the four worksheet parts it patches, names them
 * from the workbook's relationships, and computes once, through dossierTexts(), the texts Page A
 * receives and what the sheets' formulas derive from them. Each patched*() function then rewrites
 * one sheet from that shared WorkbookTextJoins, and forceFullRecalculation() edits the workbook
 * part. writeOutput() replaces those parts in a fresh copy of the template and writes the archive
 * atomically; patchPageA() and patchPageC() run the same per-sheet steps on a single part with no
 * workbook around it.
 */
#include "documents/FIAPDossierGenerator.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <pugixml.hpp>

#include "formats/WorkbookTextJoins.h"
#include "formats/WorksheetCellPatching.h"
#include "formats/WorksheetPatchError.h"
#include "formats/XmlText.h"
#include "formats/ZipArchive.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/AtomicFile.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"

namespace FIAPDossierGenerator {

using namespace WorksheetCellPatching;

namespace {

// Fixed part paths inside the template archive; sheet2 and sheet3 are patched only for their
// formula results, never for entered values.
const QString pageAPath = QStringLiteral("xl/worksheets/sheet1.xml");
const QString pageCPath = QStringLiteral("xl/worksheets/sheet4.xml");
const QString sheet2Path = QStringLiteral("xl/worksheets/sheet2.xml");
const QString sheet3Path = QStringLiteral("xl/worksheets/sheet3.xml");
const QString workbookPath = QStringLiteral("xl/workbook.xml");
const QString stylesPath = QStringLiteral("xl/styles.xml");

// Stateless decoding of the whole part at once; any malformed UTF-8 sequence is reported as
// invalid worksheet XML for that path rather than letting replacement characters reach the output.
QString decodedPart(const QByteArray &part, const QString &path)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(part);
    if (decoder.hasError())
        throw FIAPDossierGeneratorError::invalidWorksheetXML(path);
    return text;
}

// Trims each piece and drops the ones left empty, so absent pieces leave no stray separators: {" a
// ", "", "b"} joined with ", " gives "a, b", and all-empty pieces give an empty string.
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
    // A record with no entry has no award.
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

// Flattens a result record into plain values so the dossier content keeps no pointer to a model; a
// record without an entry gives an empty entry ID, salon name and award text.
FIAPDossierResult resultOf(const FIAPResultRecord &record)
{
    const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
    return {record.entry ? record.entry->id() : QString(),
            record.imageID,
            record.imageTitle,
            salon ? salon->name() : QString(),
            awardText(record.entry),
            record.country,
            record.patronageReference};
}

// Empty when the stored country value has no unambiguous name.
QString countryName(const FIAPDossierResult &record)
{
    return unambiguousCountryName(record.country.rawValue()).value_or(QString());
}

// Page C's rows: image groups in first-appearance order, stably sorted by title; within an image,
// results by salon name ignoring case, then by the exact name, then by entry identifier.
QList<QList<FIAPDossierResult>> orderedEvidenceGroups(const QList<FIAPDossierResult> &records)
{
    // The title key is taken from the first record seen for the image, so later records of that
    // image cannot move the group.
    struct Group {
        QByteArray titleKey;
        QList<FIAPDossierResult> records;
    };
    std::vector<Group> groups;
    QHash<QString, std::size_t> groupOfImage;
    for (const FIAPDossierResult &record : records) {
        // Grouping is by image ID, not by title: two images with equal titles remain separate
        // groups.
        const auto found = groupOfImage.constFind(record.imageID);
        if (found != groupOfImage.cend()) {
            groups[*found].records.append(record);
            continue;
        }
        groupOfImage.insert(record.imageID, groups.size());
        groups.push_back({TextServices::localizedCaseInsensitiveKey(record.imageTitle), {record}});
    }
    // Stable, so groups with equal title keys keep the order in which their images first appeared
    // in the input.
    stableSortInPlace(groups, [](const Group &a, const Group &b) { return a.titleKey.compare(b.titleKey) < 0; });

    QList<QList<FIAPDossierResult>> ordered;
    ordered.reserve(qsizetype(groups.size()));
    for (Group &group : groups) {
        // Caches the case-insensitive salon key so it is computed once per row instead of on each
        // comparison.
        struct Row {
            QByteArray salonKey;
            QString salon;
            QString entryID;
            FIAPDossierResult record;
        };
        std::vector<Row> rows;
        rows.reserve(std::size_t(group.records.size()));
        for (const FIAPDossierResult &record : std::as_const(group.records))
            rows.push_back({TextServices::localizedCaseInsensitiveKey(record.salonName), record.salonName,
                            record.entryID, record});
        // Three tie-breaks: salons differing only in case are ordered by exact code points, and
        // results at the same salon by entry identifier.
        stableSortInPlace(rows, [](const Row &a, const Row &b) {
            if (const int byCase = a.salonKey.compare(b.salonKey); byCase != 0)
                return byCase < 0;
            if (const int exact = TextServices::codePointCompare(a.salon, b.salon); exact != 0)
                return exact < 0;
            return TextServices::codePointCompare(a.entryID, b.entryID) < 0;
        });
        QList<FIAPDossierResult> sorted;
        sorted.reserve(qsizetype(rows.size()));
        for (Row &row : rows)
            sorted.append(std::move(row.record));
        ordered.append(std::move(sorted));
    }
    return ordered;
}

// Separates an absent part, reported as a missing worksheet, from one the archive fails to read,
// whose zip error description is passed through.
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
    // Taken before finish(), because row fitting needs both the finished XML and the list of texts
    // written with their cells and styles.
    const QList<WrittenText> written = sheet.writtenTexts();
    return WorksheetRowFitting::holdingTexts(sheet.finish(), written, styles).toUtf8();
}

// Cuts the texts written into the sheet to what their cells show (CellTextFitting).
void fitTexts(WorksheetPatcher &sheet, const std::shared_ptr<const WorksheetRowFitting::CellTextFitting> &fitting)
{
    // The shared_ptr is captured by value so the fitting stays alive for as long as the patcher
    // keeps this callback.
    sheet.setTextFitting([fitting](const QString &reference, int style, const QString &text) {
        return fitting->shown(reference, style, text);
    });
}

// The texts the snapshot writes into Page A, by cell in the order written.
QList<std::pair<QString, QString>> pageATexts(const FIAPDossierContent &snapshot)
{
    const FIAPDossierApplicantSnapshot &applicant = snapshot.applicant;
    // Each reference is written once; F20 and F21 get "Yes" only for male and female respectively,
    // so any other form sex leaves both empty.
    QList<std::pair<QString, QString>> texts{
        {QStringLiteral("B8"), shortCode(snapshot.targetDistinction)},
        {QStringLiteral("F8"), unambiguousCountryName(applicant.fiapApplicationCountry).value_or(QString())},
        {QStringLiteral("B10"), applicant.federation},
        {QStringLiteral("E12"), officialCountryCode(applicant.fiapApplicationCountry).value_or(QString())},
        {QStringLiteral("F20"),
         applicant.fiapFormSex == FIAPFormSex::male ? QStringLiteral("Yes") : QString()},
        {QStringLiteral("F21"),
         applicant.fiapFormSex == FIAPFormSex::female ? QStringLiteral("Yes") : QString()},
        {QStringLiteral("B23"), applicant.surname},
        {QStringLiteral("E23"), applicant.givenNames},
        {QStringLiteral("B25"), applicant.nationality},
        {QStringLiteral("F25"), applicant.dateOfBirth},
        {QStringLiteral("B27"),
         joinedNonEmpty({applicant.address1, applicant.address2, applicant.region}, QStringLiteral(", "))},
        {QStringLiteral("B28"), joinedNonEmpty({applicant.postcode, applicant.city}, QStringLiteral(" "))},
        {QStringLiteral("B29"), applicant.email},
        {QStringLiteral("A32"), applicant.fiapLifeCardNumber},
        {QStringLiteral("D32"), applicant.fiapProfileNumber},
    };
    // Each submission fills one row from row 37: the first goes to row 37, the fifth to row 41.
    for (qsizetype index = 0; index < snapshot.submissions.size(); ++index) {
        const FIAPDossierContent::Submission &work = snapshot.submissions.at(index);
        // A missing representative stops generation, because the award, patronage and country
        // cells of the row come from that record.
        if (!work.representative)
            throw FIAPDossierGeneratorError::invalidSnapshot(QStringLiteral(
                "Representative evidence must be selected for each of the five submitted photographs."));
        const QString row = QString::number(37 + index);
        texts.append({QStringLiteral("A") + row, work.imageTitle});
        texts.append({QStringLiteral("C") + row, work.representative->awardText});
        texts.append({QStringLiteral("E") + row, work.representative->patronageReference});
        texts.append({QStringLiteral("F") + row, countryName(*work.representative)});
    }
    return texts;
}

// A worksheet of the template: its part's path, its name in the workbook and its text.
struct Sheet {
    QString path;
    QString name;
    QString text;
};

// The names the workbook part gives its worksheets, by the paths of their parts; a worksheet the
// workbook does not name is named by its path, which no formula can name.
QHash<QString, QString> sheetNames(const ZipArchive &archive)
{
    // Without the workbook part or its relationships, or when either fails to parse, the map is
    // empty and every sheet is then named by its path.
    const QString relationshipsPath = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (!archive.contains(workbookPath) || !archive.contains(relationshipsPath))
        return {};
    const QByteArray workbook = readPart(archive, workbookPath);
    const QByteArray relationships = readPart(archive, relationshipsPath);
    pugi::xml_document workbookDocument;
    pugi::xml_document relationshipsDocument;
    if (!workbookDocument.load_buffer(workbook.constData(), std::size_t(workbook.size())) ||
        !relationshipsDocument.load_buffer(relationships.constData(), std::size_t(relationships.size())))
        return {};
    QHash<QString, QString> targets;
    for (const pugi::xml_node &relationship :
         relationshipsDocument.child("Relationships").children("Relationship")) {
        QString target = QString::fromUtf8(relationship.attribute("Target").value());
        // Targets are relative to xl/ unless absolute: "worksheets/sheet1.xml" becomes
        // "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml" just loses its leading
        // slash.
        target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        targets.insert(QString::fromUtf8(relationship.attribute("Id").value()), target);
    }
    QHash<QString, QString> names;
    for (const pugi::xml_node &sheet : workbookDocument.child("workbook").child("sheets").children("sheet")) {
        // The relationship's id, whatever prefix the workbook gives its namespace.
        QString id;
        for (const pugi::xml_attribute &attribute : sheet.attributes()) {
            if (QByteArrayView(attribute.name()).endsWith(":id"))
                id = QString::fromUtf8(attribute.value());
        }
        // A sheet whose relationship id has no target gets no entry.
        if (targets.contains(id))
            names.insert(targets.value(id), QString::fromUtf8(sheet.attribute("name").value()));
    }
    return names;
}

// The texts the dossier writes into Page A (`pageA`, one of `sheets`) as their cells show them,
// with what the sheets' formulas compute from them: the texts those formulas join are cut so that
// each result stays within what a cell holds and shows whole in its formula's cell.
WorkbookTextJoins dossierTexts(const FIAPDossierContent &snapshot, const QList<Sheet> &sheets,
                               const Sheet &pageA, const WorkbookTextStyles &styles)
{
    using WorksheetRowFitting::CellTextFitting;
    // Every sheet is registered under its name so that a formula naming another sheet resolves its
    // cells; each gets its own fitting built from that sheet's XML and the styles.
    QList<std::pair<QString, QString>> named;
    QHash<QString, std::shared_ptr<const CellTextFitting>> fittings;
    for (const Sheet &sheet : sheets) {
        named.append({sheet.name, sheet.text});
        fittings.insert(sheet.name, std::make_shared<CellTextFitting>(sheet.text, styles));
    }
    WorkbookTextJoins texts(named);
    // pageA must be one of the sheets, since its fitting is looked up by name; patchPageA passes a
    // one-sheet list whose only name is empty.
    const std::shared_ptr<const CellTextFitting> pageAFitting = fittings.value(pageA.name);
    // Each text is trimmed, converted to how a cell shows it, then cut to what its Page A cell
    // shows, all before any formula result is computed from it.
    for (const auto &[reference, text] : pageATexts(snapshot))
        texts.setText({pageA.name, reference},
                      pageAFitting->shown(reference, XmlText::cellTextAsShown(TextServices::trimmed(text))));
    // A joined result is accepted once its cell's fitting shows it unchanged; a cell on a sheet
    // without a fitting accepts any result.
    texts.cutJoinedTexts([&fittings](const WorkbookTextJoins::Cell &cell, const QString &result) {
        const std::shared_ptr<const CellTextFitting> fitting = fittings.value(cell.sheet);
        return !fitting || fitting->shown(cell.reference, result) == result;
    });
    return texts;
}

QByteArray patchedPageA(const Sheet &pageA, const FIAPDossierContent &snapshot,
                        const WorkbookTextJoins &texts, const WorkbookTextStyles &styles)
{
    WorksheetPatcher sheet(pageA.text);
    fitTexts(sheet, std::make_shared<WorksheetRowFitting::CellTextFitting>(pageA.text, styles));
    // The local calendar day of generation: D8 gets its year and F10 its serial day number, both
    // written as numbers, not text.
    const QDate day = snapshot.generationDate.toLocalTime().date();
    sheet.replaceCellWithNumber(QStringLiteral("D8"), QString::number(day.year()));
    sheet.replaceCellWithNumber(QStringLiteral("F10"), QString::number(serialDayNumber(day)));
    // Same references as set in dossierTexts, since both calls use the same snapshot; the value
    // written is the cut text from texts, not the raw snapshot field.
    for (const auto &[reference, text] : pageATexts(snapshot))
        sheet.replaceCellWithText(reference, texts.text({pageA.name, reference}));
    // Its formulas' results as they recompute them, so that a reader that does not recompute
    // shows the same.
    for (const QString &reference : texts.formulaCells(pageA.name))
        sheet.replaceCellKeepingFormula(reference, texts.text({pageA.name, reference}));
    return finished(sheet, styles);
}

QByteArray patchedPageC(const Sheet &pageC, const FIAPDossierContent &snapshot,
                        const WorkbookTextJoins &texts, const WorkbookTextStyles &styles)
{
    WorksheetPatcher sheet(pageC.text);
    fitTexts(sheet, std::make_shared<WorksheetRowFitting::CellTextFitting>(pageC.text, styles));
    // What its formulas show (the applicant's name from Page A) its rows must hold too.
    for (const QString &reference : texts.formulaCells(pageC.name))
        sheet.noteShownText(reference, texts.text({pageC.name, reference}));
    // Evidence starts at row 13 with one row per result, the results of one image group on
    // consecutive rows.
    qint64 row = 13;
    // Column B numbers image groups from 1, shared by all results of an image: two results of the
    // first image and one of the second give 1, 1, 2 in rows 13 to 15.
    qint64 groupNumber = 0;
    for (const QList<FIAPDossierResult> &group : orderedEvidenceGroups(snapshot.evidenceRecords)) {
        ++groupNumber;
        for (const FIAPDossierResult &record : group) {
            const QString rowText = QString::number(row);
            sheet.replaceCellWithNumber(QStringLiteral("B") + rowText, QString::number(groupNumber));
            sheet.replaceCellWithText(QStringLiteral("C") + rowText, record.imageTitle);
            sheet.replaceCellWithText(QStringLiteral("D") + rowText, record.salonName);
            sheet.replaceCellWithText(QStringLiteral("E") + rowText, countryName(record));
            sheet.replaceCellWithText(QStringLiteral("F") + rowText, record.patronageReference);
            sheet.replaceCellWithText(QStringLiteral("G") + rowText, record.awardText);
            ++row;
        }
    }
    return finished(sheet, styles);
}

// A sheet whose formulas show Page A's texts: each formula's cell gets the result.
QByteArray patchedFormulaResults(const Sheet &part, const WorkbookTextJoins &texts,
                                 const WorkbookTextStyles &styles)
{
    WorksheetPatcher sheet(part.text);
    fitTexts(sheet, std::make_shared<WorksheetRowFitting::CellTextFitting>(part.text, styles));
    // Only formula cells change here; every other cell of the sheet keeps its template content.
    for (const QString &reference : texts.formulaCells(part.name))
        sheet.replaceCellKeepingFormula(reference, texts.text({part.name, reference}));
    return finished(sheet, styles);
}

} // namespace

qint64 serialDayNumber(const QDate &day)
{
    // The epoch itself gives 0, the following day 1, and any earlier day a negative number.
    static const QDate epoch(1899, 12, 30);
    return epoch.daysTo(day);
}

FIAPDossierContent contentOf(const FIAPDossierSnapshot &snapshot)
{
    FIAPDossierContent content;
    content.targetDistinction = snapshot.targetDistinction;
    content.applicant = snapshot.applicant;
    content.generationDate = snapshot.generationDate;
    // Submissions keep the order of the selected works.
    content.submissions.reserve(snapshot.selectedSubmissionWorks.size());
    for (const FIAPApplicationEligibleWork &work : snapshot.selectedSubmissionWorks) {
        FIAPDossierContent::Submission submission{work.imageTitle, std::nullopt};
        // Each work is matched with the first representative sharing its image ID; a work with
        // none keeps an empty representative, which pageATexts later rejects.
        const auto representative =
            std::find_if(snapshot.submissionRepresentatives.cbegin(), snapshot.submissionRepresentatives.cend(),
                         [&work](const FIAPDossierSubmissionRepresentative &r) { return r.imageID == work.imageID; });
        if (representative != snapshot.submissionRepresentatives.cend())
            submission.representative = resultOf(representative->record);
        content.submissions.append(std::move(submission));
    }
    content.evidenceRecords.reserve(snapshot.evidenceRecords.size());
    for (const FIAPResultRecord &record : snapshot.evidenceRecords)
        content.evidenceRecords.append(resultOf(record));
    return content;
}

// Patches this part alone: the sheet's name is empty and no other sheet is known, so formulas
// naming other sheets compute from empty cells.
QByteArray patchPageA(const QByteArray &part, const FIAPDossierSnapshot &snapshot,
                      const WorkbookTextStyles &styles)
{
    const FIAPDossierContent content = contentOf(snapshot);
    const Sheet pageA{pageAPath, QString(), decodedPart(part, pageAPath)};
    return patchedPageA(pageA, content, dossierTexts(content, {pageA}, pageA, styles), styles);
}

QByteArray patchPageC(const QByteArray &part, const FIAPDossierSnapshot &snapshot,
                      const WorkbookTextStyles &styles)
{
    const Sheet pageC{pageCPath, QString(), decodedPart(part, pageCPath)};
    // No Page A texts are set in this join table, so formulas on Page C that show Page A's texts
    // compute from empty cells.
    return patchedPageC(pageC, contentOf(snapshot), WorkbookTextJoins({{pageC.name, pageC.text}}), styles);
}

QByteArray forceFullRecalculation(const QByteArray &workbookPart)
{
    QString text = decodedPart(workbookPart, workbookPath);
    // The element written in every case below, asking for automatic and full recalculation when
    // the workbook is opened.
    const QString element =
        QStringLiteral("<calcPr calcId=\"191028\" calcMode=\"auto\" fullCalcOnLoad=\"1\" forceFullCalc=\"1\"/>");
    static const QRegularExpression selfClosing(QStringLiteral("<calcPr\\b[^>]*/>"));
    static const QRegularExpression opening(QStringLiteral("<calcPr\\b[^>]*>"));
    // A self-closing calcPr is replaced whole.
    if (const QRegularExpressionMatch match = selfClosing.match(text); match.hasMatch()) {
        text.replace(match.capturedStart(), match.capturedLength(), element);
        return text.toUtf8();
    }
    if (const QRegularExpressionMatch match = opening.match(text); match.hasMatch()) {
        const qsizetype close = text.indexOf(QLatin1String("</calcPr>"), match.capturedEnd());
        if (close >= 0) {
            // Replaces from the opening tag through the end of the closing tag, 9 being the length
            // of "</calcPr>".
            text.replace(match.capturedStart(), close + 9 - match.capturedStart(), element);
            return text.toUtf8();
        }
    }
    // With no calcPr at all, the element is inserted before extLst when present, otherwise before
    // the workbook's closing tag.
    qsizetype insertAt = text.indexOf(QLatin1String("<extLst>"));
    if (insertAt < 0)
        insertAt = text.indexOf(QLatin1String("</workbook>"));
    // Neither tag found means the part is not a workbook this function can edit.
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
    // Validation runs before contentOf, so write() only receives content from a snapshot that
    // passed every check.
    validate(snapshot);
    return write(contentOf(snapshot), template_, outputPath);
}

FIAPDossierGenerationResult write(const FIAPDossierContent &snapshot, const std::optional<QString> &template_,
                                  const QString &outputPath)
{
    if (!template_)
        throw FIAPDossierGeneratorError::templateMissing();

    ZipError zipError;
    // The template is opened only to read; the output is built from a separate copy in
    // writeOutput.
    const std::unique_ptr<ZipArchive> source = ZipArchive::openForReading(*template_, &zipError);
    if (!source)
        throw FIAPDossierGeneratorError::unreadableTemplate();
    // Only Pages A and C are checked up front; an absent sheet2 or sheet3 is reported by readPart
    // when the sheets are read below.
    for (const QString &path : {pageAPath, pageCPath}) {
        if (!source->contains(path))
            throw FIAPDossierGeneratorError::missingWorksheet(path);
    }

    // Read, never changed: which cells wrap their text, in which font.
    const WorkbookTextStyles styles = source->contains(stylesPath)
                                          ? WorkbookTextStyles::fromStylesPart(readPart(*source, stylesPath))
                                          : WorkbookTextStyles();
    // Empty when the workbook part or its relationships are missing or unparsable, in which case
    // each sheet's name is its path.
    const QHash<QString, QString> names = sheetNames(*source);
    QList<Sheet> sheets;
    // The order fixes the indices used below: 0 is Page A, 1 and 2 the formula-only sheets, 3 Page
    // C.
    for (const QString &path : {pageAPath, sheet2Path, sheet3Path, pageCPath})
        sheets.append({path, names.value(path, path), decodedPart(readPart(*source, path), path)});
    const Sheet &pageA = sheets[0];
    // Computed once across all four sheets, so a formula repeating Page A's text on another sheet
    // gets the same cut result everywhere.
    const WorkbookTextJoins texts = dossierTexts(snapshot, sheets, pageA, styles);
    QMap<QString, QByteArray> parts;
    // Only cell patching is wrapped: a WorksheetPatchError names the template cell the dossier
    // could not fill and becomes invalid worksheet XML.
    try {
        parts.insert(pageAPath, patchedPageA(pageA, snapshot, texts, styles));
        parts.insert(sheet2Path, patchedFormulaResults(sheets[1], texts, styles));
        parts.insert(sheet3Path, patchedFormulaResults(sheets[2], texts, styles));
        parts.insert(pageCPath, patchedPageC(sheets[3], snapshot, texts, styles));
    } catch (const WorksheetPatchError &error) {
        // The template lacks a cell the dossier fills in.
        throw FIAPDossierGeneratorError::invalidWorksheetXML(QStringLiteral("cell ") + error.reference());
    }
    // The workbook part is required here even when sheetNames found none; its absence throws a
    // missing worksheet error.
    parts.insert(workbookPath, forceFullRecalculation(readPart(*source, workbookPath)));

    // An invalid generation date falls back to the current UTC time, so only dated snapshots give
    // identical files.
    writeOutput(*template_, outputPath, parts,
                snapshot.generationDate.isValid() ? snapshot.generationDate : QDateTime::currentDateTimeUtc());
    // The count is the number of evidence records, each of which took one Page C row.
    return {outputPath, snapshot.evidenceRecords.size()};
}

void writeOutput(const QString &templatePath, const QString &outputPath, const QMap<QString, QByteArray> &parts,
                 const QDateTime &stamp)
{
    ZipError zipError;
    // Opens a fresh copy of the template to update; the template file itself stays untouched.
    const std::unique_ptr<ZipArchive> copy = ZipArchive::openCopyForUpdate(templatePath, &zipError);
    if (!copy)
        throw FIAPDossierGeneratorError::outputFailed(
            QStringLiteral("Velorine could not open the output workbook for patching."));
    // Set before any entry is replaced, so every replaced part carries the same stamp.
    copy->stampChangesWith(stamp);
    for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
        // The first failing replacement throws, before anything is written to the output path.
        if (!copy->replaceEntry(part.key(), part.value(), &zipError))
            throw FIAPDossierGeneratorError::passedThrough(zipError.description());
    }
    const std::optional<QByteArray> archive = copy->archiveData(&zipError);
    if (!archive)
        throw FIAPDossierGeneratorError::passedThrough(zipError.description());
    // The output path is written only after the whole archive was built in memory; a write failure
    // is passed through with its description.
    if (const std::optional<FileError> fileError = AtomicFile::write(outputPath, *archive))
        throw FIAPDossierGeneratorError::passedThrough(fileError->description());
}

} // namespace FIAPDossierGenerator
