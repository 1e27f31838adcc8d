#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include "backup/SalonDatabaseBackupManager.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "store/ModelContainer.h"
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

    // Starts the child in `mode`.
    bool start(const QString &mode)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, m_folder.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, m_folder.filePath(u"config"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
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

    // Waits for the child's end: true when it ended by itself with status 0.
    bool waitForEnd()
    {
        if (!m_child.waitForFinished(60000)) {
            m_child.kill();
            m_child.waitForFinished(5000);
            return false;
        }
        m_errors = QString::fromUtf8(m_child.readAllStandardError());
        return m_child.exitStatus() == QProcess::NormalExit && m_child.exitCode() == 0;
    }

    // The files a running Velorine keeps beside its store that are still there.
    QStringList leftBehind() const
    {
        QStringList left;
        for (const QString &path : {applicationFolder() + u"/.velorine.lock"_s, storePath() + u"-open"_s,
                                    storePath() + u"-wal"_s}) {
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
            EXPECT_TRUE(velorine.waitForEnd()) << velorine.errors().toStdString();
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

} // namespace termination
