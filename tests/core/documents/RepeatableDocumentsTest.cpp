#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHashSeed>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <algorithm>
#include <ctime>
#include <functional>
#include <ostream>

#include "core/documents/FIAPDossierFixture.h"
#include "documents/BPECrownApplicationPDFGenerator.h"
#include "documents/FIAPDossierGenerator.h"
#include "documents/GPUCrownWorkbookGenerator.h"
#include "support/PdfInspection.h"
#include "support/ZipTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each document is written by child processes of this program, each with a hash seed and heap
// addresses of its own (QT_HASH_SEED is never passed on): this variable names the document a
// child writes and the next one the file it writes it to.
const char *const repeatedDocumentVariable = "VELORINE_REPEATABLE_DOCUMENT";
const char *const repeatedPathVariable = "VELORINE_REPEATABLE_DOCUMENT_PATH";
// The time zone and the locale the child writes the document in.
const char *const repeatedZoneVariable = "VELORINE_REPEATABLE_DOCUMENT_ZONE";
const char *const repeatedLocaleVariable = "VELORINE_REPEATABLE_DOCUMENT_LOCALE";

// The texts of one career in the scripts that take every path of the writers: Latin with its
// accents, Arabic and Hebrew with brackets and digits among them (mirrored glyphs, right-to-left
// runs inside left-to-right ones), CJK, Devanagari and Thai (shaped, reordered marks), Greek,
// Cyrillic and pictographs (a typeface beyond the page font, or a replacement mark).
const QStringList careerTexts{
    u"Salón de Fotografía Łódź"_s,
    u"صالون (الفن) [2024] الدولي"_s,
    u"תערוכת צילום (ירושלים) 3"_s,
    u"国際写真展 東京"_s,
    u"फ़ोटो प्रदर्शनी मुंबई"_s,
    u"ภาพถ่าย กรุงเทพ"_s,
    u"Διεθνής Έκθεση"_s,
    u"Международный салон"_s,
    u"Studio \U0001F4F7 Lens \U0001F1EC\U0001F1E7"_s,
    u"Open (مفتوح) שלום 12"_s,
};

QString careerText(qsizetype index)
{
    return careerTexts[index % careerTexts.size()];
}

void writeBPEApplication(const QString &path)
{
    BPECrownApplicationPDFSnapshot snapshot;
    snapshot.target = BPELevel::bpe3;
    snapshot.applicantName = u"Anne-Marie Łukasiewicz عبدالله"_s;
    snapshot.photographicQualifications = u"EFIAP/g GPU Crown2 BPE2"_s;
    snapshot.addressLines = {careerText(1), careerText(2), careerText(3), careerText(5)};
    snapshot.postcode = u"४११००१"_s;
    snapshot.email = u"анна@пример.рф \U0001F4F7"_s;
    snapshot.applicantDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // Two pages of evidence rows, each script in every column.
    for (qsizetype i = 0; i < 60; ++i)
        snapshot.evidenceRows.append({u"row-%1"_s.arg(i), careerText(i), u"20%1"_s.arg(10 + i % 15),
                                      careerText(i + 4).left(12), i % 4 + 1, std::nullopt});
    BPECrownApplicationPDFError error = BPECrownApplicationPDFError::cannotCreatePDF();
    ASSERT_TRUE(BPECrownApplicationPDFGenerator::generate(snapshot, path, &error))
        << error.description().toStdString();
}

