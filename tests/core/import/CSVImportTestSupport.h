/*
 * Gives the CSV import tests their inputs: readText parses a text, utc and local build instants,
 * and MemoryRecords owns the stored salons, images and entries. MemoryRecords hands non-owning
 * pointers to VelorineCSVImport::analyse, and messagesOf lists a row's issue messages for
 * comparisons.
 */
#pragma once

// Helpers for the CSV import tests: reading a text, stored records made in memory, and the
// analysis of a text against them.

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "import/CSVImportAnalysis.h"
#include "import/VelorineCSVReader.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "support/TestSupport.h"

inline CSVReadingResult readText(const QString &text)
{
    VelorineCSVImportError error;
    const auto result = VelorineCSVImport::readCSVText(text, &error);
    // A failed read records a test failure with the error's description but returns an empty
    // reading, so the test carries on.
    EXPECT_TRUE(result) << error.description().toStdString();
    return result.value_or(CSVReadingResult{});
}

inline QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

inline QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    // Builds the time in the machine's local zone and then converts it to UTC, so the stored
    // instant depends on the zone the tests run in.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime).toUTC();
}

// Records made in memory, in the order they are added (the store order of the analysis).
struct MemoryRecords {
    // Each record is held by a shared pointer, so the raw pointers the add methods return stay
    // valid while this store lives, even when a vector grows.
    std::vector<std::shared_ptr<SalonModel>> salons;
    std::vector<std::shared_ptr<ImageModel>> images;
    std::vector<std::shared_ptr<EntryModel>> entries;

    SalonModel *addSalon(const QString &id, const QString &name, std::optional<QDateTime> closingDate = {},
                         const QString &fiap = {}, const QString &psa = {})
    {
        SalonModel::Fields fields;
        fields.id = id;
        fields.name = name;
        fields.closingDate = closingDate;
        fields.fiapReference = fiap;
        // The patronage flags follow whether a reference was given: an empty reference means no
        // patronage.
        fields.hasFIAPPatronage = !fiap.isEmpty();
        fields.psaReference = psa;
        fields.hasPSAPatronage = !psa.isEmpty();
        salons.push_back(SalonModel::create(fields));
        return salons.back().get();
    }

    ImageModel *addImage(const QString &id, const QString &title)
    {
        images.push_back(ImageModel::create({.id = id, .title = title}));
        return images.back().get();
    }

    EntryModel *addEntry(SalonModel *salon, ImageModel *image, const QString &entryClass, const QString &type)
    {
        EntryModel::Fields fields;
        // Ids come from the count before adding, so entries are entry-0, entry-1 and so on.
        fields.id = QStringLiteral("entry-%1").arg(entries.size());
        fields.entryClassValue = entryClass;
        fields.imageTypeValue = type;
        // Every stored entry is Pending.
        fields.statusValue = QStringLiteral("Pending");
        fields.salon = salon;
        fields.image = image;
        entries.push_back(EntryModel::create(fields));
        return entries.back().get();
    }

    template <typename T>
    static QList<T *> pointers(const std::vector<std::shared_ptr<T>> &records)
    {
        QList<T *> list;
        for (const auto &record : records)
            list.append(record.get());
        return list;
    }

    CSVImportAnalysisResult analyse(const QString &text) const
    {
        // The path is a fixed name handed to the analysis; the text itself is parsed by readText.
        return VelorineCSVImport::analyse(QStringLiteral("/tmp/import.csv"), readText(text), pointers(salons),
                                          pointers(images), pointers(entries));
    }
};

inline QStringList messagesOf(const CSVImportRow &row)
{
    QStringList messages;
    for (const CSVImportIssue &issue : row.issues)
        messages.append(issue.message);
    return messages;
}
