#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "documents/BPECrownApplicationPDFGenerator.h"
#include "documents/FIAPDossierGenerator.h"
#include "documents/GPUCrownWorkbookGenerator.h"
#include "engines/FIAPEngine.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"
#include "support/ThreadWatchingBusyIndicator.h"
#include "workspaces/distinctions/bpe/BPEApplicationGeneration.h"
#include "workspaces/distinctions/bpe/BPEProgressCardModel.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"
#include "workspaces/distinctions/fiap/FIAPDossierGeneration.h"
#include "workspaces/distinctions/fiap/FIAPDossierStep.h"
#include "workspaces/distinctions/fiap/FIAPSubmissionPhotographSelection.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"
#include "workspaces/distinctions/gpu/GPUWorkbookProduction.h"

using namespace Qt::Literals::StringLiterals;

// The three application documents are written on threads of their own beside the window's thread,
// which turns its loop and shows the progress while a document of a long career (50,000 entries;
// for the dossier, most of the results its Page C holds) is laid out, packed and written; the file
// holds the same bytes as the generator writes on the calling thread. A failure comes back as the
// same sentence.

namespace {
// Named apart from the helpers of the other tests of this folder, which share a compilation.
namespace writtenBeside {

const QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);

// A career of the given size restored into a store, with the photographer's details filled in;
// each size made once for the whole program.
class LargeCareer
{
public:
    explicit LargeCareer(qint64 size) : m_defaults(m_folder.filePath(u"defaults.conf"_s))
    {
        StoreError error;
        m_container = ModelContainer::open(m_folder.filePath(u"VelorineV2.store"_s), &error);
        if (!m_container) {
            m_failure = error.description();
            return;
        }
        if (const auto restored = SalonDatabaseBackupManager::restore(
                CareerGenerator::generate({.entries = size, .images = std::max<qint64>(1, size / 50), .seed = 21}),
                m_container->mainContext()))
            m_failure = restored->description();
        using namespace PhotographerSettings;
        fullName.write(m_defaults, u"Ana Maria Doe"_s);
        surname.write(m_defaults, u"Doe"_s);
        givenNames.write(m_defaults, u"Ana Maria"_s);
        dateOfBirth.write(m_defaults, u"01/02/1980"_s);
        nationality.write(m_defaults, u"British"_s);
        federation.write(m_defaults, u"The Photographic Alliance of Great Britain"_s);
        address1.write(m_defaults, u"12 Riverside Road"_s);
        city.write(m_defaults, u"Norwich"_s);
        region.write(m_defaults, u"Norfolk"_s);
        postcode.write(m_defaults, u"NR1 1XX"_s);
        country.write(m_defaults, u"England"_s);
        email.write(m_defaults, u"ana@photographers.example.org"_s);
        fiapLifeCardNumber.write(m_defaults, u"LC-40417"_s);
        fiapProfileNumber.write(m_defaults, u"FP-2024-0042"_s);
        fiapFormSex.write(m_defaults, u"Female"_s);
        fiapApplicationCountry.write(m_defaults, u"England"_s);
        isGPUMember.write(m_defaults, true);
        gpuMemberID.write(m_defaults, u"GPU-40417"_s);
    }

    static LargeCareer &ofSize(qint64 size)
    {
        static std::map<qint64, std::unique_ptr<LargeCareer>> careers;
        std::unique_ptr<LargeCareer> &career = careers[size];
        if (!career)
            career = std::make_unique<LargeCareer>(size);
        return *career;
    }