void writeGPUWorkbook(const QString &path)
{
    GPUCrownWorkbookSnapshot snapshot;
    auto &applicant = snapshot.applicant;
    applicant.fullName = u"Anne-Marie Łukasiewicz عبدالله"_s;
    applicant.surname = u"Łukasiewicz"_s;
    applicant.givenNames = u"Anne-Marie"_s;
    applicant.sex = u"Female"_s;
    applicant.dateOfBirth = u"02/03/1970"_s;
    applicant.country = u"Wales"_s;
    applicant.addressLines = {careerText(1), careerText(2), careerText(3), u"CF1 1AA"_s, u"Wales"_s};
    applicant.email = u"анна@пример.рф"_s;
    applicant.gpuMemberID = u"GPU-123"_s;
    applicant.isGPUMember = true;
    applicant.formallyHeldCrown = GPULevel::crown3;
    applicant.formallyHeldCrownAwardDate =
        QDateTime(QDate(2024, 7, 9), QTime(12, 0), QTimeZone("Europe/London"));
    applicant.otherDistinctions = u"AFIAP LRPS"_s;
    snapshot.requestedCrown = GPULevel::crown4;
    snapshot.applicationDate = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 17), QTimeZone("Europe/London"));
    for (qsizetype i = 0; i < 24; ++i) {
        const GPUCrownEvidenceRecord record{careerText(i),
                                            careerText(i + 3),
                                            2020 + i % 6,
                                            u"Switzerland"_s,
                                            i % 3 == 0 ? u"L2025/%1"_s.arg(i) : u"NOT GPU"_s,
                                            i % 5 == 0 ? u"HM (Honourable Mention)"_s : QString(),
                                            i % 7 == 0 ? careerText(i + 1) : QString()};
        (i % 3 == 0 ? snapshot.gpuRecords : snapshot.notGPURecords).append(record);
    }
    const auto error = GPUCrownWorkbookGenerator::generate(snapshot, path);
    ASSERT_FALSE(error) << error->description().toStdString();
}

void writeFIAPDossier(const QString &path)
{
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    snapshot.applicant.fullName = u"Anne-Marie Łukasiewicz عبدالله"_s;
    snapshot.applicant.givenNames = u"Anne-Marie فاطمة"_s;
    snapshot.applicant.address1 = careerText(1);
    snapshot.applicant.address2 = careerText(2);
    snapshot.applicant.city = careerText(3);
    snapshot.applicant.region = careerText(4);
    for (qsizetype i = 0; i < snapshot.selectedSubmissionWorks.size(); ++i) {
        const QString title = careerText(i + 5);
        snapshot.selectedSubmissionWorks[i].imageTitle = title;
        snapshot.submissionRepresentatives[i].record.imageTitle = title;
        snapshot.evidenceRecords[i].imageTitle = title;
    }
    const FIAPDossierGenerationResult result = FIAPDossierGenerator::generate(snapshot, path);
    ASSERT_EQ(result.outputPath, path);
}

struct DocumentKind {
    const char *name;
    const char *suffix;
    std::function<void(const QString &)> write;
};

const DocumentKind documentKinds[] = {
    {"bpe", ".pdf", writeBPEApplication},
    {"gpu", ".xlsx", writeGPUWorkbook},
    {"fiap", ".xlsx", writeFIAPDossier},
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where two documents first differ, in a form a person can read: for a PDF the first differing
// line of qpdf's uncompressed form of each, for an archive every entry whose path, time stamp or
// stored bytes differ.
std::string difference(const QByteArray &first, const QByteArray &second, const QString &firstPath,
                       const QString &secondPath)
{
    std::string text;
    if (first.startsWith("%PDF")) {
        QList<QList<QByteArray>> forms;
        for (const QString &path : {firstPath, secondPath}) {
            const QString qdf = path + u".qdf"_s;
            PdfInspection::runTool(u"qpdf"_s, {u"--qdf"_s, u"--object-streams=disable"_s, path, qdf});
            forms.append(fileBytes(qdf).split('\n'));
        }
        for (qsizetype i = 0; i < std::max(forms[0].size(), forms[1].size()); ++i) {
            if (forms[0].value(i) != forms[1].value(i)) {
                text += "first differing line " + std::to_string(i + 1) + " of qpdf --qdf:\n  " +
                        forms[0].value(i).left(200).toStdString() + "\n  " +
                        forms[1].value(i).left(200).toStdString() + "\n";
                break;
            }
        }
        return text;
    }
    const QList<ZipTestSupport::RawEntry> a = ZipTestSupport::rawEntries(first);
    const QList<ZipTestSupport::RawEntry> b = ZipTestSupport::rawEntries(second);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const ZipTestSupport::RawEntry x = a.value(i);
        const ZipTestSupport::RawEntry y = b.value(i);
        if (x.path != y.path || x.modificationTime != y.modificationTime ||
            x.compressedBytes != y.compressedBytes)
            text += "entry " + std::to_string(i) + ": " + x.path.toStdString() + " at " +
                    std::to_string(x.modificationTime) + " / " + y.path.toStdString() + " at " +
                    std::to_string(y.modificationTime) +
                    (x.compressedBytes != y.compressedBytes ? ", content differs\n" : "\n");
    }
    return text.empty() ? "the archives differ outside their entries\n" : text;
}

