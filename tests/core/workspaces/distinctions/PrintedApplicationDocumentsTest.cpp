#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "documents/FIAPDossierGenerator.h"
#include "documents/GPUCrownWorkbookGenerator.h"
#include "engines/FIAPEngine.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "support/LibreOfficeConversion.h"
#include "support/PdfInspection.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"
#include "workspaces/distinctions/fiap/FIAPDossierStep.h"
#include "workspaces/distinctions/fiap/FIAPSubmissionPhotographSelection.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"

using namespace Qt::Literals::StringLiterals;
using namespace PdfInspection;

// The GPU Crown workbook and the FIAP dossier of generated careers, printed by LibreOffice Calc
// (headless) as a reviewer would print them: no text may print over another, every text prints
// whole, and the evidence header starts every page of evidence. Printing is slow, so one test
// writes every document and prints them all in one LibreOffice run. Skipped where LibreOffice is
// not installed.

namespace {

// One printed document and the texts it has to show whole.
struct PrintedDocument {
    QString name;
    QList<QList<Word>> pages;
    // Every text written into a cell that prints, as often as it was written.
    QStringList texts;
    // The first page of each run of evidence pages is the one holding `startTitle`; the run ends
    // before the page holding `endTitle` (or at the last page). Each page of it shows `header`.
    QString startTitle;
    QString endTitle;
    QString header;
};

// A career restored into a store of its own, with the photographer's details filled in.
class Career
{
public:
    Career(const QString &folder, const CareerOptions &options) : m_defaults(folder + u"/defaults.conf"_s)
    {
        StoreError error;
        m_container = ModelContainer::open(folder + u"/store/VelorineV2.store"_s, &error);
        if (!m_container) {
            m_failure = error.description();
            return;
        }
        if (const auto restored = SalonDatabaseBackupManager::restore(CareerGenerator::generate(options),
                                                                      m_container->mainContext()))
            m_failure = restored->description();

        using namespace PhotographerSettings;
        fullName.write(m_defaults, u"Ana Maria Doe-Fitzgerald"_s);
        surname.write(m_defaults, u"Doe-Fitzgerald"_s);
        givenNames.write(m_defaults, u"Ana Maria"_s);
        dateOfBirth.write(m_defaults, u"01/02/1980"_s);
        nationality.write(m_defaults, u"British"_s);
        federation.write(m_defaults, u"The Photographic Alliance of Great Britain and Northern Ireland"_s);
        // An address of more than a hundred characters, which wraps in its row.
        address1.write(m_defaults, u"Flat 12, The Old Mill Buildings, 147 Riverside Embankment Road"_s);
        address2.write(m_defaults, u"Little Snoring by the Marsh"_s);
        city.write(m_defaults, u"Kings Lynn and West Norfolk"_s);
        region.write(m_defaults, u"Norfolk"_s);
        postcode.write(m_defaults, u"PE31 6XX"_s);
        country.write(m_defaults, u"England"_s);
        email.write(m_defaults, u"ana.maria.doe-fitzgerald@photographers.example.org"_s);
        phoneNumber.write(m_defaults, u"+44 1328 000 000"_s);
        fiapLifeCardNumber.write(m_defaults, u"LC-40417"_s);
        fiapProfileNumber.write(m_defaults, u"FP-2024-0042"_s);
        fiapFormSex.write(m_defaults, u"Female"_s);
        fiapApplicationCountry.write(m_defaults, u"England"_s);
        isGPUMember.write(m_defaults, true);
        gpuMemberID.write(m_defaults, u"GPU-40417"_s);
    }

    const QString &failure() const { return m_failure; }
    QList<EntryModel *> entries() const { return m_container->mainContext().fetchEntries(); }
    UserDefaults &defaults() { return m_defaults; }

private:
    UserDefaults m_defaults;
    std::unique_ptr<ModelContainer> m_container;
    QString m_failure;
};

const QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);

// Writes the career's GPU workbook; the texts it prints in cells.
QStringList writeGPUWorkbook(Career &career, const QString &path)
{
    const GPUProgressCardModel card(career.entries(), career.defaults());
    const GPUCrownWorkbookSnapshot snapshot = card.makeWorkbookSnapshot(now);
    if (const auto error = GPUCrownWorkbookGenerator::generate(snapshot, path))
        return {u"(not written: "_s + error->description() + u")"_s};
    QStringList texts{snapshot.applicant.fullName,
                      GPUCrownWorkbookGenerator::addressText(snapshot.applicant.addressLines),
                      snapshot.applicant.email,
                      snapshot.applicant.otherDistinctions,
                      u"GPU membership valid through"_s,
                      u"CROWN REQUESTED (1-5)"_s,
                      u"VIP REQUESTED (1-5)"_s,
                      u"Previous Distinction GPU"_s,
                      u"Other photographic distinctions"_s,
                      u"HM / Special prize / Certificate"_s,
                      u"Total GPU Crown points"_s};
    for (const auto *records : {&snapshot.notGPURecords, &snapshot.gpuRecords}) {
        for (const GPUCrownEvidenceRecord &record : *records)
            texts << record.title << record.salon << record.country << record.patronage;
    }
    return texts;
}

