/*
 * Builds in-memory salons and entries for the dossier tests and returns result records that point
 * at them, plus a snapshot with five works and five evidence records. The fixture owns every salon
 * and entry it creates through its two vectors. Each record's raw entry pointer, and that entry's
 * salon pointer, therefore stay valid only while the fixture lives, so a test keeps one fixture
 * for its whole run. Each call to record adds exactly one salon and one entry, and the sizes of
 * the vectors number their ids.
 */
#pragma once

// Records and snapshots for the FIAP dossier tests: a valid snapshot that each test changes in
// one place, built from in-memory records.

#include <QTimeZone>
#include <memory>
#include <vector>

#include "documents/FIAPDossierTypes.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"

class FIAPDossierFixture
{
public:
    // A record of an image in a new salon with the given name, country, reference and result.
    FIAPResultRecord record(const QString &imageID, const QString &title, const QString &salonName,
                            const QString &country = QStringLiteral("England"),
                            const QString &reference = QStringLiteral("2025/012"),
                            const QString &status = QStringLiteral("Acceptance"))
    {
        // The salon id is S followed by the number of salons made before it, so the first salon is
        // S0 and the second is S1. Ids stay unique within one fixture.
        auto salon = SalonModel::create({.id = QStringLiteral("S%1").arg(m_salons.size()), .name = salonName,
                                         .countryValue = country, .hasFIAPPatronage = true,
                                         .fiapReference = reference});
        // The entry id is E followed by the entry count padded with zeros to five digits, so the
        // third entry is E00002. The entry date is the current time, and no test compares it.
        auto entry = EntryModel::create({.id = QStringLiteral("E%1").arg(m_entries.size(), 5, 10, QLatin1Char('0')),
                                         .submittedTitle = title, .entryClassValue = QStringLiteral("Open Colour"),
                                         .statusValue = status, .imageTypeValue = QStringLiteral("PI"),
                                         .entryDate = QDateTime::currentDateTimeUtc(), .salon = salon.get()});
        FIAPResultRecord result;
        // The record only borrows the entry. Ownership passes to m_entries below, after the raw
        // pointer has been taken.
        result.entry = entry.get();
        result.imageID = imageID;
        result.imageTitle = title;
        result.country = Country::decoded(country);
        result.patronageReference = reference;
        // The raw pointers are taken before the shared pointers are moved into the vectors,
        // because the moved-from locals are empty afterwards.
        m_salons.push_back(std::move(salon));
        m_entries.push_back(std::move(entry));
        return result;
    }

    // An entry without a salon.
    FIAPResultRecord recordWithoutSalon(const QString &imageID, const QString &title, const QString &reference)
    {
        // The record is built with a salon and then detached from it. The salon stays alive in
        // m_salons, while the record keeps the England country and the given reference.
        FIAPResultRecord result = record(imageID, title, QStringLiteral("unused"), QStringLiteral("England"), reference);
        result.entry->setSalon(nullptr);
        return result;
    }

    // The snapshot is for AFIAP, and its progress meets each requirement exactly: five results,
    // one country and five works. Each work gets one evidence record from its own salon, and that
    // record also serves as the work's submission representative. Selected works, evidence records
    // and representatives therefore line up by index.
    FIAPDossierSnapshot validSnapshot()
    {
        FIAPDossierSnapshot snapshot;
        snapshot.targetDistinction = FIAPDistinction::afiap;
        snapshot.applicant = {
            .fullName = QStringLiteral("Ana Doe"),
            .surname = QStringLiteral("Doe"),
            .givenNames = QStringLiteral("Ana Maria"),
            .dateOfBirth = QStringLiteral("01/02/1980"),
            .nationality = QStringLiteral("British"),
            .federation = QStringLiteral("Photographic Alliance"),
            .address1 = QStringLiteral("1 High Street"),
            .address2 = QStringLiteral("Flat 2"),
            .city = QStringLiteral("York"),
            .region = QStringLiteral("North Yorkshire"),
            .postcode = QStringLiteral("YO1 1AA"),
            .postalCountry = QStringLiteral("England"),
            .email = QStringLiteral("ana@example.org"),
            .fiapLifeCardNumber = QStringLiteral("LC-1"),
            .fiapProfileNumber = QStringLiteral("FP-2"),
            .fiapApplicationCountry = QStringLiteral("England"),
            .fiapFormSex = FIAPFormSex::male,
        };
        for (int i = 0; i < 5; ++i) {
            const QString imageID = QStringLiteral("IMG-%1").arg(i);
            const QString title = QStringLiteral("Work %1").arg(i);
            FIAPApplicationEligibleWork work;
            work.imageID = imageID;
            work.imageTitle = title;
            snapshot.selectedSubmissionWorks.append(work);
            const FIAPResultRecord evidence = record(imageID, title, QStringLiteral("Salon %1").arg(i));
            snapshot.evidenceRecords.append(evidence);
            snapshot.submissionRepresentatives.append({imageID, evidence});
        }
        FIAPRequirementProgress progress;
        progress.requirement.distinction = FIAPDistinction::afiap;
        progress.requirement.requiredResults = 5;
        progress.requirement.requiredCountries = 1;
        progress.requirement.requiredWorks = 5;
        progress.results = 5;
        progress.countries = 1;
        progress.works = 5;
        snapshot.targetProgress = progress;
        // A fixed UTC generation date keeps the written year, Page A's serial date and the zip
        // entry times the same on every run.
        snapshot.generationDate = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
        return snapshot;
    }

private:
    // Owners of every salon and entry made by record. The records that record returns only borrow
    // them.
    std::vector<std::shared_ptr<SalonModel>> m_salons;
    std::vector<std::shared_ptr<EntryModel>> m_entries;
};
