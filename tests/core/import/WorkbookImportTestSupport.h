/*
 * The fixture builds on the backup fixture, so each test gets that fixture's store context and
 * temporary folder. The add helpers fill a model's fields with a fresh UUID, create it and insert
 * it into the context, and save commits the context. Workbooks reach the import by two paths:
 * writeRows packs generated sheets and writes them through writeWorkbook, while analyseRows writes
 * no file at all and instead builds the reading the workbook reader would return, then hands it to
 * the analysis with the store's salons, images and entries.
 */
#pragma once

// A fixture for tests of the workbook import: the backup fixture's store and data folder, helpers
// that add salons, images and entries, and generated workbooks written to temporary files.

#include <QFile>

#include "PixorooWorkbookGenerator.h"
#include "core/backup/BackupManagerTestSupport.h"
#include "import/FIAPPixorooImportAnalysis.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"

class WorkbookImportTest : public BackupManagerTest
{
protected:
    // Returns the raw address of the inserted salon, so tests can link entries to it before or
    // after save.
    SalonModel *addSalon(const QString &name, const QString &reference = {})
    {
        SalonModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.name = name;
        fields.fiapReference = reference;
        // Patronage follows the reference: addSalon("X", "2025/1") has FIAP patronage, and
        // addSalon("X") has none.
        fields.hasFIAPPatronage = !reference.isEmpty();
        const auto salon = SalonModel::create(fields);
        context().insert(salon);
        return salon.get();
    }

    ImageModel *addImage(const QString &title)
    {
        ImageModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.title = title;
        fields.dateAdded = QDateTime::currentDateTimeUtc();
        const auto image = ImageModel::create(fields);
        context().insert(image);
        return image.get();
    }

    // Every entry is an acceptance dated now, and a projected image ("PI") unless another type
    // text is given; the class is stored as the raw text passed.
    EntryModel *addEntry(ImageModel *image, SalonModel *salon, const QString &entryClass,
                         const QString &imageType = QStringLiteral("PI"))
    {
        EntryModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.entryClassValue = entryClass;
        fields.statusValue = QStringLiteral("Acceptance");
        fields.imageTypeValue = imageType;
        fields.entryDate = QDateTime::currentDateTimeUtc();
        fields.image = image;
        fields.salon = salon;
        const auto entry = EntryModel::create(fields);
        context().insert(entry);
        return entry.get();
    }

    void save()
    {
        // ASSERT_FALSE in a void helper returns only from save, not from the test, so a caller
        // runs on after a failed save unless it checks HasFatalFailure.
        const auto error = context().save();
        ASSERT_FALSE(error) << error->description().toStdString();
    }

    // Writes the package to a file in the temporary folder and returns its path.
    QString writeWorkbook(const QByteArray &bytes, const QString &name = QStringLiteral("results.xlsx"))
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT macros need a void function and
        // this one returns the path; Truncate makes a second write under the same name replace the
        // first.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // A workbook of the nine headings on row 1 and the rows below.
    QString writeRows(const QList<QStringList> &rows)
    {
        return writeWorkbook(PixorooWorkbookGenerator::package(
            {PixorooWorkbookGenerator::pixorooSheet(QStringLiteral("FIAP Results"), rows)}));
    }

    // Analyses rows (Patronage, SalonName, SectionName, ImageName, Accepted, Award) against the store.
    ImportAnalysisResult analyseRows(const QList<QStringList> &rows)
    {
        // The reading stands in for what the reader makes of a workbook, so analysis can be tested
        // without packing one.
        FIAPPixorooWorkbookReading reading;
        for (qsizetype index = 0; index < rows.size(); ++index) {
            ImportSourceRow row;
            row.id = QUuid::createUuid();
            // Row 1 holds the headings, so the first given row is row 2 and index 5 becomes row 7.
            row.rowNumber = quint64(index + 2);
            // Cells past the nine headings are dropped, and a shorter row leaves its remaining raw
            // values as default-constructed strings.
            for (qsizetype column = 0; column < rows[index].size() && column < pixorooHeadingCount; ++column)
                row.rawValues[size_t(column)] = rows[index][column];
            reading.rows.append(row);
        }
        reading.rowsRead = rows.size();
        // The path is the one writeWorkbook uses by default, although no workbook is written here.
        return FIAPPixorooImport::analyse(folder.filePath(QStringLiteral("results.xlsx")), reading,
                                          context().fetchSalons(), context().fetchImages(), context().fetchEntries());
    }
};

// Collects the row's issue messages in their order, so a test can compare them with one
// QStringList.
inline QStringList issueMessages(const ImportProposalRow &row)
{
    QStringList messages;
    for (const ImportValidationIssue &issue : row.issues)
        messages.append(issue.message);
    return messages;
}