// Writes the career's FIAP dossier for the first five works eligible for the lowest distinction
// whose requirement the career meets; the texts it prints on Page C.
QStringList writeFIAPDossier(Career &career, const QString &path)
{
    const QList<EntryModel *> entries = career.entries();
    for (const FIAPDistinction target :
         {FIAPDistinction::nfiap, FIAPDistinction::afiap, FIAPDistinction::efiap}) {
        const FIAPStatus status = FIAPEngine::status(entries, target);
        const FIAPSubmissionPhotographSelection selection(
            target, *FIAPEngine::applicationWorkRequirement(target), status, career.defaults());
        QStringList chosen;
        for (const FIAPApplicationEligibleWork &work : selection.eligibleWorks().mid(0, 5))
            chosen.append(work.imageID);
        FIAPApplicationEvidenceReview review(target, status, chosen, career.defaults());
        if (chosen.size() < 5 || !review.isEvidenceRequirementMet())
            continue;
        review.storeRepresentativeChoices();
        const FIAPDossierSnapshot snapshot =
            FIAPDossierStep(review, career.defaults()).makeDossierSnapshot(now);
        try {
            FIAPDossierGenerator::generate(snapshot, path);
        } catch (const FIAPDossierGeneratorError &error) {
            return {u"(not written: "_s + error.description() + u")"_s};
        }
        QStringList texts;
        for (const FIAPResultRecord &record : snapshot.evidenceRecords) {
            texts << record.imageTitle << record.entry->salon()->name()
                  << FIAPDossierGenerator::unambiguousCountryName(record.country.rawValue())
                         .value_or(QString());
        }
        return texts << u"Date of birth (dd/mm/yyyy)"_s << u"FIAP Personal Profile / FP number"_s;
    }
    return {u"(no FIAP distinction within reach of the career)"_s};
}

// The part of a word's box that its glyphs certainly ink: the lines of a wrapped text may touch
// at their boxes' edges without overprinting one another.
QRectF inkedCore(const QRectF &box)
{
    return box.adjusted(0.5, box.height() * 0.25, -0.5, -box.height() * 0.25);
}

void expectNoTextPrintsOverAnother(const PrintedDocument &document)
{
    int reported = 0;
    for (qsizetype page = 0; page < document.pages.size(); ++page) {
        QList<Word> words = document.pages.at(page);
        std::sort(words.begin(), words.end(),
                  [](const Word &a, const Word &b) { return a.box.bottom() > b.box.bottom(); });
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QRectF core = inkedCore(words.at(i).box);
            for (qsizetype k = i + 1; k < words.size() && words.at(k).box.bottom() > core.top(); ++k) {
                if (core.intersects(inkedCore(words.at(k).box)) && reported++ < 10) {
                    ADD_FAILURE() << "page " << page + 1 << ": \"" << words.at(i).text.toStdString()
                                  << "\" prints over \"" << words.at(k).text.toStdString() << '"';
                }
            }
        }
    }
    EXPECT_EQ(reported, 0) << "texts printed over others";
}

// Whether the words of a text follow the word at `start` as one cell prints them: further along
// its line, or wrapped onto the next line under the words so far. Words of neighbouring cells
// may come between them in the reading order.
bool printedWholeFrom(const QList<Word> &words, qsizetype start, const QStringList &parts)
{
    Word previous = words.at(start);
    QRectF text = previous.box;
    qsizetype at = start;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        const qsizetype before = at;
        for (qsizetype n = at + 1; n < words.size() && n <= before + 40 && at == before; ++n) {
            const Word &word = words.at(n);
            if (word.text != parts.at(k))
                continue;
            const double height = previous.box.height();
            const double lower = previous.box.center().y() - word.box.center().y();
            const double gap = word.box.left() - previous.box.right();
            const bool sameLine = qAbs(lower) < 0.3 * height && gap > -1 && gap < 0.8 * height;
            const bool nextLine = lower > 0.5 * height && lower < 1.1 * height &&
                                  word.box.left() < text.right() && word.box.right() > text.left();
            if (sameLine || nextLine) {
                at = n;
                previous = word;
                text |= word.box;
            }
        }
        if (at == before)
            return false;
    }
    return true;
}

