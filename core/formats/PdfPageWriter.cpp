#include "formats/PdfPageWriter.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <exception>
#include <numeric>
#include <utility>

#include "formats/GlyphRunOrder.h"
#include "formats/PdfFontFallback.h"
#include "formats/PdfGlyphText.h"
#include "formats/PdfSubsetTags.h"

namespace {

// Device units a point: a writer at 720 dpi draws text at every tenth of a point exactly.
const double unitsPerPoint = 10;

// One line per text: line breaks and tabs inside it read as spaces.
QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

// A text laid out on one line in device units, with the span of each of its clusters.
struct LaidOutText {
    std::unique_ptr<QTextLayout> layout;
    QList<std::pair<qsizetype, qsizetype>> clusters;
    double width = 0;
    // Where the text starts within its line, and the line's ascent (the tallest font's).
    double left = 0;
    double ascent = 0;
};

// The run with its glyphs in the order of their positions from left to right; glyphs at the same
// place keep their order.
QGlyphRun inLineOrder(QGlyphRun run)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.size() != positions.size())
        return run;
    QList<qsizetype> order(glyphs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return positions[a].x() < positions[b].x(); });
    QList<quint32> sortedGlyphs;
    QList<QPointF> sortedPositions;
    for (const qsizetype i : std::as_const(order)) {
        sortedGlyphs.append(glyphs[i]);
        sortedPositions.append(positions[i]);
    }
    run.setGlyphIndexes(sortedGlyphs);
    run.setPositions(sortedPositions);
    return run;
}

} // namespace

struct PdfPageWriter::Private {
    QRectF mediaBox;
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    // The page height QPdfWriter flips its y axis by: the rounded height of the page.
    double writerPageHeight = 0;
    int pagesBegun = 0;
    bool finished = false;
    PdfFontFallback fallback;
    PdfGlyphTextMap glyphText;

    LaidOutText layOut(const QList<PdfTextCluster> &clusters, const QFont &font) const;
    // The clusters that fit `width` device units: all of them, or as many as fit before "…".
    QList<PdfTextCluster> fitted(const QList<PdfTextCluster> &clusters, const QFont &font,
                                 double width) const;
};

LaidOutText PdfPageWriter::Private::layOut(const QList<PdfTextCluster> &clusters, const QFont &font) const
{
    LaidOutText laid;
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const PdfTextCluster &cluster : clusters) {
        const qsizetype start = text.size();
        text += cluster.text;
        laid.clusters.append({start, cluster.text.size()});
        const QFont clusterFont = PdfFontFallback::clusterFont(cluster, font);
        if (!formats.isEmpty() && formats.last().format.font() == clusterFont) {
            formats.last().length += int(cluster.text.size());
        } else {
            QTextLayout::FormatRange range;
            range.start = int(start);
            range.length = int(cluster.text.size());
            range.format.setFont(clusterFont);
            formats.append(range);
        }
    }
    laid.layout = std::make_unique<QTextLayout>(text, PdfFontFallback::clusterFont({}, font), writer.get());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    laid.layout->setTextOption(option);
    laid.layout->setFormats(formats);
    laid.layout->beginLayout();
    QTextLine line = laid.layout->createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    laid.layout->endLayout();
    if (line.isValid()) {
        laid.width = line.naturalTextWidth();
        laid.left = line.naturalTextRect().x();
        laid.ascent = line.ascent();
    }
    return laid;
}

QList<PdfTextCluster> PdfPageWriter::Private::fitted(const QList<PdfTextCluster> &clusters, const QFont &font,
                                                     double width) const
{
    const double tolerance = 1e-3;
    if (layOut(clusters, font).width <= width + tolerance)
        return clusters;
    const PdfTextCluster ellipsis{QString(QChar(0x2026)), QString(), false, false};
    const auto cut = [&](qsizetype count) {
        QList<PdfTextCluster> shown = clusters.first(count);
        shown.append(ellipsis);
        return shown;
    };
    // The most clusters that fit with the ellipsis after them.
    qsizetype low = -1;
    qsizetype high = clusters.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (layOut(cut(middle), font).width <= width + tolerance)
            low = middle;
        else
            high = middle - 1;
    }
    return low < 0 ? QList<PdfTextCluster>() : cut(low);
}

