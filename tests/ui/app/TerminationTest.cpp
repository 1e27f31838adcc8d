#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

// A termination signal (what a logout sends where the desktop does not speak the session
// protocol) ends Velorine as a session end that allows no alert does: what was typed is stored
// when it can be, what cannot be is written to standard error, and the application ends by
// itself with status 0. Checked on the application itself in a child process, in each state the
// signal may find it in.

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

    // Starts the child in `mode` and waits until it says its text is typed.
    bool startAndWaitUntilReady(const QString &mode)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, m_folder.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, m_folder.filePath(u"config"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        m_child.setProcessEnvironment(environment);
        m_child.start(QStringLiteral(VELORINE_TERMINATION_CHILD), {mode});
        if (!m_child.waitForStarted(10000))
            return false;
        QByteArray printed;
        QDeadlineTimer deadline(60000);
        while (!printed.contains("ready\n") && !deadline.hasExpired() &&
               m_child.state() == QProcess::Running) {
            m_child.waitForReadyRead(200);
            printed += m_child.readAllStandardOutput();
        }
        return printed.contains("ready\n") && m_child.state() == QProcess::Running;
    }

    // Sends SIGTERM and waits for the child's end: true when it ended by itself with status 0.
    bool terminate()
    {
        m_child.terminate();
        if (!m_child.waitForFinished(60000)) {
            m_child.kill();
            m_child.waitForFinished(5000);
            return false;
        }
        m_errors = QString::fromUtf8(m_child.readAllStandardError());
        return m_child.exitStatus() == QProcess::NormalExit && m_child.exitCode() == 0;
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
    QString m_errors;
};

TEST(Termination, ASignalStoresWhatWasTypedInEveryStateItMayFindTheApplicationIn)
{
    const QString typedNotes = u"Old note and the judges' remarks"_s;
    struct Case {
        const char *mode;
        QString name;
        QString notes;
        std::optional<qint64> score;
        // What standard error says.
        QString reported;
    };
    const QList<Case> cases{
        {"clean", u"Harbour Salon"_s, u"Old note"_s, 12, {}},
        {"notes", u"Harbour Salon"_s, typedNotes, 12, u"saved the changes to the salon “Harbour Salon”"_s},
        {"alert", u"Harbour Salon"_s, typedNotes, 12, u"saved the changes to the salon “Harbour Salon”"_s},
        {"sheet", u"Harbour Salon"_s, u"Old note"_s, 18,
         u"saved the changes to the entry “Dawn” of the salon “Harbour Salon”"_s},
        // A salon without a name cannot be saved: nothing of it is stored, and that is said with
        // the reason.
        {"unstorable", u"Harbour Salon"_s, u"Old note"_s, 12,
         u"Salon Changes Could Not Be Saved — The salon needs a name before it can be saved.\nVelorine was "
         u"ended without leave to ask and could not save the changes to the salon “Harbour Salon”"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        TerminatedApplication velorine;
        ASSERT_TRUE(velorine.startAndWaitUntilReady(QString::fromLatin1(c.mode)));
        EXPECT_TRUE(velorine.terminate()) << velorine.errors().toStdString();
        const TerminatedApplication::Stored stored = velorine.stored();
        EXPECT_EQ(stored.name, c.name);
        EXPECT_EQ(stored.notes, c.notes);
        EXPECT_EQ(stored.score, c.score);
        if (c.reported.isEmpty()) {
            EXPECT_FALSE(velorine.errors().contains(u"Velorine was ended"_s))
                << velorine.errors().toStdString();
        } else {
            EXPECT_TRUE(velorine.errors().contains(c.reported)) << velorine.errors().toStdString();
        }
    }
}

} // namespace termination
