// Photographs made to cost far more than their size, for every format the image plugins of this
// system offer: each is stored as an image's photograph, read back from the store and drawn as
// the image detail draws it, through the thumbnail cache and its decoder process (under its
// address-space limit of 1 GiB and its processor-time limit of 10 seconds). Each must be drawn,
// or refused with the reason of the bound it passes, by a decoder that does not pass its limits;
// the window's thread must go on answering meanwhile, and the store must be left as it was.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include "core/platform/PhotographFilesTestSupport.h"
#include "models/ImageModel.h"
#include "photographs/ThumbnailCache.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "platform/TextServices.h"
#include "store/ModelContainer.h"

namespace HostilePhotographFilesTests {

using namespace Qt::Literals::StringLiterals;
using namespace PhotographFiles;

struct HostilePhotograph {
    const char *what;
    QByteArray bytes;
    // "drawn <width> <height>", or "refused" and the reason; only its beginning when `whole` is false.
    QString expected;
    bool whole = true;
};

QString drawn(int width, int height)
{
    return u"drawn %1 %2"_s.arg(width).arg(height);
}

QString refused(const QString &reason)
{
    return u"refused\n"_s + reason;
}

QString tooSlow(int millionPixels, int bits, const QString &kind)
{
    return refused(
        u"The photograph is too large to draw: its %1 million pixels of %2-bit %3 would take longer "
        "to decode than Velorine allows for one picture."_s.arg(millionPixels)
            .arg(bits)
            .arg(kind));
}

const QString tooMuchMemory = refused(u"The photograph is too large to draw: decoding it would take about"_s);

// Bitmap headers claiming a picture of `width` × `height` × `bits` with none of its pixels.
QByteArray bmpHeader(qint32 width, qint32 height, quint16 bits)
{
    return "BM" + littleEndian32(54) + littleEndian32(0) + littleEndian32(54) + littleEndian32(40) +
           littleEndian32(quint32(width)) + littleEndian32(quint32(height)) + littleEndian16(1) +
           littleEndian16(bits) + QByteArray(24, '\0');
}

// An icon directory of one icon, the bytes given.
QByteArray iconDirectory(quint16 type, const QByteArray &icon)
{
    return littleEndian16(0) + littleEndian16(type) + littleEndian16(1) + QByteArray(4, '\0') +
           littleEndian16(1) + littleEndian16(32) + littleEndian32(quint32(icon.size())) +
           littleEndian32(22) + icon;
}

QByteArray bigEndianIcnsEntry(const QByteArray &type, const QByteArray &data)
{
    return type + bigEndian32(quint32(data.size() + 8)) + data;
}

// A progressive JPEG of 4000 × 3000 pixels whose last scan is repeated `repeats` times.
QByteArray jpegOfRepeatedScans(int repeats, qint64 *scans)
{
    QImageWriter writer;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writer.setDevice(&buffer);
    writer.setFormat("jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(halves(QSize(4000, 3000))));
    const qsizetype lastScan = bytes.lastIndexOf("\xFF\xDA");
    const qsizetype end = bytes.lastIndexOf("\xFF\xD9");
    const QByteArray scan = bytes.mid(lastScan, end - lastScan);
    bytes.insert(end, scan.repeated(repeats));
    *scans = bytes.count("\xFF\xDA");
    return bytes;
}

// A TIFF of 16-bit colour whose strips of 64 rows, compressed with Deflate, all point at the one
// strip stored.
QByteArray tiffOfSharedStrips(quint32 width, quint32 height)
{
    const quint32 rowsPerStrip = 64;
    const quint32 strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    const QByteArray strip = deflated({}, QByteArray(1, '\0'), qint64(width) * rowsPerStrip * 6);
    const quint32 entries = 10;
    const quint32 directory = 8;
    const quint32 bitsAt = directory + 2 + entries * 12 + 4;
    const quint32 offsetsAt = bitsAt + 6;
    const quint32 countsAt = offsetsAt + strips * 4;
    const quint32 stripAt = countsAt + strips * 4;
    const auto entry = [](quint16 tag, quint16 type, quint32 count, quint32 value) {
        return littleEndian16(tag) + littleEndian16(type) + littleEndian32(count) +
               (type == 3 && count == 1 ? littleEndian16(quint16(value)) + littleEndian16(0)
                                        : littleEndian32(value));
    };
    QByteArray bytes = QByteArray("II*\0", 4) + littleEndian32(directory) + littleEndian16(entries);
    bytes += entry(256, 4, 1, width) + entry(257, 4, 1, height) + entry(258, 3, 3, bitsAt) +
             entry(259, 3, 1, 8) + entry(262, 3, 1, 2) + entry(273, 4, strips, offsetsAt) +
             entry(277, 3, 1, 3) + entry(278, 4, 1, rowsPerStrip) + entry(279, 4, strips, countsAt) +
             entry(284, 3, 1, 1) + littleEndian32(0);
    bytes += littleEndian16(16).repeated(3);
    bytes +=
        littleEndian32(stripAt).repeated(strips) + littleEndian32(quint32(strip.size())).repeated(strips);
    return bytes + strip;
}

// An animated WebP of a `width` × `height` canvas whose one frame is a lossless picture of 1 × 1,
// or holds the chunks given.
QByteArray webpOfLargeCanvas(quint32 width, quint32 height, const QByteArray &frameChunks = {})
{
    const QByteArray single = written(halves(QSize(1, 1)), "webp");
    const qsizetype lossless = single.indexOf("VP8");
    const QByteArray frame = frameChunks.isEmpty() ? single.mid(lossless) : frameChunks;
    const auto riffChunk = [](const QByteArray &type, const QByteArray &data) {
        return type + littleEndian32(quint32(data.size())) + data +
               (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    };
    const auto twentyFour = [](quint32 value) { return littleEndian32(value).left(3); };
    const QByteArray body = "WEBP" +
                            riffChunk("VP8X", QByteArray(1, '\x12') + QByteArray(3, '\0') +
                                                  twentyFour(width - 1) + twentyFour(height - 1)) +
                            riffChunk("ANIM", QByteArray(6, '\0')) +
                            riffChunk("ANMF", QByteArray(6, '\0') + twentyFour(0) + twentyFour(0) +
                                                  twentyFour(100) + QByteArray(1, '\0') + frame);
    return "RIFF" + littleEndian32(quint32(body.size())) + body;
}

const QString drawingInstruction = refused(
    u"The drawing in the photograph’s file holds a processing instruction, such as one naming a style "
    "sheet in another file, which Velorine does not follow."_s);

const QString tooManyComments = refused(
    u"The photograph’s file holds more than 1 MB of comments besides its picture, more than Velorine "
    "reads."_s);

// Files a drawing's style sheet instruction may name, made once for the whole run: a FIFO no one
// writes to, and a file of 2 GiB (sparse).
struct NamedFiles {
    QTemporaryDir folder;
    QString fifo;
    QString large;

    NamedFiles()
        : fifo(folder.filePath(u"waiting.css"_s)), large(folder.filePath(u"large.css"_s))
    {
        EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QFile file(large);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(2) << 30));
    }
};

const NamedFiles &namedFiles()
{
    static const NamedFiles files;
    return files;
}

// Documents holding a processing instruction, in every form the renderer would follow or could
// meet: a style sheet naming /dev/zero with and without the XML declaration before it, one naming
// a FIFO, a large file, a relative name, one inside the drawing, and instructions of other
// targets.
QList<std::pair<const char *, QByteArray>> drawingsWithInstructions()
{
    const auto sheet = [](const QByteArray &name) {
        return "<?xml-stylesheet type=\"text/css\" href=\"" + name + "\"?>";
    };
    const QByteArray drawing = svg("<rect width=\"10\" height=\"10\"/>");
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    return {
        {"a style sheet of /dev/zero", sheet("/dev/zero") + drawing},
        {"a style sheet of /dev/zero after the XML declaration", declaration + sheet("/dev/zero") + drawing},
        {"a style sheet of a FIFO", declaration + sheet(QFile::encodeName(namedFiles().fifo)) + drawing},
        {"a style sheet of a file of 2 GiB", sheet(QFile::encodeName(namedFiles().large)) + drawing},
        {"a style sheet named relative to the working folder",
         sheet(QByteArray("../").repeated(40) + "dev/zero") + drawing},
        {"a style sheet of a file beside the working folder", sheet("photograph.css") + drawing},
        {"a style sheet of XSL", "<?xml-stylesheet type=\"text/xsl\" href=\"/dev/zero\"?>" + drawing},
        {"a style sheet inside the drawing",
         svg(sheet("/dev/zero") + "<rect width=\"10\" height=\"10\"/>")},
        {"a style sheet after the drawing", drawing + sheet("/dev/zero")},
        {"an instruction of a schema", "<?xml-model href=\"/dev/zero\"?>" + drawing},
        {"an instruction of another program", declaration + "<?php readfile('/dev/zero'); ?>" + drawing},
        {"an instruction of no data", declaration + "<?velorine?>" + drawing},
    };
}

// A drawing of 1040 × 680 whose one filled path is `curves` cubic curves, each with its control
// points 700,000 pixels outside the picture.
QByteArray drawingOfFarCurves(int curves)
{
    return svg("<path fill=\"red\" d=\"M10 10" + QByteArray(" C7e5,-7e5 -7e5,7e5 20,30").repeated(curves) +
                   "\"/>",
               1040, 680);
}

const QString tooLongToDraw = refused(u"The drawing in the photograph’s file would take too long to draw"_s);

// The hostile files of `format`, each with what drawing it must come to.
QList<HostilePhotograph> hostilePhotographs(const QByteArray &format)
{
    const QString megabytes16 = u"16"_s;
    if (format == "bmp")
        return {{"a header claiming 12000 × 12000 pixels of 32 bits", bmpHeader(12000, 12000, 32),
                 tooSlow(144, 8, u"colour"_s)}};
    if (format == "ico" || format == "cur")
        return {{"an icon holding a PNG of 7000 × 7000 pixels of 16-bit colour",
                 iconDirectory(format == "ico" ? 1 : 2, png(7000, 7000, 16, 2)),
                 tooSlow(49, 16, u"colour"_s)}};
    if (format == "icns") {
        const QByteArray entry = bigEndianIcnsEntry("ic10", png(7000, 7000, 16, 2));
        // A table of contents giving the one icon a length of one byte, shorter than its header.
        const QByteArray listed = bigEndianIcnsEntry("TOC ", "icp4" + bigEndian32(1)) +
                                  bigEndianIcnsEntry("icp4", written(halves(QSize(16, 16)), "png"));
        return {{"an icon holding a PNG of 7000 × 7000 pixels of 16-bit colour",
                 "icns" + bigEndian32(8 + quint32(entry.size())) + entry, tooSlow(49, 16, u"colour"_s)},
                {"a table of contents listing an icon of one byte",
                 "icns" + bigEndian32(8 + quint32(listed.size())) + listed,
                 refused(u"The photograph could not be decoded: its file is damaged or cut short."_s)}};
    }
    if (format == "gif")
        return {{"a screen of 13000 × 13000 pixels around a frame of one", gif(13000, 13000, 1, 1),
                 tooSlow(169, 8, u"colour"_s)}};
    if (format == "jpeg" || format == "jpg") {
        qint64 scans = 0;
        const QByteArray bytes = jpegOfRepeatedScans(1000, &scans);
        return {
            {"a progressive JPEG of 12 megapixels whose last scan is repeated 1000 times", bytes,
             refused(u"The photograph is too large to draw: its picture is stored in %1 passes, which would "
                     "take longer to decode than Velorine allows for one picture."_s.arg(scans))}};
    }
    if (format == "mng")
        return {{"a frame of 9000 × 9000 pixels around a picture of one", mng(9000, 9000, png(1, 1)),
                 tooSlow(81, 8, u"colour"_s)},
                {"a picture of 1.7 billion × 380 million pixels inside a frame of 2 × 33 million",
                 mng(2, 1 << 25, "\x89PNG\r\n\x1a\n" + pngHeaderChunk(0x68969696, 0x16969696, 8, 2)),
                 refused(u"The photograph has %1 million pixels, more than any camera writes, so it is not "
                         "drawn."_s.arg(qint64(0x68969696) * 0x16969696 / 1000000))},
                {"a loop of 2^31 repeats of frames without delay",
                 mng(100, 100, png(100, 100),
                     pngChunk("LOOP", QByteArray(1, '\0') + bigEndian32(0x7FFFFFFF)) +
                         pngChunk("FRAM", QByteArray("\x01\x00\x02\x00\x00\x00", 6) + bigEndian32(0))),
                 refused(u"The animation in the photograph’s file uses features Velorine does not draw."_s)}};
    // Its plugin reads comments a hundred bytes at a time: 200 MB of them take seconds.
    if (format == "pbm")
        return {{"a text bitmap claiming 16000 × 16000 pixels",
                 "P1\n16000 16000\n" + QByteArray("0 ").repeated(100), tooSlow(256, 1, u"grey"_s)},
                {"a bitmap of one pixel with 50 MB of comment between its width and height",
                 "P4\n1 #" + QByteArray(50'000'000, 'x') + "\n1\n" + QByteArray(1, '\0'), tooManyComments},
                {"a text bitmap of two pixels with 2 MB of comment between them",
                 "P1\n2 1\n0 #" + QByteArray(2'000'000, 'x') + "\n1\n", tooManyComments}};
    if (format == "pgm")
        return {{"a grey map claiming 16000 × 16000 pixels of 16 bits",
                 "P5\n16000 16000\n65535\n" + QByteArray(100, '\0'), tooSlow(256, 16, u"grey"_s)},
                {"a grey map of one pixel with a comment of 150 MB",
                 "P5\n#" + QByteArray(150'000'000, 'x') + "\n1 1\n255\n" + QByteArray(1, '\0'),
                 tooManyComments},
                {"a grey map of one pixel with a comment of 1 MiB",
                 "P5\n#" + QByteArray((1 << 20) - 2, 'x') + "\n1 1\n255\n" + QByteArray(1, '\0'), drawn(1, 1)},
                {"a grey map of one pixel with a comment of 1 MiB after its largest value",
                 "P5\n1 1\n255#" + QByteArray(1 << 20, 'x') + "\n" + QByteArray(1, '\0'), tooManyComments}};
    if (format == "ppm")
        return {{"a pixel map claiming 12000 × 12000 pixels",
                 "P6\n12000 12000\n255\n" + QByteArray(100, '\0'), tooSlow(144, 8, u"colour"_s)},
                {"a pixel map of one pixel with a million lines of comment",
                 "P6\n" + ("# " + QByteArray(97, 'x') + "\n").repeated(1'000'000) + "1 1\n255\n" +
                     QByteArray(3, '\0'),
                 tooManyComments}};
    if (format == "png") {
        const QByteArray text = deflated({}, QByteArray(1, '\0'), 7'900'000);
        QByteArray chunks;
        for (int index = 0; index < 999; ++index)
            chunks += pngChunk("zTXt", "k" + QByteArray::number(index) + QByteArray(2, '\0') + text);
        return {
            {"999 compressed texts of 7.9 MB each", png(1, 1, 8, 2, chunks),
             refused(u"The photograph’s file holds more than %1 MB of text and colour profiles besides its "
                     "picture, more than Velorine reads."_s.arg(megabytes16))},
            {"a text chunk claiming 1.5 GB in a file of a hundred bytes",
             png(1, 1, 8, 2, bigEndian32(0x5B000015) + "zTXtk" + QByteArray(2, '\0')),
             refused(u"The photograph could not be decoded: its file is damaged or cut short."_s)},
            {"100 megapixels of 16-bit colour", png(10000, 10000, 16, 2), tooMuchMemory, false},
            {"20 megapixels of 16-bit colour", png(5000, 4000, 16, 2), drawn(850, 680)}};
    }
    if (format == "svg") {
        const QByteArray shape = "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#123456\"/>";
        QByteArray fanOut = "<defs><rect id=\"g0\" width=\"64\" height=\"48\" opacity=\"0.5\"/>";
        for (int level = 1; level <= 7; ++level)
            fanOut += "<g id=\"g" + QByteArray::number(level) + "\">" +
                      ("<use xlink:href=\"#g" + QByteArray::number(level - 1) + "\"/>").repeated(10) + "</g>";
        fanOut += "</defs><use xlink:href=\"#g7\"/>";
        QByteArray chain = "<rect id=\"u0\" width=\"1\" height=\"1\"/>";
        for (int link = 1; link <= 300; ++link)
            chain += "<use id=\"u" + QByteArray::number(link) + "\" xlink:href=\"#u" +
                     QByteArray::number(link - 1) + "\"/>";
        QByteArray rules = "<style>";
        for (int rule = 0; rule < 5000; ++rule)
            rules += "rect[x=\"" + QByteArray::number(rule) + "\"]{fill:red}";
        rules += "</style>";
        const QByteArray bomb =
            deflated("<svg xmlns=\"http://www.w3.org/2000/svg\">", " ", 300'000'000, "</svg>", true);
        QList<HostilePhotograph> rows = {
            // As a drawing of 2.5 million shapes (142 MB) is refused, after its first 16 MB.
            {"310,000 shapes in 17 MB", svg(shape.repeated(310'000)),
             refused(
                 u"The drawing in the photograph’s file is larger than 16 MB, more than Velorine reads."_s)},
            {"ten million uses of one shape", svg(fanOut),
             refused(
                 u"The drawing in the photograph’s file draws more than 250,000 shapes and letters, counting "
                 "each one it repeats, more than Velorine draws."_s)},
            {"a chain of 300 uses", svg(chain),
             refused(u"The drawing in the photograph’s file nests its elements more than 256 deep, more than "
                     "Velorine reads."_s)},
            {"5000 style rules over 50000 shapes", svg(rules + shape.repeated(50000)),
             refused(
                 u"The drawing in the photograph’s file has more style rules than Velorine applies to its "
                 "50,002 elements."_s)},
            {"20000 shapes covering the whole picture",
             svg(QByteArray("<rect width=\"1040\" height=\"680\" fill=\"red\" opacity=\"0.5\"/>")
                     .repeated(20000),
                 1040, 680),
             refused(u"The drawing in the photograph’s file would take too long to draw"_s), false},
            {"a compressed drawing of 300 MB inside",
             svg("<image width=\"64\" height=\"48\" xlink:href=\"data:image/svg+xml;base64," +
                 bomb.toBase64() + "\"/>"),
             refused(u"The photograph’s file holds another picture inside it that Velorine cannot draw "
                     u"within its "
                     "limits."_s)},
            {"a picture read from a file",
             svg("<image width=\"64\" height=\"48\" xlink:href=\"/dev/zero\"/>"),
             refused(
                 u"The drawing in the photograph’s file shows a picture from another file, which Velorine "
                 "does not read."_s)},
            {"a sound drawing", soundPicture("svg"), drawn(64, 48)},
            {"50 filled curves reaching far outside", drawingOfFarCurves(50), tooLongToDraw, false},
            {"500 filled curves reaching far outside", drawingOfFarCurves(500), tooLongToDraw, false},
            {"400,000 filled curves reaching far outside", drawingOfFarCurves(400'000), tooLongToDraw, false},
        };
        for (const auto &[what, document] : drawingsWithInstructions())
            rows.append({what, document, drawingInstruction});
        return rows;
    }
    if (format == "svgz") {
        QList<HostilePhotograph> rows = {
            {"288 KB inflating to 300 million spaces",
             deflated(svgOpening(), " ", 300'000'000, "</svg>", true),
             refused(u"The drawing in the photograph’s file unpacks to more than 16 MB, more than Velorine "
                     "reads."_s)},
            {"2.5 million shapes, compressed",
             deflated(svgOpening(), "<rect width=\"3\" height=\"4\"/>", 2'500'000, "</svg>", true,
                      Z_DEFAULT_STRATEGY),
             refused(u"The drawing in the photograph’s file unpacks to more than 16 MB, more than Velorine "
                     "reads."_s)},
            {"400,000 filled curves reaching far outside, compressed",
             deflated(drawingOfFarCurves(400'000), {}, 0, {}, true), tooLongToDraw, false}};
        for (const auto &[what, document] : drawingsWithInstructions())
            rows.append({what, deflated(document, {}, 0, {}, true), drawingInstruction});
        return rows;
    }
    if (format == "tga")
        return {
            {"a header claiming 12000 × 12000 pixels", tga(12000, 12000, {}), tooSlow(144, 8, u"colour"_s)}};
    if (format == "tiff" || format == "tif")
        return {{"57 megapixels of 16-bit colour in shared strips", tiffOfSharedStrips(9248, 6168),
                 tooSlow(57, 16, u"colour"_s)}};
    if (format == "wbmp")
        return {{"16384 × 16384 pixels",
                 QByteArray("\x00\x00\x81\x80\x00\x81\x80\x00", 8) + QByteArray(1 << 25, '\0'),
                 tooSlow(268, 1, u"grey"_s)},
                {"8192 × 8192 pixels", QByteArray("\x00\x00\xC0\x00\xC0\x00", 6) + QByteArray(1 << 23, '\0'),
                 drawn(680, 680)}};
    if (format == "webp")
        return {{"a canvas of 12000 × 12000 pixels around a frame of one", webpOfLargeCanvas(12000, 12000),
                 tooSlow(144, 8, u"colour"_s)},
                {"a frame holding a chunk that claims 2^32 - 8 bytes",
                 webpOfLargeCanvas(100, 100, "VP8L" + littleEndian32(0xFFFFFFF8) + QByteArray(8, '\0')),
                 refused(u"The photograph could not be decoded: its file is damaged or cut short."_s)}};
    if (format == "xbm")
        return {{"a bitmap claiming 16000 × 16000 pixels",
                 "#define x_width 16000\n#define x_height 16000\nstatic char x_bits[] = {\n0x00 };\n",
                 tooSlow(256, 1, u"grey"_s)}};
    if (format == "xpm")
        return {{"a pixmap claiming 16000 × 16000 pixels",
                 "/* XPM */\nstatic char *x[] = {\n\"16000 16000 1 1\",\n\"a c #ff0000\",\n\"a\"\n};\n",
                 tooSlow(256, 8, u"colour"_s)}};
    return {};
}

class HostilePhotographFiles : public testing::TestWithParam<QByteArray>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        auto container = open();
        ASSERT_TRUE(container);
        ImageModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.title = u"Misty Harbour"_s;
        fields.dateAdded = QDateTime::currentDateTimeUtc();
        container->mainContext().insert(ImageModel::create(fields));
        ASSERT_FALSE(container->mainContext().save());
    }

    // Stores the photograph as the image's, reads it back and draws it through the cache's decoder
    // process, and returns what came: "drawn <width> <height>", or "refused" and the reason.
    QString drawThroughTheDecoder(const QByteArray &photograph)
    {
        {
            auto container = open();
            ModelContext &context = container->mainContext();
            context.fetchImages().first()->setThumbnailData(photograph);
            EXPECT_FALSE(context.save());
        }
        const QByteArray before = records();
        auto container = open();
        ModelContext &context = container->mainContext();
        ImageModel *image = context.fetchImages().first();
        const QString key = ThumbnailCache::storedPhotographKey(image->id()) + u':' + QString::number(++m_drawings);
        const QSize detail(1040, 680);
        const ThumbnailCache::Thumbnail asked =
            m_cache.thumbnail(key, detail, ThumbnailDecoder::Fit::fit, [&]() -> std::optional<QByteArray> {
                std::optional<StoreError> error;
                return context.readThumbnail(image, error);
            });
        // The window's thread never draws it: it is asked for, and the event loop runs on.
        EXPECT_TRUE(asked.pending);
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [this] { ++m_ticks; });
        ticker.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_cache.cached(key, detail, ThumbnailDecoder::Fit::fit).has_value(); },
                                    5 * 60 * 1000));
        ticker.stop();
        // Within its limits: the decoder that drew it runs on (one that passed a limit has ended).
        EXPECT_NE(m_cache.decoder().processId(), 0) << "the decoder ended: it passed a limit or crashed";
        EXPECT_EQ(records(), before) << "the store changed";
        const ThumbnailCache::Thumbnail thumbnail =
            m_cache.cached(key, detail, ThumbnailDecoder::Fit::fit).value_or(ThumbnailCache::Thumbnail{});
        if (thumbnail.picture.isNull())
            return refused(thumbnail.problem);
        return drawn(thumbnail.picture.width(), thumbnail.picture.height());
    }

    // The ticks of a timer of 10 milliseconds while photographs were drawn.
    qint64 ticks() const { return m_ticks; }

private:
    QString storePath() const { return m_folder.filePath(u"store/VelorineV2.store"_s); }

    std::unique_ptr<ModelContainer> open()
    {
        StoreError error(StoreError::Kind::other, {});
        auto container = ModelContainer::open(storePath(), &error);
        EXPECT_TRUE(container) << error.description().toStdString();
        return container;
    }

    // The store's images and their photographs, in a form that changes with any of them.
    QByteArray records()
    {
        auto container = open();
        ModelContext &context = container->mainContext();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const ImageModel *image : context.fetchImages()) {
            std::optional<StoreError> error;
            hash.addData((image->id() + u' ' + image->title()).toUtf8());
            hash.addData(context.readThumbnail(image, error).value_or(QByteArray()));
        }
        return hash.result();
    }

    QTemporaryDir m_folder;
    // The decoder's limits of memory and CPU time are what these photographs are checked against;
    // the clock's deadline, which stops a decoder that waits or is starved, is set far enough out
    // that a machine busy with other tests does not reach it first.
    ThumbnailCache m_cache{ThumbnailCache::defaultBudgetBytes, {}, std::chrono::minutes(5)};
    int m_drawings = 0;
    qint64 m_ticks = 0;
};

TEST_P(HostilePhotographFiles, AreDrawnOrRefusedWithTheirReasonWithinTheLimits)
{
    const QList<HostilePhotograph> photographs = hostilePhotographs(GetParam());
    ASSERT_FALSE(photographs.isEmpty()) << "no hostile photograph of a format the image plugins offer";
    for (const HostilePhotograph &photograph : photographs) {
        SCOPED_TRACE(photograph.what);
        const QString outcome = drawThroughTheDecoder(photograph.bytes);
        if (photograph.whole)
            EXPECT_EQ(outcome, photograph.expected);
        else
            EXPECT_TRUE(outcome.startsWith(photograph.expected)) << outcome.toStdString();
    }
    // The timer ran while the decoder drew (its start alone outlasts a tick).
    EXPECT_GT(ticks(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedFormat, HostilePhotographFiles,
                         testing::ValuesIn(QImageReader::supportedImageFormats()),
                         [](const testing::TestParamInfo<QByteArray> &info) {
                             return info.param.toStdString();
                         });

} // namespace HostilePhotographFilesTests