PdfPageWriter::PdfPageWriter(const QRectF &mediaBox) : d(std::make_unique<Private>())
{
    d->mediaBox = mediaBox;
    if (!mediaBox.isValid() || !d->buffer.open(QIODevice::WriteOnly))
        return;
    d->writer = std::make_unique<QPdfWriter>(&d->buffer);
    d->writer->setResolution(int(72 * unitsPerPoint));
    const QPageSize pageSize(mediaBox.size(), QPageSize::Point, QString(), QPageSize::ExactMatch);
    d->writer->setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
    d->writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    d->writerPageHeight = d->writer->pageLayout().pageSize().sizePoints().height();
}

PdfPageWriter::~PdfPageWriter()
{
    if (d->painter.isActive()) {
        d->painter.restore();
        d->painter.end();
    }
}

QFont PdfPageWriter::font(double pointSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // Unhinted outlines give the same widths at every size, as the printed page has them.
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a reader who searches or copies the text finds "officers", not "oﬃcers".
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

bool PdfPageWriter::isValid() const
{
    return d->writer != nullptr && d->writerPageHeight > 0 && !d->finished;
}

void PdfPageWriter::beginPage()
{
    if (!isValid())
        return;
    if (d->pagesBegun == 0) {
        if (!d->painter.begin(d->writer.get())) {
            d->writer.reset();
            return;
        }
    } else {
        d->painter.restore();
        d->writer->newPage();
    }
    ++d->pagesBegun;
    d->painter.save();
    d->painter.setRenderHint(QPainter::Antialiasing, true);
    d->painter.setRenderHint(QPainter::TextAntialiasing, true);
    d->painter.setRenderHint(QPainter::LosslessImageRendering, true);
}

QRectF PdfPageWriter::deviceRect(const QRectF &pageRect) const
{
    // QPdfWriter maps a device point (x, y) to (x, H - y) in PDF user space, scaled from device
    // units to points, H being its own page height: so a page point (x, y) is drawn at (x, H - y)
    // whatever the exact media box.
    const double left = d->mediaBox.x() + pageRect.x();
    const double top = d->writerPageHeight - (d->mediaBox.y() + pageRect.y() + pageRect.height());
    return QRectF(left * unitsPerPoint, top * unitsPerPoint, pageRect.width() * unitsPerPoint,
                  pageRect.height() * unitsPerPoint);
}

void PdfPageWriter::fillRect(const QRectF &rect, const QColor &color)
{
    if (!d->painter.isActive())
        return;
    d->painter.fillRect(deviceRect(rect), color);
}

QString PdfPageWriter::fittedText(const QString &text, const QFont &font, double width) const
{
    QString shown;
    if (!d->writer)
        return shown;
    for (const PdfTextCluster &cluster :
         d->fitted(d->fallback.clusters(oneLine(text), font), font, width * unitsPerPoint))
        shown += cluster.text;
    return shown;
}

double PdfPageWriter::textWidth(const QString &text, const QFont &font) const
{
    if (!d->writer)
        return 0;
    return d->layOut(d->fallback.clusters(oneLine(text), font), font).width / unitsPerPoint;
}

double PdfPageWriter::lineHeight(const QFont &font) const
{
    if (!d->writer)
        return 0;
    const QFontMetricsF metrics(PdfFontFallback::clusterFont({}, font), d->writer.get());
    return (metrics.ascent() + metrics.descent()) / unitsPerPoint;
}

QString PdfPageWriter::drawableText(const QString &text, const QFont &font)
{
    PdfFontFallback fallback;
    QString drawable;
    drawable.reserve(text.size());
    for (const PdfTextCluster &cluster : fallback.clusters(text, font))
        drawable += cluster.text;
    return drawable;
}

bool PdfPageWriter::drawsWhole(const QString &text, const QFont &font)
{
    PdfFontFallback fallback;
    const QList<PdfTextCluster> clusters = fallback.clusters(text, font);
    return std::none_of(clusters.cbegin(), clusters.cend(), [](const PdfTextCluster &c) { return c.replaced; });
}

void PdfPageWriter::drawText(const QString &text, const QRectF &rect, const QFont &font, const QColor &color,
                             Qt::Alignment horizontalAlignment)
{
    if (!d->painter.isActive())
        return;
    const QRectF device = deviceRect(rect);
    const QList<PdfTextCluster> shown =
        d->fitted(d->fallback.clusters(oneLine(text), font), font, device.width());
    if (shown.isEmpty())
        return;
    const LaidOutText laid = d->layOut(shown, font);

    double x = device.left();
    if (horizontalAlignment & Qt::AlignRight)
        x = device.right() - laid.width;
    else if (horizontalAlignment & Qt::AlignHCenter)
        x = device.center().x() - laid.width / 2;
    // Every text of a font stands on the same baseline, whatever typefaces its clusters take.
    const QFontMetricsF metrics(PdfFontFallback::clusterFont({}, font), d->writer.get());
    const QPointF origin(x - laid.left, device.top() + metrics.ascent() - laid.ascent);

    // A glyph 0 would print as an empty box; the clusters were chosen so that none is left.
    QList<QGlyphRun> runs;
    for (QGlyphRun run : GlyphRunOrder::fromLeft(*laid.layout)) {
        const QList<quint32> glyphs = run.glyphIndexes();
        if (glyphs.contains(0u)) {
            const QList<QPointF> positions = run.positions();
            QList<quint32> keptGlyphs;
            QList<QPointF> keptPositions;
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                if (glyphs[i] != 0) {
                    keptGlyphs.append(glyphs[i]);
                    keptPositions.append(positions.value(i));
                }
            }
            run.setGlyphIndexes(keptGlyphs);
            run.setPositions(keptPositions);
        }
        // A right-to-left run's glyphs are written in the order they stand on the line, left to
        // right: readers take a marked stretch to run from its first glyph written to its last.
        if (run.isRightToLeft())
            run = inLineOrder(run);
        if (!run.glyphIndexes().isEmpty())
            runs.append(run);
    }
    d->glyphText.record(*laid.layout, runs, laid.clusters, d->pagesBegun - 1);
    d->painter.setPen(color);
    for (const QGlyphRun &run : runs)
        d->painter.drawGlyphRun(origin, run);
}

void PdfPageWriter::drawImage(const QRectF &rect, const QImage &image)
{
    if (!d->painter.isActive() || image.isNull())
        return;
    d->painter.drawImage(deviceRect(rect), image);
}

QByteArray PdfPageWriter::finish()
{
    if (!isValid() || d->pagesBegun == 0)
        return {};
    d->painter.restore();
    const bool ended = d->painter.end();
    d->finished = true;
    d->buffer.close();
    if (!ended)
        return {};
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("drawn", d->bytes.constData(), size_t(d->bytes.size()));
        d->glyphText.repair(document);
        PdfSubsetTags::tagFromContent(document);
        // QPdfWriter stamps the document with the time of writing and a random identifier: the
        // document keeps neither, and its identifier is a digest of its content.
        QPDFObjectHandle information = document.getTrailer().getKey("/Info");
        if (information.isDictionary())
            information.removeKey("/CreationDate");
        document.getTrailer().removeKey("/ID");
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.setDeterministicID(true);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &) {
        // A document qpdf cannot read is given as drawn.
        return d->bytes;
    }
}
