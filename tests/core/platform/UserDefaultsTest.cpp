/*
 * Checks the store of user settings kept in an INI file. Values of each type survive a new
 * instance on the same file, every write announces its key, and dates are stored as seconds with
 * zero meaning not set. Keys with slashes or backslashes are kept as spelled, unreadable numbers
 * and lists fall back, and an unchanged value leaves the file untouched. The last fixture points
 * the system-scope INI path of QSettings at a temporary folder and writes each value type into
 * each fallback file read beneath the user's file. It then checks that writing the same value
 * through the default instance still stores it in the user's own file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>
#include <sys/stat.h>

#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets its own temporary folder, removed with the fixture, so no test sees another's
// file.
class UserDefaultsTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString path() const { return folder.filePath(u"defaults.conf"_s); }
};

TEST_F(UserDefaultsTest, ValuesSurviveANewInstance)
{
    {
        UserDefaults defaults(path());
        // Leading and trailing spaces and non-ASCII letters must come back unchanged.
        defaults.setString(u"settings.photographer.fullName"_s, u"  Ana Łódź "_s);
        defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, false);
        defaults.setInteger(u"salonDetailInspectorWidth"_s, 312);
        defaults.setStringList(u"settings.photographer.fiap.applicationSelection.AFIAP"_s, {u"A"_s, u"B"_s});
    }
    // The writing instance was destroyed at the closing brace, so these reads go through a new
    // instance and the file.
    UserDefaults reopened(path());
    EXPECT_EQ(reopened.string(u"settings.photographer.fullName"_s), u"  Ana Łódź "_s);
    EXPECT_FALSE(reopened.boolean(u"velorine.showWelcomeAtStartup"_s, true));
    EXPECT_EQ(reopened.integer(u"salonDetailInspectorWidth"_s, 280), 312);
    EXPECT_EQ(reopened.stringList(u"settings.photographer.fiap.applicationSelection.AFIAP"_s),
              (QStringList{u"A"_s, u"B"_s}));
    // Absent keys return the default passed with the call.
    EXPECT_TRUE(reopened.boolean(u"absent"_s, true));
    EXPECT_EQ(reopened.string(u"absent"_s, u"No Crown"_s), u"No Crown"_s);
}

TEST_F(UserDefaultsTest, ChangedFiresOncePerWrite)
{
    UserDefaults defaults(path());
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.setString(u"settings.photographer.surname"_s, u"Doe"_s);
    defaults.setDate(u"settings.photographer.fiap.awardDate"_s, std::nullopt);
    defaults.remove(u"settings.photographer.surname"_s);
    // Clearing a date and removing a key each count as a write, so three calls give three signals,
    // each carrying its key.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), u"settings.photographer.surname"_s);
    EXPECT_EQ(spy.at(1).at(0).toString(), u"settings.photographer.fiap.awardDate"_s);
}

TEST_F(UserDefaultsTest, DatesFollowTheNotSetRule)
{
    UserDefaults defaults(path());
    const QString key = u"settings.photographer.gpu.awardDate"_s;
    // -94694400 seconds is 1096 days before the reference moment. A plain number stored under the
    // key reads back as a date.
    defaults.setNumber(key, -94694400.0);
    const auto date1998 = defaults.date(key);
    ASSERT_TRUE(date1998.has_value());
    EXPECT_EQ(*date1998, QDateTime(QDate(1998, 1, 1), QTime(0, 0), Qt::UTC));

    // Zero, the reference moment itself, reads as not set, and so do a non-numeric text and a
    // removed key.
    defaults.setNumber(key, 0.0);
    EXPECT_EQ(defaults.date(key), std::nullopt);
    defaults.setString(key, u"abc"_s);
    EXPECT_EQ(defaults.date(key), std::nullopt);
    defaults.remove(key);
    EXPECT_EQ(defaults.date(key), std::nullopt);

    const QDateTime moment(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);
    defaults.setDate(key, moment);
    EXPECT_EQ(defaults.date(key), moment);
    // 86400 seconds is one day, so the reference moment is midnight UTC on the day before the date
    // given.
    EXPECT_DOUBLE_EQ(UserDefaults::referenceSecondsFromDate(QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC)),
                     86400.0);
}

TEST_F(UserDefaultsTest, KeysWithSlashesAndDotsAreKeptExactlyAsSpelled)
{
    const QString prefix = u"settings.photographer.fiap.applicationRepresentativeEvidence."_s;
    {
        UserDefaults defaults(path());
        // A key and the same key extended by "/b" stay two separate keys, with no group relation
        // between them.
        defaults.setJSONText(prefix + u"EFIAP"_s, u"{\"A\":\"1\"}"_s);
        defaults.setJSONText(prefix + u"EFIAP/b"_s, u"{\"B\":\"2\"}"_s);
        defaults.setString(u"a//b"_s, u"double"_s);
        defaults.setString(u"a/b"_s, u"single"_s);
        defaults.setString(u"back\\slash%2F"_s, u"odd"_s);
        // Removing one key leaves the key that extends it with "/".
        defaults.remove(prefix + u"EFIAP"_s);
    }
    UserDefaults reopened(path());
    EXPECT_FALSE(reopened.contains(prefix + u"EFIAP"_s));
    EXPECT_EQ(reopened.jsonText(prefix + u"EFIAP/b"_s, u"{}"_s), u"{\"B\":\"2\"}"_s);
    EXPECT_EQ(reopened.string(u"a//b"_s), u"double"_s);
    EXPECT_EQ(reopened.string(u"a/b"_s), u"single"_s);
    EXPECT_EQ(reopened.string(u"back\\slash%2F"_s), u"odd"_s);
    // Neither the backslash nor "%2F" becomes a path separator.
    EXPECT_FALSE(reopened.contains(u"back/slash/"_s));
}

TEST_F(UserDefaultsTest, NumbersBeyondRangeAreUnreadable)
{
    UserDefaults defaults(path());
    defaults.setString(u"width"_s, u"1e30"_s);
    // 1e30 is far beyond an integer, so the given default is returned.
    EXPECT_EQ(defaults.integer(u"width"_s, 280), 280);
    defaults.setString(u"date"_s, u"-1e300"_s);
    // -1e300 seconds is beyond any QDateTime, while 1e12 seconds, about 31700 years, is within
    // range.
    EXPECT_EQ(defaults.date(u"date"_s), std::nullopt);
    defaults.setString(u"date"_s, u"1e12"_s);
    EXPECT_TRUE(defaults.date(u"date"_s).has_value());
}

TEST_F(UserDefaultsTest, UnreadableListsFallBack)
{
    UserDefaults defaults(path());
    defaults.setString(u"list"_s, u"not json"_s);
    EXPECT_EQ(defaults.stringList(u"list"_s, {u"x"_s}), QStringList{u"x"_s});
    defaults.setString(u"list"_s, u"[1,2]"_s);
    // An array of numbers is no list of strings and reads as an empty list.
    EXPECT_EQ(defaults.stringList(u"list"_s), QStringList());
    defaults.setStringList(u"list"_s, {});
    // Lists are stored as JSON text, so an empty list reads back as the string "[]".
    EXPECT_EQ(defaults.string(u"list"_s), u"[]"_s);
}

} // namespace

// A value the file already holds is not written again (each write replaces the file and waits for
// the disk), while a value changed in the file since it was read is still written over.
TEST_F(UserDefaultsTest, AValueTheFileAlreadyHoldsIsNotWrittenAgain)
{
    const QString key = u"salons.lastSelectedSalonID"_s;
    UserDefaults defaults(path());
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.setString(key, u"SALON-1"_s);
    // Each write replaces the file with a new one: its inode tells one write from another.
    const auto fileID = [this] {
        struct stat status {};
        // Returns 0 when the file cannot be examined, which the assertion below excludes.
        return ::stat(QFile::encodeName(path()).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    const ino_t first = fileID();
    ASSERT_NE(first, ino_t(0));

    // The same value again keeps the same inode, so no file was written.
    defaults.setString(key, u"SALON-1"_s);
    EXPECT_EQ(fileID(), first);
    // A fresh instance reading this file also leaves the value it already holds unwritten.
    UserDefaults(path()).setString(key, u"SALON-1"_s);
    EXPECT_EQ(fileID(), first);

    defaults.setString(key, u"SALON-2"_s);
    // A new value gives a new inode, so the file was replaced.
    EXPECT_NE(fileID(), first);
    EXPECT_EQ(UserDefaults(path()).string(key), u"SALON-2"_s);

    // Changed on disk meanwhile: the value asked for is written again.
    {
        // Truncating and writing in place changes the stored value behind the instance's back.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nsalons.lastSelectedSalonID=SALON-9\n");
    }
    // The value matches what this instance last wrote but differs from the file, and it is
    // written.
    defaults.setString(key, u"SALON-2"_s);
    EXPECT_EQ(UserDefaults(path()).string(key), u"SALON-2"_s);
    QFile written(path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("SALON-2"));
    // Every write is still announced.
    EXPECT_EQ(spy.count(), 4);
}

namespace {

// The application's own defaults (the per-user settings file under the test's configuration
// folder) with the fallback files QSettings reads beneath it: the per-user file of every
// application of the organisation, and the system's files, in a folder of the test's own.
class UserDefaultsFallbackTest : public ::testing::Test
{
protected:
    QTemporaryDir system;
    // Saved at construction, so TearDown can restore the system path.
    const QString systemDefault = QLibraryInfo::path(QLibraryInfo::SettingsPath);

    void SetUp() override
    {
        ASSERT_TRUE(system.isValid());
        // System-scope INI files now live in the temporary folder, so the machine's own files are
        // neither read nor written.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, system.path());
    }
    void TearDown() override
    {
        // Removes the files written at the default location, which no temporary folder cleans up.
        QFile::remove(UserDefaults().filePath());
        QFile::remove(organisationFile());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemDefault);
    }

    static QString organisationFile()
    {
        return QFileInfo(UserDefaults().filePath()).absolutePath() + u"/../Velorine.ini"_s;
    }
    QStringList fallbackFiles() const
    {
        // Listed in the order QSettings searches after the user's file: the organisation file in
        // the user's folder, then the system folder's application and organisation files.
        return {QFileInfo(organisationFile()).absoluteFilePath(), system.filePath(u"Velorine/Velorine.ini"_s),
                system.filePath(u"Velorine.ini"_s)};
    }
};

TEST_F(UserDefaultsFallbackTest, AValueAFallbackFileHoldsIsStillWrittenToTheUsersOwnFile)
{
    const QDateTime moment(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);
    // Each row has a setter name for the trace, the key written, a function that writes the value
    // and a function that checks it reads back.
    const struct {
        const char *setter;
        QString key;
        std::function<void(UserDefaults &)> write;
        std::function<bool(const UserDefaults &)> reads;
    } writes[] = {
        {"string", u"settings.photographer.fullName"_s,
         [](UserDefaults &d) { d.setString(u"settings.photographer.fullName"_s, u"Ana Łódź"_s); },
         [](const UserDefaults &d) {
             return d.string(u"settings.photographer.fullName"_s) == u"Ana Łódź"_s;
         }},
        {"boolean", u"velorine.showWelcomeAtStartup"_s,
         [](UserDefaults &d) { d.setBoolean(u"velorine.showWelcomeAtStartup"_s, false); },
         [](const UserDefaults &d) { return !d.boolean(u"velorine.showWelcomeAtStartup"_s, true); }},
        {"integer", u"salonDetailInspectorWidth"_s,
         [](UserDefaults &d) { d.setInteger(u"salonDetailInspectorWidth"_s, 312); },
         [](const UserDefaults &d) { return d.integer(u"salonDetailInspectorWidth"_s) == 312; }},
        {"number", u"settings.number"_s, [](UserDefaults &d) { d.setNumber(u"settings.number"_s, 2.5); },
         [](const UserDefaults &d) { return d.number(u"settings.number"_s) == 2.5; }},
        {"date", u"settings.photographer.fiap.awardDate"_s,
         [moment](UserDefaults &d) { d.setDate(u"settings.photographer.fiap.awardDate"_s, moment); },
         [moment](const UserDefaults &d) {
             return d.date(u"settings.photographer.fiap.awardDate"_s) == moment;
         }},
        {"list", u"settings.list"_s,
         [](UserDefaults &d) {
             d.setStringList(u"settings.list"_s, {u"A"_s, u"B"_s});
         },
         [](const UserDefaults &d) {
             return d.stringList(u"settings.list"_s) == QStringList{u"A"_s, u"B"_s};
         }},
        {"JSON", u"settings.json"_s,
         [](UserDefaults &d) { d.setJSONText(u"settings.json"_s, u"{\"A\":\"1\"}"_s); },
         [](const UserDefaults &d) { return d.jsonText(u"settings.json"_s, {}) == u"{\"A\":\"1\"}"_s; }},
    };
    // 3 fallback files × 7 setters gives 21 rounds, each starting with no user file.
    for (const QString &fallback : fallbackFiles()) {
        for (const auto &write : writes) {
            SCOPED_TRACE(fallback.toStdString() + " " + write.setter);
            // The fallback file holds the value, as the same setter writes it.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(fallback).absolutePath()));
            {
                // The same setter fills the fallback file, so its stored form matches what the
                // default instance writes.
                UserDefaults holder(fallback);
                write.write(holder);
            }
            {
                UserDefaults defaults;
                // The default instance already reads the value through the fallback, so the write
                // below repeats a value it can see.
                ASSERT_TRUE(write.reads(defaults));
                write.write(defaults);
            }
            // The user's own file holds it, and keeps it once the fallback file is gone.
            QSettings own(UserDefaults().filePath(), QSettings::IniFormat);
            // Checked through the user's file by name, apart from any fallback.
            EXPECT_TRUE(own.contains(write.key));
            ASSERT_TRUE(QFile::remove(fallback));
            // With the fallback gone, only the user's file can supply the value.
            EXPECT_TRUE(write.reads(UserDefaults()));
            // Removed so the next round starts without a user file.
            ASSERT_TRUE(QFile::remove(UserDefaults().filePath()));
        }
    }
}

} // namespace