    const QString &failure() const { return m_failure; }
    QList<EntryModel *> entries() const { return m_container->mainContext().fetchEntries(); }
    UserDefaults &defaults() { return m_defaults; }

private:
    QTemporaryDir m_folder;
    UserDefaults m_defaults;
    std::unique_ptr<ModelContainer> m_container;
    QString m_failure;
};

// The FIAP dossier's step for the first five works eligible for the lowest distinction the career
// reaches, with the representatives chosen.
struct FIAPApplication {
    std::unique_ptr<FIAPApplicationEvidenceReview> review;
    std::unique_ptr<FIAPDossierStep> step;
};

FIAPApplication fiapApplication(LargeCareer &career)
{
    const QList<EntryModel *> entries = career.entries();
    for (const FIAPDistinction target : {FIAPDistinction::nfiap, FIAPDistinction::afiap, FIAPDistinction::efiap}) {
        const FIAPStatus status = FIAPEngine::status(entries, target);
        const FIAPSubmissionPhotographSelection selection(target, *FIAPEngine::applicationWorkRequirement(target), status,
                                                          career.defaults());
        QStringList chosen;
        for (const FIAPApplicationEligibleWork &work : selection.eligibleWorks().mid(0, 5))
            chosen.append(work.imageID);
        auto review = std::make_unique<FIAPApplicationEvidenceReview>(target, status, chosen, career.defaults());
        if (chosen.size() < 5 || !review->isEvidenceRequirementMet())
            continue;
        review->storeRepresentativeChoices();
        auto step = std::make_unique<FIAPDossierStep>(*review, career.defaults());
        return {std::move(review), std::move(step)};
    }
    return {};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A path below an ordinary file: no folder can be made there.
QString unwritablePath(const QTemporaryDir &folder, const QString &name)
{
    QFile blocker(folder.filePath(u"taken"_s));
    blocker.open(QIODevice::WriteOnly);
    return blocker.fileName() + u"/sub/"_s + name;
}

// One document: written through its workspace (beside the window's thread, within `busy`'s span),
// and as the generator writes it on the calling thread. Each gives the failure's sentence, empty
// when the file was written.
struct Document {
    const char *name;
    const char *extension;
    // The size of the career written: the dossier's Page C holds at most 1,500 results.
    qint64 entries;
    // The thread it is written on (the table of threads in core/platform/).
    const char *thread;
    std::function<QString(LargeCareer &, FilePanelPresenter &, BusyIndicator *)> throughTheWorkspace;
    std::function<QString(LargeCareer &, const QString &path)> byTheGenerator;
};

const Document documents[] = {
    {"GPU Crown workbook", "xlsx", 50000, "gpu-workbook",
     [](LargeCareer &career, FilePanelPresenter &panels, BusyIndicator *busy) {
         const GPUProgressCardModel card(career.entries(), career.defaults());
         const GPUWorkbookProductionOutcome outcome = GPUWorkbookProduction::run(card, panels, now, busy);
         EXPECT_NE(outcome.kind, GPUWorkbookProductionOutcome::Kind::cancelled);
         return outcome.message;
     },
     [](LargeCareer &career, const QString &path) {
         const GPUProgressCardModel card(career.entries(), career.defaults());
         const auto error = GPUCrownWorkbookGenerator::generate(card.makeWorkbookSnapshot(now), path);
         return error ? error->description() : QString();
     }},
    {"BPE Crown application", "pdf", 50000, "bpe-application",
     [](LargeCareer &career, FilePanelPresenter &panels, BusyIndicator *busy) {
         const auto snapshot = BPEProgressCardModel(career.entries(), career.defaults()).makeApplicationSnapshot(now);
         if (!snapshot)
             return u"(no BPE application)"_s;
         const BPEApplicationGenerationOutcome outcome = BPEApplicationGeneration::run(
             *snapshot, u"Ana Maria"_s, u"Doe"_s, panels, BPECrownApplicationPDFGenerator::templateResourcePath(), busy);
         EXPECT_NE(outcome.kind, BPEApplicationGenerationOutcome::Kind::cancelled);
         if (outcome.kind == BPEApplicationGenerationOutcome::Kind::generated) {
             EXPECT_GT(outcome.result->evidenceRowCount, 54) << "more than a page of evidence";
         }
         return outcome.message;
     },
     [](LargeCareer &career, const QString &path) {
         const auto snapshot = BPEProgressCardModel(career.entries(), career.defaults()).makeApplicationSnapshot(now);
         if (!snapshot)
             return u"(no BPE application)"_s;
         BPECrownApplicationPDFError error = BPECrownApplicationPDFError::cannotCreatePDF();
         return BPECrownApplicationPDFGenerator::generate(*snapshot, path, &error) ? QString() : error.description();
     }},
    {"FIAP dossier", "xlsx", 5000, "fiap-dossier",
     [](LargeCareer &career, FilePanelPresenter &panels, BusyIndicator *busy) {
         const FIAPApplication application = fiapApplication(career);
         if (!application.step)
             return u"(no FIAP application)"_s;
         ScriptedAlertPresenter alerts;
         const FIAPDossierGeneration::Outcome outcome =
             FIAPDossierGeneration::generateDossier(*application.review, *application.step, panels, alerts, now, busy);
         EXPECT_NE(outcome.kind, FIAPDossierGeneration::Outcome::Kind::cancelled);
         // A failure is told in an alert on the window's thread, with the generator's sentence.
         EXPECT_EQ(alerts.requests.size(), outcome.errorMessage.isEmpty() ? 0 : 1);
         if (outcome.result) {
             EXPECT_GT(outcome.result->pageCRowCount, 1000) << "most of what Page C holds";
         }
         return outcome.errorMessage;
     },
     [](LargeCareer &career, const QString &path) {
         const FIAPApplication application = fiapApplication(career);
         if (!application.step)
             return u"(no FIAP application)"_s;
         try {
             FIAPDossierGenerator::generate(application.step->makeDossierSnapshot(now), path);
         } catch (const FIAPDossierGeneratorError &error) {
             return error.description();
         }
         return QString();
     }},
};

} // namespace writtenBeside
} // namespace

