#include "photographs/PictureInspection.h"

#include <QImageReader>
#include <QList>
#include <QTextStream>
#include <algorithm>

#include "photographs/BoundedInflate.h"
#include "photographs/PictureBytes.h"
#include "photographs/PictureHeaders.h"
#include "photographs/PictureProblems.h"
#include "photographs/SvgDocumentCheck.h"

using PictureProblems::refuse;

namespace PictureInspection {

namespace {

using Reader = std::optional<PictureFacts> (*)(QByteArrayView, QString *);

struct KnownFormat {
    const char *name;
    // Null for a drawing, read by SvgDocumentCheck.
    Reader reader;
};

const KnownFormat knownFormats[] = {
    {"bmp", PictureHeaders::readBmp},
    {"cur", PictureHeaders::readIco},
    {"gif", PictureHeaders::readGif},
    {"icns", PictureHeaders::readIcns},
    {"ico", PictureHeaders::readIco},
    {"jpeg", PictureHeaders::readJpeg},
    {"jpg", PictureHeaders::readJpeg},
    {"mng", PictureHeaders::readMng},
    {"pbm", PictureHeaders::readPnm},
    {"pgm", PictureHeaders::readPnm},
    {"png", PictureHeaders::readPng},
    {"ppm", PictureHeaders::readPnm},
    {"svg", nullptr},
    {"svgz", nullptr},
    {"tga", PictureHeaders::readTga},
    {"tif", PictureHeaders::readTiff},
    {"tiff", PictureHeaders::readTiff},
    {"wbmp", PictureHeaders::readWbmp},
    {"webp", PictureHeaders::readWebp},
    {"xbm", PictureHeaders::readXbm},
    {"xpm", PictureHeaders::readXpm},
};

const KnownFormat *known(const QByteArray &format)
{
    const auto found = std::find_if(std::begin(knownFormats), std::end(knownFormats),
                                    [&](const KnownFormat &each) { return format == each.name; });
    return found == std::end(knownFormats) ? nullptr : found;
}

bool installed(const QByteArray &format)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(format);
}

// As the SVG plugin tells a drawing: the first characters of the text, in the encoding its byte
// order mark names, begin as XML, an SVG element, a comment or an SVG document type.
bool looksLikeDrawing(QByteArrayView bytes)
{
    QTextStream text(QByteArray::fromRawData(bytes.data(), std::min<qsizetype>(bytes.size(), 64)));
    const QByteArray start = text.read(16).trimmed().toLatin1();
    return start.startsWith("<?xml") || start.startsWith("<svg") || start.startsWith("<!--") ||
           start.startsWith("<!DOCTYPE svg");
}

// As the XBM reader finds its header: lines of at most 300 bytes, the first that begins with '#'
// within the first 4 KB a definition.
bool looksLikeXbm(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < std::min<qsizetype>(bytes.size(), 4096)) {
        const qsizetype end = PictureBytes::slice(bytes, at, 300).indexOf('\n');
        if (end < 0)
            return false;
        if (bytes[at] == '#')
            return PictureBytes::slice(bytes, at, end).startsWith("#define");
        at += end + 1;
    }
    return false;
}

QString drawingUnpacksTooLarge()
{
    return QStringLiteral(
               "The drawing in the photograph’s file unpacks to more than %1 MB, more than Velorine "
               "reads.")
        .arg(SvgDocumentCheck::maximumDocumentBytes / (1024 * 1024));
}

// A picture inside a drawing, which the drawing's renderer decodes at full size and keeps. The
// renderer asks every plugin whether it reads the bytes, so only formats with a signature no other
// plugin mistakes are accepted.
std::optional<PictureFacts> inspectEmbedded(QByteArrayView bytes, QString *problem, qint64 &metadataAllowance)
{
    const QByteArray format = identify(bytes);
    static const char *const accepted[] = {"png", "jpeg", "gif", "webp", "tiff"};
    const bool isAccepted = std::any_of(std::begin(accepted), std::end(accepted),
                                        [&](const char *name) { return format == name; });
    if (!isAccepted || !installed(format))
        return refuse(problem, PictureProblems::embeddedPictureRefused());
    std::optional<PictureFacts> facts = format == "png"
                                            ? PictureHeaders::readPngWithin(bytes, problem, metadataAllowance)
                                            : known(format)->reader(bytes, problem);
    if (facts && qint64(facts->size.width()) * facts->size.height() > maximumPixels)
        return refuse(problem, PictureProblems::embeddedPictureRefused());
    return facts;
}