void expectEveryTextPrintsWhole(const PrintedDocument &document)
{
    ASSERT_FALSE(document.texts.value(0).startsWith(u"(no"_s)) << document.texts.value(0).toStdString();
    // Where each printed word stands: its page and its place on the page.
    QHash<QString, QList<std::pair<qsizetype, qsizetype>>> positions;
    for (qsizetype page = 0; page < document.pages.size(); ++page) {
        for (qsizetype i = 0; i < document.pages.at(page).size(); ++i)
            positions[document.pages.at(page).at(i).text].append({page, i});
    }
    const auto printedCount = [&](const QString &text) {
        const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
        qsizetype count = 0;
        for (const auto &[page, start] : positions.value(parts.value(0)))
            count += printedWholeFrom(document.pages.at(page), start, parts);
        return count;
    };
    QHash<QString, qsizetype> expected;
    for (const QString &text : document.texts) {
        if (!text.trimmed().isEmpty())
            ++expected[text.simplified()];
    }
    QStringList cut;
    for (auto text = expected.cbegin(); text != expected.cend(); ++text) {
        if (printedCount(text.key()) < text.value())
            cut.append(text.key());
    }
    EXPECT_TRUE(cut.isEmpty()) << "of " << expected.size() << " texts, not printed whole: "
                               << cut.mid(0, 12).join(u" | "_s).toStdString();
}

void expectEveryPageOfEvidenceToStartWithTheHeader(const PrintedDocument &document)
{
    qsizetype first = -1;
    qsizetype end = document.pages.size();
    for (qsizetype page = 0; page < document.pages.size(); ++page) {
        if (first < 0 && !phraseBox(document.pages.at(page), document.startTitle).isNull()) {
            first = page;
        } else if (first >= 0 && !document.endTitle.isEmpty() &&
                   !phraseBox(document.pages.at(page), document.endTitle).isNull()) {
            end = page;
            break;
        }
    }
    ASSERT_GE(first, 0) << "no evidence printed";
    EXPECT_GT(end - first, 1) << "the evidence fits one page";
    for (qsizetype page = first; page < end; ++page) {
        const QList<Word> &words = document.pages.at(page);
        const QRectF header = phraseBox(words, document.header);
        EXPECT_FALSE(header.isNull()) << "page " << page + 1 << " has no header";
        // Evidence rows print below it.
        EXPECT_TRUE(std::any_of(words.cbegin(), words.cend(),
                                [&](const Word &w) { return w.box.top() < header.bottom(); }))
            << "page " << page + 1;
    }
}

TEST(PrintedApplicationDocumentsTest,
     PrintsWithoutOverprintingEveryTextWholeAndTheHeaderOnEveryPageOfEvidence)
{
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir folder;
    QList<PrintedDocument> documents;
    QStringList paths;
    for (const auto &[label, entries, seed] :
         {std::tuple{u"small"_s, 900, 11u}, std::tuple{u"large"_s, 6000, 12u}}) {
        Career career(folder.filePath(label), {.entries = entries, .seed = seed});
        ASSERT_EQ(career.failure(), QString());
        paths.append(folder.filePath(u"GPU-"_s + label + u".xlsx"_s));
        documents.append({u"GPU-"_s + label,
                          {},
                          writeGPUWorkbook(career, paths.last()),
                          u"NON GPU Patronage salons"_s,
                          u"GPU Crown Score"_s,
                          u"Title of photo"_s});
        if (label == u"small") {
            paths.append(folder.filePath(u"FIAP-"_s + label + u".xlsx"_s));
            documents.append({u"FIAP-"_s + label,
                              {},
                              writeFIAPDossier(career, paths.last()),
                              u"Page C: the salon results of the submitted and further works"_s,
                              QString(),
                              u"Title of the work"_s});
        }
    }
    ASSERT_EQ(LibreOfficeConversion::convertAllToPDF(paths, folder.path(), folder.filePath(u"profile"_s)),
              QString());

    for (PrintedDocument &document : documents) {
        SCOPED_TRACE(document.name.toStdString());
        document.pages = pageWords(folder.filePath(document.name + u".pdf"_s));
        ASSERT_FALSE(document.pages.isEmpty()) << "not printed";
        expectNoTextPrintsOverAnother(document);
        expectEveryTextPrintsWhole(document);
        expectEveryPageOfEvidenceToStartWithTheHeader(document);
    }
}

} // namespace
