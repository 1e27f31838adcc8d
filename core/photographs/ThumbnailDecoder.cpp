#include "photographs/ThumbnailDecoder.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QLocale>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "photographs/PictureFacts.h"
#include "photographs/PictureInspection.h"
#include "photographs/PictureProblems.h"
#include "photographs/SvgDrawing.h"

namespace ThumbnailDecoder {

namespace {

constexpr qint64 decoderMegabyte = 1024 * 1024;

// The bytes a pixel takes in a picture of `format`; none when the reader cannot tell the format
// before decoding.
qint64 readerBytesPerPixel(QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return 0;
    return std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

// The largest reduced size a JPEG is decoded at that is no smaller than `wanted`: the decoder
// divides each side by 1, 2, 4 or 8, rounding up.
QSize jpegReducedSize(const QSize &stored, const QSize &wanted)
{
    for (const int divisor : {8, 4, 2}) {
        const QSize reduced((stored.width() + divisor - 1) / divisor,
                            (stored.height() + divisor - 1) / divisor);
        if (reduced.width() >= wanted.width() && reduced.height() >= wanted.height())
            return reduced;
    }
    return stored;
}

// How a picture is read, and the memory and the work reading it takes.
struct ReadingPlan {
    // The plugin decodes at the wanted size itself (a JPEG at a reduced scale, a PNG of 8-bit
    // colour row by row); otherwise the picture is decoded at full size and reduced here.
    bool pluginScales = false;
    qint64 peakBytes = 0;
    qint64 work = 0;
};

ReadingPlan readingPlan(const PictureFacts &facts, QImage::Format readerFormat, const QSize &wanted)
{
    const QSize &stored = facts.size;
    const qint64 pixels = qint64(stored.width()) * stored.height();
    const qint64 wantedBytes = qint64(wanted.width()) * wanted.height() * 4;
    if (facts.format == "jpeg") {
        // The coefficients of the whole picture that a progressive file needs (none for a file
        // decoded row by row, the full picture when the headers cannot be read), and the picture
        // at its reduced scale.
        const QSize reduced = jpegReducedSize(stored, wanted);
        const qint64 reducedBytes = qint64(reduced.width()) * reduced.height() * 4;
        return {true, facts.jpegCoefficientBytes.value_or(pixels * 4) + reducedBytes + facts.heldBytes,
                facts.decodedBytes + reducedBytes};
    }
    // The reader's own format decides, once it is known; before, the header's.
    const bool eightBitColour = readerFormat == QImage::Format_Invalid
                                    ? facts.bitsPerSample == 8 && facts.bytesPerPixel == 4
                                    : readerFormat == QImage::Format_RGB32 ||
                                          readerFormat == QImage::Format_ARGB32 ||
                                          readerFormat == QImage::Format_ARGB32_Premultiplied;
    if (facts.format == "png" && eightBitColour && !facts.interlaced) {
        // A few rows of the stored picture and the picture at the wanted size.
        return {true, qint64(stored.width()) * 8 * 4 + wantedBytes + facts.heldBytes,
                facts.decodedBytes + wantedBytes};
    }
    // The picture at full size, as large as the plugin or the reader says; reducing it reads every
    // pixel once more and converts it to 32-bit colour, a row at a time, into a picture of at
    // most twice the wanted size each way.
    const qint64 bytesPerPixel = std::max<qint64>(facts.bytesPerPixel, readerBytesPerPixel(readerFormat));
    return {false, pixels * bytesPerPixel + facts.heldBytes + wantedBytes * 4,
            facts.decodedBytes + pixels * std::max<qint64>(bytesPerPixel, 4)};
}

// Reduces a picture decoded at full size to `wanted` without a second full-size copy and on this
// thread alone: each square of factor × factor pixels is averaged in 32-bit colour, one source
// row converted at a time, and the result (less than twice the wanted size each way) is then
// scaled smoothly to the exact size.
QImage reduced(const QImage &picture, const QSize &wanted)
{
    const int factor = std::min(picture.width() / wanted.width(), picture.height() / wanted.height());
    if (factor < 2)
        return picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage::Format working =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const int width = (picture.width() + factor - 1) / factor;
    const int height = (picture.height() + factor - 1) / factor;
    QImage smaller(width, height, working);
    if (smaller.isNull())
        return {};
    const QList<QRgb> colours = picture.colorTable();
    // Alpha, red, green and blue summed for each pixel of the smaller picture's row.
    std::vector<quint64> sums(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int top = y * factor;
        const int rows = std::min(factor, picture.height() - top);
        for (int row = top; row < top + rows; ++row) {
            // One row alone: converting it stays on this thread.
            QImage line(picture.constScanLine(row), picture.width(), 1, picture.bytesPerLine(),
                        picture.format());
            if (!colours.isEmpty())
                line.setColorTable(colours);
            if (line.format() != working)
                line = line.convertToFormat(working);
            if (line.isNull())
                return {};
            const auto *pixels = reinterpret_cast<const QRgb *>(line.constScanLine(0));
            for (int x = 0; x < picture.width(); ++x) {
                quint64 *sum = &sums[size_t(x / factor) * 4];
                sum[0] += qAlpha(pixels[x]);
                sum[1] += qRed(pixels[x]);
                sum[2] += qGreen(pixels[x]);
                sum[3] += qBlue(pixels[x]);
            }
        }
        auto *out = reinterpret_cast<QRgb *>(smaller.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint64 count = quint64(rows) * std::min(factor, picture.width() - x * factor);
            const quint64 *sum = &sums[size_t(x) * 4];
            out[x] =
                qRgba(int(sum[1] / count), int(sum[2] / count), int(sum[3] / count), int(sum[0] / count));
        }
    }
    return smaller.size() == wanted ? smaller
                                    : smaller.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Whether a file of `facts` may hold a photograph at a camera's size: every format but the icon
// families, whose pictures are 1024 × 1024 at most.
bool holdsPhotographs(const PictureFacts &facts)
{
    return facts.format != "ico" && facts.format != "cur" && facts.format != "icns";
}

// Why a plan is past a budget; none when it is within both. A photograph's file of `fileBytes`
// that holds its picture as honest coding does may do twice the work budget.
std::optional<QString> overBudget(const PictureFacts &facts, const ReadingPlan &plan, qint64 budgetBytes,
                                  qint64 workBudget, qint64 fileBytes)
{
    if (plan.peakBytes > budgetBytes)
        return PictureProblems::tooMuchMemory(plan.peakBytes, budgetBytes);
    const bool allowance = holdsPhotographs(facts) && plan.work / workPerFileByte <= fileBytes;
    const qint64 workAllowed = allowance ? 2 * workBudget : workBudget;
    if (plan.work > workAllowed)
        return facts.jpegScans > 1 ? PictureProblems::tooManyJpegScans(facts.jpegScans)
                                   : PictureProblems::tooMuchWork(facts);
    return std::nullopt;
}

QImage refused(QString *problem, const QString &why)
{
    PictureProblems::refuse(problem, why);
    return {};
}

// Sets the reader's allocation limit while a picture is read, and puts the one before back
// afterwards (pictures are decoded on the main thread only).
class AllocationLimitScope
{
public:
    explicit AllocationLimitScope(qint64 limitBytes) : m_before(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(
            int(std::clamp<qint64>((limitBytes + decoderMegabyte - 1) / decoderMegabyte, 1, 1 << 20)));
    }
    ~AllocationLimitScope() { QImageReader::setAllocationLimit(m_before); }
    AllocationLimitScope(const AllocationLimitScope &) = delete;
    AllocationLimitScope &operator=(const AllocationLimitScope &) = delete;

private:
    int m_before;
};

QString drawingWithoutSize()
{
    return QStringLiteral("The drawing in the photograph’s file has no size to draw it at.");
}

QString drawingTooElaborate(qint64 coveredPixels, qint64 wantedPixels)
{
    return QStringLiteral(
               "The drawing in the photograph’s file would take too long to draw: its shapes and letters "
               "cost as much as covering the picture about %1 times over.")
        .arg(QLocale(QLocale::English).toString(coveredPixels / std::max<qint64>(wantedPixels, 1)));
}

// A drawing, drawn at the wanted size (never larger than its own) once what it holds and what
// drawing it covers are within their bounds.
QImage drawDrawing(const PictureFacts &facts, const QSize &target, Fit fit, QString *problem,
                   qint64 budgetBytes, qint64 workBudget)
{
    if (facts.heldBytes > budgetBytes)
        return refused(problem, PictureProblems::tooMuchMemory(facts.heldBytes, budgetBytes));
    // The pictures the drawing holds are decoded at full size as it is parsed.
    if (facts.decodedBytes > workBudget)
        return refused(problem, PictureProblems::embeddedPictureRefused());
    std::optional<SvgDrawing> drawing;
    {
        const AllocationLimitScope limit(budgetBytes);
        drawing = SvgDrawing::parse(facts.drawing);
    }
    if (!drawing)
        return refused(problem, PictureProblems::damaged());
    const std::optional<QSizeF> own = drawing->size();
    if (!own)
        return refused(problem, drawingWithoutSize());
    const double widthRatio = target.width() / own->width();
    const double heightRatio = target.height() / own->height();
    const double ratio = std::min(1.0, fit == Fit::fit ? std::min(widthRatio, heightRatio)
                                                       : std::max(widthRatio, heightRatio));
    const QSize wanted(int(std::clamp(std::lround(own->width() * ratio), 1L, 1L << 15)),
                       int(std::clamp(std::lround(own->height() * ratio), 1L, 1L << 15)));
    const qint64 wantedPixels = qint64(wanted.width()) * wanted.height();
    const qint64 peakBytes = facts.heldBytes + wantedPixels * 4;
    if (peakBytes > budgetBytes)
        return refused(problem, PictureProblems::tooMuchMemory(peakBytes, budgetBytes));
    const qint64 covered = drawing->coveredPixels(wanted);
    if (covered > SvgDrawing::maximumCoveredPixels)
        return refused(problem, drawingTooElaborate(covered, wantedPixels));
    QImage picture = drawing->draw(wanted);
    if (picture.isNull())
        return refused(problem, PictureProblems::notEnoughMemory());
    return picture;
}

} // namespace

QSize scaledSize(const QSize &upright, const QSize &targetPixels, Fit fit)
{
    if (upright.isEmpty() || targetPixels.isEmpty())
        return upright;
    const double widthRatio = double(targetPixels.width()) / upright.width();
    const double heightRatio = double(targetPixels.height()) / upright.height();
    const double ratio = std::min(1.0, fit == Fit::fit ? std::min(widthRatio, heightRatio)
                                                       : std::max(widthRatio, heightRatio));
    return QSize(std::max(1, int(std::lround(upright.width() * ratio))),
                 std::max(1, int(std::lround(upright.height() * ratio))));
}

QImage decode(const QByteArray &bytes, const QSize &targetPixels, Fit fit, QString *problem,
              qint64 budgetBytes, qint64 workBudget)
{
    if (problem)
        problem->clear();
    const std::optional<PictureFacts> facts = PictureInspection::inspect(bytes, problem);
    if (!facts)
        return {};
    if (facts->format == "svg")
        return drawDrawing(*facts, targetPixels, fit, problem, budgetBytes, workBudget);

    const QSize stored = facts->size;
    const qint64 pixels = qint64(stored.width()) * stored.height();
    if (pixels > PictureInspection::maximumPixels)
        return refused(problem, PictureProblems::tooManyPixels(pixels));

    // What the headers alone say is checked before the plugin reads them (it reads a TIFF's
    // directory, a PNG's text and a JPEG's metadata to tell the picture's format and orientation).
    if (const std::optional<QString> over = overBudget(
            *facts, readingPlan(*facts, QImage::Format_Invalid, scaledSize(stored, targetPixels, fit)),
            budgetBytes, workBudget, bytes.size()))
        return refused(problem, *over);

    // The one plugin the inspection chose, and no other.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, facts->format);
    reader.setAutoDetectImageFormat(false);
    // The picture is turned upright here once it is small: the reader would turn it at full size.
    reader.setAutoTransform(false);

    // Everything is worked out on the stored picture, before it is turned upright.
    const QImageIOHandler::Transformations transformation = reader.transformation();
    const bool turned = transformation & QImageIOHandler::TransformationRotate90;
    const QSize target = turned ? targetPixels.transposed() : targetPixels;
    const QSize wanted = scaledSize(stored, target, fit);
    const ReadingPlan plan = readingPlan(*facts, reader.imageFormat(), wanted);
    if (const std::optional<QString> over = overBudget(*facts, plan, budgetBytes, workBudget, bytes.size()))
        return refused(problem, *over);
    if (plan.pluginScales && wanted != stored)
        reader.setScaledSize(wanted);
    // The reader checks the picture it allocates against its allocation limit, counting at least
    // four bytes a pixel whatever the picture's format: the limit is the budget, or, for a
    // picture decoded at full size, that picture in 32-bit colour when that is more (a grey or
    // palette picture within the budget). A plugin that scales is held to the budget, should it
    // allocate the full picture after all.
    const qint64 readerLimit = plan.pluginScales ? budgetBytes : std::max(budgetBytes, pixels * 4);

    // The plugin is not asked whether it reads the bytes: the inspection knows, and some plugins
    // decode the whole picture to tell (XBM), or tell wrongly once asked for the picture's size
    // (ICO).
    QImage picture;
    {
        const AllocationLimitScope limit(readerLimit);
        picture = reader.read();
    }
    if (picture.isNull())
        return refused(problem, PictureProblems::damaged());
    // A picture decoded at full size is reduced to no more than the target here.
    const QSize reducedSize = scaledSize(picture.size(), target, fit);
    if (reducedSize != picture.size())
        picture = reduced(picture, reducedSize);
    if (picture.isNull())
        return refused(problem, PictureProblems::notEnoughMemory());
    // Upright as its orientation says: mirrored, flipped, then turned a quarter clockwise.
    if (transformation & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip))
        picture = picture.mirrored(transformation & QImageIOHandler::TransformationMirror,
                                   transformation & QImageIOHandler::TransformationFlip);
    if (turned)
        picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

} // namespace ThumbnailDecoder
