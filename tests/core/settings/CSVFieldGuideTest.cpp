/*
 * Checks the example import CSV that CSVFieldGuide builds: its sixteen headings taken from the
 * field table, its exact three-line byte form, and how writeExampleCSV either replaces a file
 * whole or fails and changes nothing. Each write test uses its own temporary folder and compares
 * the bytes read back through readAll with exampleCSV().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/CSVFieldGuide.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so these byte comparisons cannot tell a
// missing file from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

TEST(CSVFieldGuide, HeaderLineIsTheSixteenHeadingsInTableOrder)
{
    const QString expected =
        u"Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path,"
        "FIAP Reference,PSA Reference,IAAP Reference,GPU Reference,BPE Reference,UKICPG Reference,Notes"_s;
    EXPECT_EQ(CSVFieldGuide::exampleHeaderLine(), expected);
    // ASSERT ends the test here if the table size changes, so the at(4) and at(8) lookups below
    // never read past the end.
    ASSERT_EQ(CSVFieldGuide::fields().size(), 16);
    EXPECT_EQ(CSVFieldGuide::fields().at(4),
              (CSVGuideField{u"Entry Class"_s, u"Required"_s, u"Open Colour"_s, u"Salon entry class"_s}));
    EXPECT_EQ(CSVFieldGuide::fields().at(8).notes, u"Use PSA Path values such as PIDC, PIDM, ND"_s);
}

TEST(CSVFieldGuide, ExampleFileIsThreeLinesOfSixteenFieldsWithoutFinalLineFeedOrBOM)
{
    const QByteArray bytes = CSVFieldGuide::exampleCSV();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.endsWith('\n'));
    // No carriage return and no quote: lines are separated by single line feeds, and fields are
    // joined by bare commas.
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_FALSE(bytes.contains('"'));
    // With no final line feed, split gives exactly three parts; a trailing line feed would add an
    // empty fourth part.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(QString::fromUtf8(lines.at(0)), CSVFieldGuide::exampleHeaderLine());
    EXPECT_EQ(lines.at(1),
              "Morning Tide,Bristol International,2026-09-14,England,Open Colour,PI,Pending,,PIDC,"
              "2026/265,,,,,,First example row");
    EXPECT_EQ(lines.at(2),
              "Evening Print,Another Salon,14/09/2026,Scotland,Open Mono,Pr,Acceptance,12,,,,,,,,"
              "Second example row");
    // Fifteen commas on a line mean sixteen fields, empty ones included, which matches the header.
    for (const QByteArray &line : lines)
        EXPECT_EQ(line.count(','), 15);
}

TEST(CSVFieldGuide, WritingReplacesAnExistingFileWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(CSVFieldGuide::suggestedFileName());
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        // The earlier file is longer than the example, so a write that only overwrote from the
        // start would leave stray bytes that the readAll comparison below would catch.
        earlier.write(QByteArray(4096, 'x'));
    }
    EXPECT_EQ(CSVFieldGuide::writeExampleCSV(path), std::nullopt);
    EXPECT_EQ(readAll(path), CSVFieldGuide::exampleCSV());
    // Only the suggested name is listed, which also fixes suggestedFileName() to that text.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"Velorine Import Example.csv"_s});
}

TEST(CSVFieldGuide, AFailedWriteReportsAndLeavesNothingBehind)
{
    QTemporaryDir folder;
    // A folder where the file should go: nothing can replace it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Velorine Import Example.csv"_s));
    const auto failure = CSVFieldGuide::writeExampleCSV(folder.filePath(u"Velorine Import Example.csv"_s));
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->description().isEmpty());
    // The folder is still a folder, and the listing below, which includes hidden entries, shows
    // the failed write left no partial file beside it.
    EXPECT_TRUE(QFileInfo(folder.filePath(u"Velorine Import Example.csv"_s)).isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{u"Velorine Import Example.csv"_s});

    // A parent that is a file.
    QFile plain(folder.filePath(u"plain"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A path whose parent is a regular file cannot be written, and the regular file stays empty.
    EXPECT_TRUE(CSVFieldGuide::writeExampleCSV(folder.filePath(u"plain/example.csv"_s)).has_value());
    EXPECT_EQ(readAll(folder.filePath(u"plain"_s)), QByteArray());
}

} // namespace