TEST(DocumentsBesideTheWindow, EachDocumentOfALongCareerIsWrittenOnItsOwnThreadWithTheProgressShownAndTheFileIsTodays)
{
    using namespace writtenBeside;
    for (const Document &document : documents) {
        SCOPED_TRACE(document.name);
        LargeCareer &career = LargeCareer::ofSize(document.entries);
        ASSERT_TRUE(career.failure().isEmpty()) << career.failure().toStdString();
        QTemporaryDir folder;
        const QString extension = QString::fromLatin1(document.extension);
        const QString today = folder.filePath(u"today."_s + extension);
        ASSERT_EQ(document.byTheGenerator(career, today), QString());
        // What that writing left for the thread's loop is not the writing beside it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        const QString written = folder.filePath(u"written."_s + extension);
        ScriptedFilePanelPresenter panels;
        panels.saveAnswers = {written};
        ThreadWatchingBusyIndicator busy;
        EXPECT_EQ(document.throughTheWorkspace(career, panels, &busy), QString());
        EXPECT_EQ(panels.savedFiles, QStringList{written});
        // Written on a thread of its own, in a span of its own, while the window's thread turned its
        // loop and showed the progress.
        EXPECT_EQ(busy.waits, 1);
        EXPECT_GT(busy.pulses, 0);
        EXPECT_EQ(busy.log.value(0).left(14), u"begin Writing "_s);
        EXPECT_EQ(busy.log.value(1), u"end"_s);
        EXPECT_TRUE(busy.threadsSeen.contains(QString::fromLatin1(document.thread))) << busy.threadsSeen.values().join(u' ').toStdString();
        EXPECT_EQ(fileBytes(written), fileBytes(today));
    }
}

TEST(DocumentsBesideTheWindow, AFileThatCannotBeWrittenGivesTheGeneratorsSentence)
{
    using namespace writtenBeside;
    // The size does not matter here: a small career reaches each application.
    LargeCareer &career = LargeCareer::ofSize(900);
    ASSERT_TRUE(career.failure().isEmpty()) << career.failure().toStdString();
    for (const Document &document : documents) {
        SCOPED_TRACE(document.name);
        QTemporaryDir folder;
        const QString unwritable = unwritablePath(folder, u"out."_s + QString::fromLatin1(document.extension));
        const QString expected = document.byTheGenerator(career, unwritable);
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_FALSE(expected.startsWith(u'(')) << expected.toStdString();
        ScriptedFilePanelPresenter panels;
        panels.saveAnswers = {unwritable};
        ThreadWatchingBusyIndicator failing;
        EXPECT_EQ(document.throughTheWorkspace(career, panels, &failing), expected);
        EXPECT_EQ(failing.waits, 1);
        EXPECT_EQ(failing.log, QStringList({failing.log.value(0), u"end"_s}));
        EXPECT_TRUE(panels.savedFiles.isEmpty());
    }
}