// A drawing's document, checked before it is copied for its renderer.
std::optional<PictureFacts> inspectDrawing(QByteArrayView document, qint64 fileBytes, QString *problem)
{
    const std::optional<SvgDocumentCheck::Result> counts = SvgDocumentCheck::check(document, problem);
    if (!counts)
        return std::nullopt;
    PictureFacts facts;
    facts.format = "svg";
    facts.drawing = document.toByteArray();
    // The renderer's objects, the document's text held while it parses, and the file.
    facts.heldBytes = fileBytes + document.size() * 12 + counts->elements * 1024;
    // The text and profiles of all its PNG pictures together.
    qint64 metadataAllowance = PictureHeaders::maximumPngMetadataBytes;
    for (const QByteArray &picture : counts->pictures) {
        const std::optional<PictureFacts> inner = inspectEmbedded(picture, problem, metadataAllowance);
        if (!inner)
            return refuse(problem, PictureProblems::embeddedPictureRefused());
        const qint64 pictureBytes = qint64(inner->size.width()) * inner->size.height() * inner->bytesPerPixel;
        facts.heldBytes += picture.size() + pictureBytes + inner->heldBytes;
        facts.decodedBytes += inner->decodedBytes + pictureBytes;
    }
    return facts;
}

} // namespace

bool knows(const QByteArray &format)
{
    return known(format) != nullptr;
}

QByteArray identify(QByteArrayView bytes)
{
    using namespace PictureBytes;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\x8AMNG\r\n\x1A\n"))
        return "mng";
    if (bytes.startsWith("\xFF\xD8"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith(QByteArrayView("II*\0", 4)) || bytes.startsWith(QByteArrayView("MM\0*", 4)))
        return "tiff";
    if (bytes.startsWith("RIFF") && slice(bytes, 8, 4) == "WEBP")
        return "webp";
    if (bytes.startsWith("icns"))
        return "icns";
    if (bytes.startsWith("BM"))
        return "bmp";
    if (bytes.startsWith("\x1f\x8b"))
        return "svgz";
    if (looksLikeDrawing(bytes))
        return "svg";
    if (bytes.startsWith("/* XPM"))
        return "xpm";
    if (looksLikeXbm(bytes))
        return "xbm";
    const quint32 second = byteAt(bytes, 1);
    if (byteAt(bytes, 0) == 'P' && second >= '1' && second <= '6') {
        static const char *const names[] = {"pbm", "pgm", "ppm"};
        return names[(second - '1') % 3];
    }
    // An icon directory whose first icon is a PNG picture or a bitmap with its header, as the
    // icon plugin checks it (a TGA file may begin as a directory of cursors).
    const quint32 iconType = littleEndian16(bytes, 2);
    const qint64 firstIcon = littleEndian32(bytes, 6 + 12);
    if (fits(bytes, 0, 6 + 16) && littleEndian16(bytes, 0) == 0 && (iconType == 1 || iconType == 2) &&
        littleEndian16(bytes, 4) > 0 &&
        (slice(bytes, firstIcon, 8) == "\x89PNG\r\n\x1a\n" || littleEndian32(bytes, firstIcon) == 40))
        return iconType == 1 ? "ico" : "cur";
    if (PictureHeaders::couldBeWbmp(bytes))
        return "wbmp";
    if (PictureHeaders::couldBeTga(bytes))
        return "tga";
    return {};
}

std::optional<PictureFacts> inspect(QByteArrayView bytes, QString *problem)
{
    if (bytes.isEmpty())
        return refuse(problem, PictureProblems::empty());
    const QByteArray format = identify(bytes);
    const KnownFormat *entry = known(format);
    if (!entry || !installed(format))
        return refuse(problem, PictureProblems::notAPicture());
    if (format == "svgz") {
        // Inflated here within the bound; its plugin would inflate all of it first.
        const BoundedInflate::Result inflated = BoundedInflate::inflate(
            bytes, BoundedInflate::Wrapping::gzip, SvgDocumentCheck::maximumDocumentBytes);
        if (inflated.outcome == BoundedInflate::Outcome::tooLarge)
            return refuse(problem, drawingUnpacksTooLarge());
        if (inflated.outcome == BoundedInflate::Outcome::damaged)
            return refuse(problem, PictureProblems::damaged());
        return inspectDrawing(inflated.bytes, bytes.size(), problem);
    }
    if (format == "svg")
        return inspectDrawing(bytes, bytes.size(), problem);
    return entry->reader(bytes, problem);
}

} // namespace PictureInspection
