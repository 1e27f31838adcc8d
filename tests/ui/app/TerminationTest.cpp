#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "backup/SalonDatabaseBackupManager.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "store/ModelContainer.h"
#include "support/DisplayServer.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

// Every signal that ends a program (SIGTERM: a logout where the desktop does not speak the session
// protocol, or `kill`; SIGHUP: the terminal Velorine was started from closed; SIGINT: Ctrl+C), and
// the pairs that come together (a logout sends SIGTERM, then SIGHUP), ends Velorine as a session
// end that allows no alert does: what was typed is stored when it can be, what cannot be is written
// to standard error with its reason, nothing an open alert or panel asks is answered in the
// user's name, and the application ends by itself with status 0, leaving no lock, no marker of an
// open store and no write-ahead log. A second signal never cuts the first's settling short.
// Checked on the application itself in child processes, in each state the signals may find it in.

namespace termination {

class TerminatedApplication
{
public:
    TerminatedApplication()
    {
        QDir().mkpath(applicationFolder());
        auto container = ModelContainer::open(storePath(), nullptr);
        EXPECT_TRUE(container);
        if (!container)
            return;
        ModelContext &context = container->mainContext();
        const QDateTime when(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        auto dawn = ImageModel::create({.id = u"IMG-DAWN"_s, .title = u"Dawn"_s, .dateAdded = when});
        auto salon = SalonModel::create({.id = u"SAL-HARBOUR"_s,
                                         .name = u"Harbour Salon"_s,
                                         .countryValue = u"Wales"_s,
                                         .closingDate = when,
                                         .iaapTypeValue = u"International"_s,
                                         .notes = u"Old note"_s});
        auto entry = EntryModel::create({.id = u"ENT-DAWN"_s,
                                         .submittedTitle = u"Dawn"_s,
                                         .entryClassValue = u"Nature"_s,
                                         .score = 12,
                                         .statusValue = u"Acceptance"_s,
                                         .imageTypeValue = u"PI"_s,
                                         .entryDate = when,
                                         .image = dawn.get(),
                                         .salon = salon.get()});
        context.insert(dawn);
        context.insert(salon);
        context.insert(entry);
        EXPECT_FALSE(context.save());
    }

    QString applicationFolder() const { return m_folder.filePath(u"data/Velorine"_s); }
    QString storePath() const { return applicationFolder() + u"/VelorineV2.store"_s; }

    // Starts the child in `mode`, offscreen or, given a display's name (":3"), on that X server.
    bool start(const QString &mode, const QString &display = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, m_folder.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, m_folder.filePath(u"config"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, display.isEmpty() ? u"offscreen"_s : u"xcb"_s);
        if (!display.isEmpty())
            environment.insert(u"DISPLAY"_s, display);
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        m_child.setProcessEnvironment(environment);
        m_child.start(QStringLiteral(VELORINE_TERMINATION_CHILD), {mode});
        return m_child.waitForStarted(10000);
    }

    // Waits until the child says its text is typed.
    bool waitUntilReady()
    {
        QDeadlineTimer deadline(60000);
        while (!m_printed.contains("ready\n") && !deadline.hasExpired() &&
               m_child.state() == QProcess::Running) {
            m_child.waitForReadyRead(100);
            m_printed += m_child.readAllStandardOutput();
        }
        return m_printed.contains("ready\n") && m_child.state() == QProcess::Running;
    }

    // Sends the signals one right after the other.
    void send(const std::vector<int> &signalNumbers)
    {
        for (const int number : signalNumbers)
            ::kill(pid_t(m_child.processId()), number);
    }

    // Waits for the child's end: true when it ended by itself with `status`. end() says how it
    // ended.
    bool waitForEnd(int status = 0)
    {
        const bool finished = m_child.waitForFinished(60000);
        if (!finished) {
            m_child.kill();
            m_child.waitForFinished(5000);
        }
        m_errors = QString::fromUtf8(m_child.readAllStandardError());
        if (!finished)
            m_end = u"still running after 60 s, then killed"_s;
        else if (m_child.exitStatus() == QProcess::CrashExit)
            // On a crash QProcess gives the number of the signal that ended the child.
            m_end = u"ended by signal %1 (%2)"_s.arg(m_child.exitCode()).arg(QString::fromUtf8(
                                                                             ::sigabbrev_np(m_child.exitCode())));
        else
            m_end = u"exited with status %1"_s.arg(m_child.exitCode());
        return finished && m_child.exitStatus() == QProcess::NormalExit && m_child.exitCode() == status;
    }

    // How the child ended, and what it wrote to standard error: for a failure's message.
    std::string end() const { return (m_end + u"; standard error:\n"_s + m_errors).toStdString(); }

    // The files a running Velorine keeps beside its store that are still there: the lock, the
    // marker of an open store and the write-ahead log.
    QStringList leftBehind() const
    {
        QStringList left;
        const QStringList paths{applicationFolder() + u"/.velorine.lock"_s, storePath() + u"-open"_s,
                                storePath() + u"-wal"_s};
        for (const QString &path : std::as_const(paths)) {
            if (QFileInfo::exists(path))
                left.append(path);
        }
        return left;
    }

    void stageDamagedRestore()
    {
        QFile file(SalonDatabaseBackupManager::pendingRestorePath(applicationFolder()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ \"formatVersion\": 1, \"images\": [ { \"id\": \"IMG-1\", \"title\": \"Da");
    }

    // True when a notice of a restore set aside waits for the next start.
    bool hasUnseenRestoreNotice() const
    {
        return !SalonDatabaseBackupManager::unseenRestoreNotices(applicationFolder()).isEmpty();
    }

    bool restoreStaged() const
    {
        return QFileInfo::exists(SalonDatabaseBackupManager::pendingRestorePath(applicationFolder()));
    }

    const QString &errors() const { return m_errors; }

    struct Stored {
        QString name;
        QString notes;
        std::optional<qint64> score;
    };
    Stored stored() const
    {
        auto container = ModelContainer::open(storePath(), nullptr);
        EXPECT_TRUE(container);
        if (!container || container->mainContext().fetchSalons().size() != 1)
            return {};
        const SalonModel *salon = container->mainContext().fetchSalons().constFirst();
        const QList<EntryModel *> entries = container->mainContext().fetchEntries();
        return {salon->name(), salon->notes(),
                entries.isEmpty() ? std::nullopt : entries.constFirst()->score()};
    }

private:
    QTemporaryDir m_folder;
    QProcess m_child;
    QByteArray m_printed;
    QString m_errors;
    QString m_end;
};

const char *signalName(int number)
{
    switch (number) {
    case SIGTERM: return "TERM";
    case SIGHUP: return "HUP";
    case SIGINT: return "INT";
    }
    return "?";
}

TEST(Termination, EverySignalStoresWhatWasTypedInEveryStateItMayFindTheApplicationIn)
{
    const QString typedNotes = u"Old note and the judges' remarks"_s;
    const QString savedNotes = u"saved the changes to the salon “Harbour Salon”"_s;
    struct Case {
        const char *mode;
        QString notes;
        std::optional<qint64> score;
        // What standard error says.
        QString reported;
        // A damaged restore is staged before the start: its alert is up when the signals come.
        bool damagedRestore = false;
    };
    const QList<Case> cases{
        {"clean", u"Old note"_s, 12, {}},
        {"notes", typedNotes, 12, savedNotes},
        // An alert up in its own loop is closed unanswered.
        {"alert", typedNotes, 12, savedNotes},
        // Quit's question is not answered in the user's name: the notes are stored as at any end
        // without leave to ask.
        {"question", typedNotes, 12, savedNotes},
        // The new database is not confirmed: the records stay.
        {"confirmation", u"Old note"_s, 12, {}},
        // Nor is a backup chosen in the panel: nothing is staged.
        {"panel", typedNotes, 12, savedNotes},
        {"sheet", u"Old note"_s, 18, u"saved the changes to the entry “Dawn” of the salon “Harbour Salon”"_s},
        // A salon without a name cannot be saved: nothing of it is stored, and that is said with
        // the reason.
        {"unstorable", u"Old note"_s, 12,
         u"Salon Changes Could Not Be Saved — The salon needs a name before it can be saved.\nVelorine was "
         u"ended without leave to ask and could not save the changes to the salon “Harbour Salon”"_s},
        // The alert of a restore set aside is not taken as seen: the next start tells it again.
        {"restore", u"Old note"_s, 12, {}, true},
    };
    // Every signal alone, and the pairs a logout sends or a user makes (Ctrl+C, then the terminal
    // closed).
    const std::vector<std::vector<int>> sequences{
        {SIGTERM}, {SIGHUP}, {SIGINT}, {SIGTERM, SIGHUP}, {SIGHUP, SIGTERM}, {SIGINT, SIGHUP}};
    struct Run {
        const Case *c;
        const std::vector<int> *sequence;
        std::unique_ptr<TerminatedApplication> velorine;
    };
    std::vector<Run> runs;
    for (const Case &c : cases) {
        for (const std::vector<int> &sequence : sequences)
            runs.push_back({&c, &sequence, nullptr});
    }
    // A few children at a time, each in folders of its own.
    constexpr std::size_t together = 4;
    for (std::size_t first = 0; first < runs.size(); first += together) {
        const std::size_t end = std::min(runs.size(), first + together);
        for (std::size_t index = first; index < end; ++index) {
            runs[index].velorine = std::make_unique<TerminatedApplication>();
            if (runs[index].c->damagedRestore)
                runs[index].velorine->stageDamagedRestore();
            ASSERT_TRUE(runs[index].velorine->start(QString::fromLatin1(runs[index].c->mode)));
        }
        for (std::size_t index = first; index < end; ++index) {
            Run &run = runs[index];
            std::string name = run.c->mode;
            for (const int number : *run.sequence)
                name += std::string(" ") + signalName(number);
            SCOPED_TRACE(name);
            TerminatedApplication &velorine = *run.velorine;
            ASSERT_TRUE(velorine.waitUntilReady());
            velorine.send(*run.sequence);
        }
        for (std::size_t index = first; index < end; ++index) {
            Run &run = runs[index];
            const Case &c = *run.c;
            std::string name = c.mode;
            for (const int number : *run.sequence)
                name += std::string(" ") + signalName(number);
            SCOPED_TRACE(name);
            TerminatedApplication &velorine = *run.velorine;
            EXPECT_TRUE(velorine.waitForEnd()) << velorine.end();
            EXPECT_EQ(velorine.leftBehind(), QStringList());
            EXPECT_FALSE(velorine.restoreStaged());
            EXPECT_EQ(velorine.hasUnseenRestoreNotice(), c.damagedRestore);
            const TerminatedApplication::Stored stored = velorine.stored();
            EXPECT_EQ(stored.name, u"Harbour Salon"_s);
            EXPECT_EQ(stored.notes, c.notes);
            EXPECT_EQ(stored.score, c.score);
            if (c.reported.isEmpty()) {
                EXPECT_FALSE(velorine.errors().contains(u"Velorine was ended"_s))
                    << velorine.errors().toStdString();
            } else {
                EXPECT_TRUE(velorine.errors().contains(c.reported)) << velorine.errors().toStdString();
            }
            run.velorine.reset();
        }
    }
}

// The connection to the display broken while Velorine holds typed text, in each state the
// termination signals are tested in: the X server Velorine shows its windows on is killed, as a
// crashed display server or a dropped remote session ends it. Qt's X11 platform then ends the
// process with status 1 wherever it is; what was typed is stored as on SIGTERM first, and the
// lock and the marker of an open store are gone; the next start opens the records. A suite of its
// own: it runs beside the signals' table, in a process of its own.
TEST(LostDisplay, StoresWhatWasTypedInEveryStateTheTerminationSignalsAreTestedIn)
{
    if (!DisplayServer::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    const QString typedNotes = u"Old note and the judges' remarks"_s;
    const QString savedNotes = u"saved the changes to the salon “Harbour Salon”"_s;
    struct Case {
        const char *mode;
        QString notes;
        std::optional<qint64> score;
        QString reported;
        bool damagedRestore = false;
    };
    const QList<Case> cases{
        {"clean", u"Old note"_s, 12, {}},
        {"notes", typedNotes, 12, savedNotes},
        {"alert", typedNotes, 12, savedNotes},
        {"question", typedNotes, 12, savedNotes},
        {"confirmation", u"Old note"_s, 12, {}},
        {"panel", typedNotes, 12, savedNotes},
        {"sheet", u"Old note"_s, 18, u"saved the changes to the entry “Dawn” of the salon “Harbour Salon”"_s},
        {"unstorable", u"Old note"_s, 12,
         u"Velorine was ended without leave to ask and could not save the changes to the salon “Harbour Salon”"_s},
        {"restore", u"Old note"_s, 12, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        DisplayServer server;
        ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
        TerminatedApplication velorine;
        if (c.damagedRestore)
            velorine.stageDamagedRestore();
        ASSERT_TRUE(velorine.start(QString::fromLatin1(c.mode), server.display()));
        ASSERT_TRUE(velorine.waitUntilReady());
        server.kill();
        EXPECT_TRUE(velorine.waitForEnd(1)) << velorine.end();
        // The end came from the broken connection, not from anything else.
        EXPECT_TRUE(velorine.errors().contains(u"X11 connection broke"_s)) << velorine.end();
        // Also when the connection broke before the window's first paint, when the store's check
        // had not been awaited yet: the log is copied into the file and removed.
        EXPECT_EQ(velorine.leftBehind(), QStringList());
        EXPECT_FALSE(velorine.restoreStaged());
        EXPECT_EQ(velorine.hasUnseenRestoreNotice(), c.damagedRestore);
        const TerminatedApplication::Stored stored = velorine.stored();
        EXPECT_EQ(stored.name, u"Harbour Salon"_s);
        EXPECT_EQ(stored.notes, c.notes);
        EXPECT_EQ(stored.score, c.score);
        if (c.reported.isEmpty())
            EXPECT_FALSE(velorine.errors().contains(u"Velorine was ended"_s)) << velorine.end();
        else
            EXPECT_TRUE(velorine.errors().contains(c.reported)) << velorine.end();
    }
}

} // namespace termination
