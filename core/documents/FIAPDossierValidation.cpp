/*
 * Checks a dossier snapshot before it is written. It throws a FIAPDossierGeneratorError for the
 * first rule broken and returns normally only when every rule passes. The order is fixed:
 * applicant fields, application country, form sex, date shape, the five submissions and their
 * representatives, target progress, then each evidence record. A snapshot that breaks several
 * rules reports whichever comes first. Text fields are trimmed before they are tested, so
 * whitespace-only text counts as empty.
 */
#include <QRegularExpression>
#include <QSet>

#include "documents/FIAPDossierGenerator.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"

namespace FIAPDossierGenerator {

namespace {

// The pattern must carry its own ^ and $ for this to test the whole text. Trimming means that
// surrounding spaces never cause a mismatch.
bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(TextServices::trimmed(text)).hasMatch();
}

const QRegularExpression &referencePattern()
{
    // Four digits, a slash and three digits: "1234/567" matches, while "34/567" and "1234/56" do
    // not. The pattern is built once, on the first call.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}/\\d{3}$"));
    return pattern;
}

QString quoted(const QString &text)
{
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

void checkRequiredFields(const FIAPDossierApplicantSnapshot &applicant)
{
    const std::pair<const char16_t *, const QString *> required[] = {
        {u"Surname", &applicant.surname},
        {u"Given name(s)", &applicant.givenNames},
        {u"Date of birth", &applicant.dateOfBirth},
        {u"Nationality", &applicant.nationality},
        {u"Recognised photographic federation", &applicant.federation},
        {u"Address line 1", &applicant.address1},
        {u"Town / City", &applicant.city},
        {u"Postcode", &applicant.postcode},
        {u"Email address", &applicant.email},
        {u"FIAP Life Card number", &applicant.fiapLifeCardNumber},
        {u"FIAP Personal Profile / FP number", &applicant.fiapProfileNumber},
        {u"FIAP application country", &applicant.fiapApplicationCountry},
    };
    for (const auto &[label, field] : required) {
        if (TextServices::trimmed(*field).isEmpty()) {
            // The label becomes the start of the user's message, for example "Postcode is required
            // before generating the FIAP dossier."
            throw FIAPDossierGeneratorError::invalidSnapshot(
                QString::fromUtf16(label) + QStringLiteral(" is required before generating the FIAP dossier."));
        }
    }
}

} // namespace

void validate(const FIAPDossierSnapshot &snapshot)
{
    const FIAPDossierApplicantSnapshot &applicant = snapshot.applicant;
    checkRequiredFields(applicant);

    // Both lookups must succeed. "United Kingdom" has a table code but no unambiguous name, and a
    // name that Country knows may still have no table code.
    if (!unambiguousCountryName(applicant.fiapApplicationCountry)
        || !officialCountryCode(applicant.fiapApplicationCountry)) {
        throw FIAPDossierGeneratorError::unsupportedCountry(applicant.fiapApplicationCountry);
    }
    if (applicant.fiapFormSex == FIAPFormSex::notSpecified)
        throw FIAPDossierGeneratorError::invalidSnapshot(
            QStringLiteral("FIAP form sex is required before generating the FIAP dossier."));

    // Only the digit layout is tested, not whether the day and month form a calendar date.
    static const QRegularExpression datePattern(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    if (!matchesWhole(datePattern, applicant.dateOfBirth))
        throw FIAPDossierGeneratorError::invalidSnapshot(
            QStringLiteral("Date of birth must be recorded as dd/mm/yyyy for the official FIAP workbook."));

    if (snapshot.selectedSubmissionWorks.size() != 5)
        throw FIAPDossierGeneratorError::invalidSnapshot(
            QStringLiteral("Exactly five FIAP submission photographs must be selected."));
    if (snapshot.submissionRepresentatives.size() != 5)
        throw FIAPDossierGeneratorError::invalidSnapshot(
            QStringLiteral("Each selected FIAP submission photograph must have a representative salon result."));

    // The IDs are compared as sets, so the order of the two lists does not matter and a repeated
    // ID counts once.
    QSet<QString> workIDs;
    for (const FIAPApplicationEligibleWork &work : snapshot.selectedSubmissionWorks)
        workIDs.insert(work.imageID);
    QSet<QString> representativeIDs;
    for (const FIAPDossierSubmissionRepresentative &representative : snapshot.submissionRepresentatives)
        representativeIDs.insert(representative.imageID);
    if (workIDs != representativeIDs)
        throw FIAPDossierGeneratorError::invalidSnapshot(
            QStringLiteral("Representative evidence must be selected for each of the five submitted photographs."));

    // Records without an entry add nothing here, so a representative can qualify only through an
    // evidence record that has one.
    QSet<QString> evidenceEntryIDs;
    for (const FIAPResultRecord &record : snapshot.evidenceRecords) {
        if (record.entry)
            evidenceEntryIDs.insert(record.entry->id());
    }
    for (const FIAPDossierSubmissionRepresentative &representative : snapshot.submissionRepresentatives) {
        const FIAPResultRecord &record = representative.record;
        const QString title = quoted(record.imageTitle);
        if (record.imageID != representative.imageID)
            throw FIAPDossierGeneratorError::invalidSnapshot(
                QStringLiteral("Representative evidence for ") + title
                + QStringLiteral(" no longer belongs to the selected photograph."));
        // Testing record.entry first keeps the id() call off a null entry.
        if (!record.entry || !evidenceEntryIDs.contains(record.entry->id()))
            throw FIAPDossierGeneratorError::invalidSnapshot(
                QStringLiteral("Representative evidence for ") + title
                + QStringLiteral(" is no longer a qualifying FIAP application result."));
        if (!matchesWhole(referencePattern(), record.patronageReference))
            throw FIAPDossierGeneratorError::invalidFIAPReference(
                QStringLiteral("Representative evidence for ") + title
                + QStringLiteral(" does not have a valid FIAP reference in yyyy/xxx format."));
        if (!unambiguousCountryName(record.country.rawValue()))
            throw FIAPDossierGeneratorError::unsupportedCountry(record.country.rawValue());
    }

    const auto &progress = snapshot.targetProgress;
    // A missing progress value fails. So does any one of results, countries or works that falls
    // below its requirement; going above a requirement passes.
    if (!progress || progress->results < progress->requirement.requiredResults
        || progress->countries < progress->requirement.requiredCountries
        || progress->works < progress->requirement.requiredWorks) {
        throw FIAPDossierGeneratorError::invalidSnapshot(
            QStringLiteral("The FIAP application evidence no longer satisfies the target requirements."));
    }

    // This runs after the progress check, so an empty evidence list whose requirements are unmet
    // reports the requirement message instead.
    if (snapshot.evidenceRecords.isEmpty())
        throw FIAPDossierGeneratorError::invalidSnapshot(
            QStringLiteral("No FIAP application evidence records are available."));
    // 1500 records pass and 1501 fail, with the limit printed in the message.
    if (snapshot.evidenceRecords.size() > pageCEvidenceRowLimit)
        throw FIAPDossierGeneratorError::invalidSnapshot(
            QStringLiteral("The official Page C sheet supports at most %1 evidence rows.")
                .arg(pageCEvidenceRowLimit));

    for (const FIAPResultRecord &record : snapshot.evidenceRecords) {
        if (!unambiguousCountryName(record.country.rawValue()))
            throw FIAPDossierGeneratorError::unsupportedCountry(record.country.rawValue());
        if (!matchesWhole(referencePattern(), record.patronageReference)) {
            // The salon name only labels the message. A record with no entry, or with no salon, is
            // reported as "Unknown salon".
            const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
            const QString salonName = salon ? salon->name() : QStringLiteral("Unknown salon");
            throw FIAPDossierGeneratorError::invalidFIAPReference(
                salonName + QStringLiteral(" for ") + quoted(record.imageTitle)
                + QStringLiteral(" does not have a valid FIAP reference in yyyy/xxx format."));
        }
    }
}

} // namespace FIAPDossierGenerator
