// Feeds arbitrary bytes to the thumbnail decoder: its own reading of every format's headers (a
// JPEG's frames and scans, a PNG's chunks and compressed text, a TIFF's directory, WebP, GIF,
// icon and animation containers), its bounded inflation and its checks of SVG documents, its
// memory and work estimates, its reduction of large pictures, and, for what it lets through,
// every installed image plugin and Qt's SVG renderer.
//
// The first byte chooses the size drawn at and the fit; the rest is the photograph. The
// application's set-up (the Qt application object, the plugins it loads) is paid once, in
// LLVMFuzzerInitialize, not per input. The decoder's budgets are smaller here than in the
// application, so that an input claiming a large picture costs milliseconds, not seconds, and
// memory stays flat across a run.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "photographs/ThumbnailDecoder.h"

namespace {

constexpr qint64 fuzzingBudgetBytes = 48LL * 1024 * 1024;
constexpr qint64 fuzzingWorkBudget = 32LL * 1024 * 1024;

// The sizes a thumbnail is drawn at: a library row, the image detail, a one-pixel corner case,
// and a size larger than most inputs (nothing is scaled up).
constexpr QSize targets[] = {QSize(116, 104), QSize(1040, 680), QSize(1, 1), QSize(4000, 3000)};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication application(*argc, *argv);
    // Loads every image plugin once.
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader(&empty, format).canRead();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QSize target = targets[data[0] & 3];
    const ThumbnailDecoder::Fit fit = data[0] & 4 ? ThumbnailDecoder::Fit::fill : ThumbnailDecoder::Fit::fit;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString problem;
    const QImage picture =
        ThumbnailDecoder::decode(bytes, target, fit, &problem, fuzzingBudgetBytes, fuzzingWorkBudget);
    // A failure always says why, a success never; a fitted picture lies within the target.
    if (picture.isNull() == problem.isEmpty())
        std::abort();
    if (fit == ThumbnailDecoder::Fit::fit &&
        (picture.width() > target.width() || picture.height() > target.height()))
        std::abort();
    return 0;
}
