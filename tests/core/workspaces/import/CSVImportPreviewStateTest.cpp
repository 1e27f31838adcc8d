/*
 * Tests CSVImportPreviewState, which wraps one analysis of CSV text against MemoryRecords. It
 * exposes per-row display texts, picker cells for flagged fields, the user's resolution and
 * whether import is allowed. Each test builds the text from a fixed header plus record lines and
 * analyses it. It then chooses picker options or selects rows and reads back effective rows, which
 * apply the resolution over the analysed rows. The time zone helper checks that closing dates
 * display the same whatever the process zone is.
 */
#include <gtest/gtest.h>
#include <time.h>

#include "core/import/CSVImportTestSupport.h"
#include "workspaces/import/CSVImportPreviewState.h"

namespace {

// Judge and Entrant are not import columns, so they are reported as ignored.
const QString heading = QStringLiteral(
    "Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path,Judge,Entrant\n");

// Records are joined under the header with newlines and analysed against the given store.
CSVImportPreviewState preview(const MemoryRecords &store, const QStringList &records)
{
    return CSVImportPreviewState(store.analyse(heading + records.join(u'\n')));
}

// Runs a block under another time zone.
class TimeZoneScope
{
public:
    // Saves the current TZ, sets the new zone and calls tzset so the C library rereads it.
    explicit TimeZoneScope(const char *zone) : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Restores the saved TZ and calls tzset again so later tests see the previous zone.
    ~TimeZoneScope()
    {
        qputenv("TZ", m_previous);
        tzset();
    }

private:
    QByteArray m_previous;
};

} // namespace

TEST(CSVImportPreviewState, HeaderAndRowTexts)
{
    MemoryRecords store;
    store.addImage(QStringLiteral("i"), QStringLiteral("Dawn Light"));
    store.addSalon(QStringLiteral("s"), QStringLiteral("Bristol International"));
    // Both rows differ from stored names only by case and blanks, and effective rows show the
    // stored spelling; the second row's unparseable date is shown as typed.
    const CSVImportPreviewState state = preview(store, {
        QStringLiteral(" dawn light ,BRISTOL INTERNATIONAL,01/03/2026,,Nature"),
        QStringLiteral(" New Title ,New Salon,someday,,Nature"),
    });
    EXPECT_EQ(state.fileName(), QStringLiteral("import.csv"));
    EXPECT_EQ(state.ignoredColumnsText(), QStringLiteral("Ignored columns: Judge, Entrant"));
    EXPECT_EQ(CSVImportPreviewTexts::displayImageTitle(state.effectiveRow(0)), QStringLiteral("Dawn Light"));
    EXPECT_EQ(CSVImportPreviewTexts::displaySalonName(state.effectiveRow(0)), QStringLiteral("Bristol International"));
    EXPECT_EQ(CSVImportPreviewTexts::displayImageTitle(state.effectiveRow(1)), QStringLiteral("New Title"));
    EXPECT_EQ(CSVImportPreviewTexts::displayClosingDate(state.effectiveRow(1)), QStringLiteral("someday"));
    // 01/03/2026 is read day first as 1 March 2026 and shown as 2026-03-01 in zones behind and
    // ahead of UTC, so no zone offset moves the day.
    for (const char *zone : {"America/New_York", "Europe/London", "Pacific/Auckland"}) {
        const TimeZoneScope scope(zone);
        const CSVImportPreviewState zoned = preview(store, {QStringLiteral("A,B,01/03/2026,,Nature")});
        EXPECT_EQ(CSVImportPreviewTexts::displayClosingDate(zoned.effectiveRow(0)), QStringLiteral("2026-03-01")) << zone;
    }

    // A file with only known columns gives empty ignored text.
    const CSVImportPreviewState known(CSVImportPreviewState(
        store.analyse(QStringLiteral("Image Title,Salon Name\nA,B"))));
    EXPECT_EQ(known.ignoredColumnsText(), QString());
}

