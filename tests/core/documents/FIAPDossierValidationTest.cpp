/*
 * Tests FIAPDossierGenerator::validate by starting from the fixture's valid snapshot, breaking one
 * thing at a time and comparing the description of the first error thrown. The expected messages
 * therefore record which check fires first when a change trips several. Each case builds a fresh
 * fixture and snapshot, so no change carries over into the next. A second test pins the limit on
 * evidence rows and shows which check wins when the evidence list is empty.
 */
#include <gtest/gtest.h>

#include <functional>

#include "documents/FIAPDossierGenerator.h"
#include "core/documents/FIAPDossierFixture.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The description of the first failing check, or an empty text when the snapshot passes.
QString validationMessage(const FIAPDossierSnapshot &snapshot)
{
    // Only FIAPDossierGeneratorError is caught; any other exception leaves this helper and fails
    // the test.
    try {
        FIAPDossierGenerator::validate(snapshot);
        return {};
    } catch (const FIAPDossierGeneratorError &error) {
        return error.description();
    }
}

TEST(FIAPDossierValidation, ChecksRunInOrderWithTheirMessages)
{
    // name labels failures, change edits the snapshot in place, and the fixture is passed so a
    // change can build extra records.
    struct Case {
        const char *name;
        std::function<void(FIAPDossierSnapshot &, FIAPDossierFixture &)> change;
        QString message;
    };
    const QString fiveWorks = u"Exactly five FIAP submission photographs must be selected."_s;
    // Blank surname and given names together report only the surname. Four works with four
    // representatives reports the five-works rule, not the representative rule. A date is checked
    // only for the dd/mm/yyyy shape after trimming, so 31/02/1990 and " 01/02/1990 " pass while
    // 1/2/1990 and ISO dates fail. Country messages quote the text untrimmed, as in " UK".
    const QList<Case> cases = {
        {"valid", [](auto &, auto &) {}, QString()},
        {"blank surname and given names",
         [](auto &s, auto &) { s.applicant.surname = u"  "_s; s.applicant.givenNames = QString(); },
         u"Surname is required before generating the FIAP dossier."_s},
        {"surname of blanks and line breaks", [](auto &s, auto &) { s.applicant.surname = u" \n\t"_s; },
         u"Surname is required before generating the FIAP dossier."_s},
        {"no profile number", [](auto &s, auto &) { s.applicant.fiapProfileNumber = QString(); },
         u"FIAP Personal Profile / FP number is required before generating the FIAP dossier."_s},
        {"country UK", [](auto &s, auto &) { s.applicant.fiapApplicationCountry = u" UK"_s; },
         u"The country \u201C UK\u201D cannot be mapped unambiguously to the official FIAP workbook country list."_s},
        {"country without a code", [](auto &s, auto &) { s.applicant.fiapApplicationCountry = u"Albania"_s; },
         u"The country \u201CAlbania\u201D cannot be mapped unambiguously to the official FIAP workbook country list."_s},
        {"sex not specified", [](auto &s, auto &) { s.applicant.fiapFormSex = FIAPFormSex::notSpecified; },
         u"FIAP form sex is required before generating the FIAP dossier."_s},
        {"impossible date of the right form", [](auto &s, auto &) { s.applicant.dateOfBirth = u"31/02/1990"_s; },
         QString()},
        {"date with blanks", [](auto &s, auto &) { s.applicant.dateOfBirth = u" 01/02/1990 "_s; }, QString()},
        {"short date", [](auto &s, auto &) { s.applicant.dateOfBirth = u"1/2/1990"_s; },
         u"Date of birth must be recorded as dd/mm/yyyy for the official FIAP workbook."_s},
        {"ISO date", [](auto &s, auto &) { s.applicant.dateOfBirth = u"1990-02-01"_s; },
         u"Date of birth must be recorded as dd/mm/yyyy for the official FIAP workbook."_s},
        {"four works with four representatives",
         [](auto &s, auto &) { s.selectedSubmissionWorks.removeLast(); s.submissionRepresentatives.removeLast(); },
         fiveWorks},
        {"four representatives", [](auto &s, auto &) { s.submissionRepresentatives.removeLast(); },
         u"Each selected FIAP submission photograph must have a representative salon result."_s},
        {"representative of a sixth image",
         [](auto &s, auto &f) {
             // The record is added to the evidence, so it exists, but IMG-9 is not among the
             // selected works. That makes the five-representatives check fail rather than the
             // ownership check.
             const FIAPResultRecord other = f.record(u"IMG-9"_s, u"Other"_s, u"Salon 9"_s);
             s.evidenceRecords.append(other);
             s.submissionRepresentatives[4] = {u"IMG-9"_s, other};
         },
         u"Representative evidence must be selected for each of the five submitted photographs."_s},
        {"representative record of another image",
         [](auto &s, auto &) { s.submissionRepresentatives[1].record = s.evidenceRecords[2]; },
         u"Representative evidence for \u201CWork 2\u201D no longer belongs to the selected photograph."_s},
        {"representative no longer qualifying",
         [](auto &s, auto &f) { s.submissionRepresentatives[0].record = f.record(u"IMG-0"_s, u"Work 0"_s, u"X"_s); },
         u"Representative evidence for \u201CWork 0\u201D is no longer a qualifying FIAP application result."_s},
        {"representative reference 2025/12",
         [](auto &s, auto &) {
             // References need four year digits and three after the slash, so 2025/12 fails here
             // and 25/123 fails in the next case.
             s.submissionRepresentatives[3].record.patronageReference = u"2025/12"_s;
         },
         u"Representative evidence for \u201CWork 3\u201D does not have a valid FIAP reference in yyyy/xxx format."_s},
        {"representative reference 25/123",
         [](auto &s, auto &) { s.submissionRepresentatives[3].record.patronageReference = u"25/123"_s; },
         u"Representative evidence for \u201CWork 3\u201D does not have a valid FIAP reference in yyyy/xxx format."_s},
        {"representative in the United Kingdom",
         [](auto &s, auto &) { s.submissionRepresentatives[2].record.country = Country(u"United Kingdom"_s); },
         u"The country \u201CUnited Kingdom\u201D cannot be mapped unambiguously to the official FIAP workbook country list."_s},
        {"no target progress", [](auto &s, auto &) { s.targetProgress.reset(); },
         u"The FIAP application evidence no longer satisfies the target requirements."_s},
        {"too few countries", [](auto &s, auto &) { s.targetProgress->requirement.requiredCountries = 2; },
         u"The FIAP application evidence no longer satisfies the target requirements."_s},
        {"evidence without a salon or reference",
         [](auto &s, auto &f) { s.evidenceRecords.append(f.recordWithoutSalon(u"IMG-1"_s, u"Work 1"_s, u"x"_s)); },
         u"Unknown salon for \u201CWork 1\u201D does not have a valid FIAP reference in yyyy/xxx format."_s},
        {"evidence with a bad reference",
         [](auto &s, auto &f) {
             // The salon name appears in the message as given, and the hyphen in place of a slash
             // makes the reference invalid.
             s.evidenceRecords.append(f.record(u"IMG-1"_s, u"Work 1"_s, u"Salon & Co"_s, u"Wales"_s, u"2025-012"_s));
         },
         u"Salon & Co for \u201CWork 1\u201D does not have a valid FIAP reference in yyyy/xxx format."_s},
        {"evidence in an unknown country",
         [](auto &s, auto &f) { s.evidenceRecords.append(f.record(u"IMG-1"_s, u"Work 1"_s, u"S"_s, u"Atlantis"_s)); },
         u"The country \u201CAtlantis\u201D cannot be mapped unambiguously to the official FIAP workbook country list."_s},
    };
    // Each case gets its own fixture and snapshot, so one change never leaks into the next
    // expectation.
    for (const Case &c : cases) {
        FIAPDossierFixture fixture;
        FIAPDossierSnapshot snapshot = fixture.validSnapshot();
        c.change(snapshot, fixture);
        // A case with no expected message must pass validate without throwing.
        EXPECT_EQ(validationMessage(snapshot), c.message) << c.name;
    }
}

TEST(FIAPDossierValidation, EvidenceCountLimits)
{
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    // Duplicates of the first record are enough to reach the limit, since repeated evidence rows
    // are not rejected by themselves.
    while (snapshot.evidenceRecords.size() < 1500)
        snapshot.evidenceRecords.append(snapshot.evidenceRecords.first());
    // Exactly 1500 rows still pass; the next append makes 1501 and triggers the Page C limit.
    EXPECT_EQ(validationMessage(snapshot), QString());
    snapshot.evidenceRecords.append(snapshot.evidenceRecords.first());
    EXPECT_EQ(validationMessage(snapshot), u"The official Page C sheet supports at most 1500 evidence rows."_s);

    // With no evidence the representatives no longer qualify, which is checked first; the empty
    // list message shows once the representatives' own checks are satisfied.
    FIAPDossierSnapshot empty = fixture.validSnapshot();
    // Clearing the evidence while keeping the representatives means their records no longer match
    // any evidence row.
    empty.evidenceRecords.clear();
    EXPECT_EQ(validationMessage(empty),
              u"Representative evidence for \u201CWork 0\u201D is no longer a qualifying FIAP application result."_s);
}

} // namespace
