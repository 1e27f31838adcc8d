// Writes the backup document of a synthetic career, for tests, benchmarks and demonstrations:
//   velorine-career-generator --entries 5000 --seed 7 --photographs 100 --photo-bytes 20000 out.velorinebackup

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <cstdio>

#include "CareerGenerator.h"
#include "backup/BackupEncoder.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a Velorine backup of a synthetic career."));
    parser.addHelpOption();
    // Each option takes a value and has a default, so an omitted option still gives a usable
    // value.
    const QCommandLineOption entries(QStringLiteral("entries"), QStringLiteral("Number of entries."),
                                     QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption images(QStringLiteral("images"), QStringLiteral("Number of master images (0: one per 20 entries)."),
                                    QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption photographs(QStringLiteral("photographs"),
                                         QStringLiteral("Number of images with a photograph."), QStringLiteral("n"),
                                         QStringLiteral("0"));
    const QCommandLineOption photoBytes(QStringLiteral("photo-bytes"),
                                       QStringLiteral("Approximate size of each photograph."), QStringLiteral("bytes"),
                                       QStringLiteral("16384"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    parser.addOptions({entries, images, photographs, photoBytes, seed});
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The backup file to write."));
    // process() handles --help and unknown options, and exits before anything is generated.
    parser.process(app);
    // Exactly one output path is required; otherwise the help is shown and the program exits with
    // status 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    CareerOptions options;
    // toLongLong() and toUInt() give 0 for text that isn't a number, so a bad value means 0 rather
    // than an error. An images value of 0 then falls back to one image per twenty entries.
    options.entries = parser.value(entries).toLongLong();
    options.images = parser.value(images).toLongLong();
    options.photographs = parser.value(photographs).toLongLong();
    options.photographBytes = parser.value(photoBytes).toLongLong();
    options.seed = parser.value(seed).toUInt();
    const BackupDocument document = CareerGenerator::generate(options);

    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failure
    // leaves any earlier file as it was.
    QSaveFile file(parser.positionalArguments().constFirst());
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 1;
    }
    if (const auto error = BackupEncoder().encode(document, file)) {
        // Discards what was written, so the target file is not replaced.
        file.cancelWriting();
        std::fprintf(stderr, "%s\n", qPrintable(error->description()));
        return 1;
    }
    if (!file.commit()) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 1;
    }
    // The summary goes to standard output; the errors above go to standard error.
    std::printf("%lld images, %lld salons, %lld entries\n", qlonglong(document.images.size()),
                qlonglong(document.salons.size()), qlonglong(document.entries.size()));
    return 0;
}