TEST(CSVImportPreviewState, FlaggedFieldsArePickersThatWriteTheirDecisions)
{
    const MemoryRecords store;
    // Row 0 lacks an entry class and has an unknown status; row 1 has an unknown class and an
    // unknown PSA path.
    CSVImportPreviewState state = preview(store, {
        QStringLiteral("A,S,,,,,Acc"),
        QStringLiteral("B,S,,,Colour Country,,,,Country X"),
    });
    EXPECT_EQ(state.effectiveRow(0).issueSummary(),
              QStringLiteral("Entry Class is required; Status not recognised: Acc"));
    const QList<CSVPreviewField> fields{CSVPreviewField::entryClass, CSVPreviewField::status,
                                        CSVPreviewField::imageType, CSVPreviewField::psaPath};
    // Only flagged fields are pickers; the unflagged image type cell shows PI as text and the
    // empty PSA path shows nothing.
    const QList<bool> firstRow{true, true, false, false};
    const QList<bool> secondRow{true, false, false, true};
    for (qsizetype index = 0; index < fields.size(); ++index) {
        EXPECT_EQ(state.isPicker(fields[index], 0), firstRow[index]) << index;
        EXPECT_EQ(state.isPicker(fields[index], 1), secondRow[index]) << index;
    }
    EXPECT_EQ(state.cellText(CSVPreviewField::imageType, 0), QStringLiteral("PI"));
    EXPECT_EQ(state.cellText(CSVPreviewField::psaPath, 0), QString());

    // Option 0 is Choose, meaning no decision, so a field's values start at index 1; entry class
    // has 11 values after it.
    const QStringList classOptions = CSVImportPreviewState::pickerOptions(CSVPreviewField::entryClass);
    EXPECT_EQ(classOptions.first(), QStringLiteral("Choose"));
    EXPECT_EQ(classOptions.size(), 12);
    EXPECT_EQ(CSVImportPreviewState::pickerOptions(CSVPreviewField::psaPath),
              (QStringList{QStringLiteral("Choose"), QStringLiteral("N/A"), QStringLiteral("PIDC"),
                           QStringLiteral("PIDM"), QStringLiteral("ND"), QStringLiteral("PJD"),
                           QStringLiteral("PTDD"), QStringLiteral("PTDW"), QStringLiteral("PPDC"),
                           QStringLiteral("PPDM"), QStringLiteral("3DD")}));
    EXPECT_EQ(CSVImportPreviewState::pickerOptions(CSVPreviewField::status)[2], QStringLiteral("Acceptance"));

    EXPECT_EQ(state.pickerIndex(CSVPreviewField::entryClass, 0), 0);
    EXPECT_FALSE(state.canImport());
    // Option 3 sets a class and option 2 is Acceptance; with both flags resolved the row becomes a
    // new record, one entry is proposed and import is allowed.
    state.choosePickerOption(CSVPreviewField::entryClass, 0, 3);
    state.choosePickerOption(CSVPreviewField::status, 0, 2);
    EXPECT_EQ(state.pickerIndex(CSVPreviewField::entryClass, 0), 3);
    EXPECT_EQ(state.effectiveRow(0).state, CSVImportState::newRecord);
    EXPECT_EQ(state.effectiveResult().summary.proposedNewEntries, 1);
    EXPECT_TRUE(state.canImport());
    EXPECT_TRUE(state.isPicker(CSVPreviewField::entryClass, 0)) << "a flagged field stays a picker";

    // Option 0 removes the status override rather than storing an empty one, which blocks import
    // again.
    state.choosePickerOption(CSVPreviewField::status, 0, 0);
    EXPECT_FALSE(state.resolution().statusOverrides.contains(state.analysedRow(0).id));
    EXPECT_EQ(state.pickerIndex(CSVPreviewField::status, 0), 0);
    EXPECT_FALSE(state.canImport());

    // N/A stores an explicit empty PSA path: the default passed to value() is not returned, so the
    // key exists. That clears the PSA issue and leaves only the class issue.
    state.choosePickerOption(CSVPreviewField::psaPath, 1, 1);
    EXPECT_EQ(state.resolution().psaPathOverrides.value(state.analysedRow(1).id, PSAStarPath::nature), std::nullopt);
    EXPECT_EQ(state.pickerIndex(CSVPreviewField::psaPath, 1), 1);
    EXPECT_EQ(state.effectiveRow(1).issueSummary(), QStringLiteral("Entry Class not recognised: Colour Country"));
    // Option 2 stores PID Colour, shown in the cell as PIDC.
    state.choosePickerOption(CSVPreviewField::psaPath, 1, 2);
    EXPECT_EQ(state.resolution().psaPathOverrides.value(state.analysedRow(1).id), PSAStarPath::pidColour);
    EXPECT_EQ(state.cellText(CSVPreviewField::psaPath, 1), QStringLiteral("PIDC"));
}

TEST(CSVImportPreviewState, TheResolverOpensOnlyForRowsThatNeedReview)
{
    MemoryRecords store;
    // Two identical valid rows and one with an unknown class; only the third needs review.
    const CSVImportPreviewState initial = preview(store, {
        QStringLiteral("A,S,,,Nature"),
        QStringLiteral("A,S,,,Nature"),
        QStringLiteral("B,S,,,Bad"),
    });
    CSVImportPreviewState state = initial;
    EXPECT_FALSE(state.canResolveSelection());
    EXPECT_FALSE(state.opensResolverOnDoubleClick(0));
    EXPECT_FALSE(state.opensResolverOnDoubleClick(1));
    EXPECT_TRUE(state.opensResolverOnDoubleClick(2));
    // Selection enables the resolver only for a row needing review, and fixing that row's class
    // through the picker turns it off again.
    state.setSelection(state.analysedRow(0).id);
    EXPECT_FALSE(state.canResolveSelection());
    state.setSelection(state.analysedRow(2).id);
    EXPECT_TRUE(state.canResolveSelection());
    state.choosePickerOption(CSVPreviewField::entryClass, 2, 1);
    EXPECT_FALSE(state.canResolveSelection());
    // An id no row has leaves no selected line.
    state.setSelection(QUuid::createUuid());
    EXPECT_FALSE(state.selectedLine());
}