void PrintTo(const DocumentKind &kind, std::ostream *stream)
{
    *stream << kind.name;
}

class RepeatableDocumentTest : public testing::TestWithParam<DocumentKind>
{
};

// The time zone and locale each of the two writing processes runs in.
struct ProcessWorld {
    const char *zone;
    const char *locale;
};
const ProcessWorld processWorlds[] = {{"UTC", "en_GB"}, {"Asia/Tokyo", "de_DE"}};

// The same snapshot, written by separate processes, gives the same file, byte for byte: nothing
// in a document depends on the order of a hash table, an address, the time of writing, the time
// zone or the locale.
TEST_P(RepeatableDocumentTest, TheSameInputWrittenByTwoProcessesGivesTheSameBytes)
{
    const DocumentKind &kind = GetParam();
    const QByteArray childKind = qgetenv(repeatedDocumentVariable);
    if (!childKind.isEmpty()) {
        if (childKind != kind.name)
            GTEST_SKIP() << "a child process writes the " << childKind.constData() << " document";
        // The test program starts in a fixed zone and locale; the child takes the ones it is given.
        qputenv("TZ", qgetenv(repeatedZoneVariable));
        tzset();
        QLocale::setDefault(QLocale(QString::fromLatin1(qgetenv(repeatedLocaleVariable))));
        kind.write(QString::fromLocal8Bit(qgetenv(repeatedPathVariable)));
        std::printf("hash seed %zu, time zone %s, locale %s\n", size_t(QHashSeed::globalSeed()),
                    QTimeZone::systemTimeZoneId().constData(), qPrintable(QLocale().name()));
        return;
    }

    // The second process starts two seconds after the first has ended, so that anything stamped
    // with the time of writing would differ (a ZIP entry's time counts in steps of two seconds).
    QTemporaryDir folder;
    QStringList paths;
    QStringList seeds;
    QStringList worlds;
    QElapsedTimer sinceLastEnded;
    for (int child = 0; child < 2; ++child) {
        if (sinceLastEnded.isValid())
            QThread::msleep(ulong(std::max<qint64>(0, 2100 - sinceLastEnded.elapsed())));
        paths.append(folder.filePath(u"written-%1"_s.arg(child) + QString::fromLatin1(kind.suffix)));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_HASH_SEED"_s);
        environment.insert(QString::fromLatin1(repeatedZoneVariable), QString::fromLatin1(processWorlds[child].zone));
        environment.insert(QString::fromLatin1(repeatedLocaleVariable), QString::fromLatin1(processWorlds[child].locale));
        environment.insert(QString::fromLatin1(repeatedDocumentVariable), QString::fromLatin1(kind.name));
        environment.insert(QString::fromLatin1(repeatedPathVariable), paths.last());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(
            QCoreApplication::applicationFilePath(),
            {u"--gtest_filter=Documents/RepeatableDocumentTest.TheSameInputWrittenByTwoProcessesGivesTheSameBytes/"_s +
             QString::fromLatin1(kind.name)});
        ASSERT_TRUE(process.waitForFinished(300000));
        sinceLastEnded.start();
        const QString output = QString::fromUtf8(process.readAll());
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << output.toStdString();
        ASSERT_EQ(process.exitCode(), 0) << output.toStdString();
        ASSERT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
        const QRegularExpressionMatch seed =
            QRegularExpression(u"hash seed (\\d+), (time zone \\S+, locale \\S+)"_s).match(output);
        ASSERT_TRUE(seed.hasMatch()) << output.toStdString();
        seeds.append(seed.captured(1));
        worlds.append(seed.captured(2));
    }
    // Each process hashed with a seed of its own, so that an order taken from a hash table shows,
    // and ran in a time zone and a locale of its own.
    EXPECT_NE(seeds[0], seeds[1]);
    EXPECT_NE(worlds[0], worlds[1]);

    const QByteArray first = fileBytes(paths[0]);
    const QByteArray second = fileBytes(paths[1]);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first == second) << difference(first, second, paths[0], paths[1]);
}

INSTANTIATE_TEST_SUITE_P(Documents, RepeatableDocumentTest, testing::ValuesIn(documentKinds),
                         [](const testing::TestParamInfo<DocumentKind> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
