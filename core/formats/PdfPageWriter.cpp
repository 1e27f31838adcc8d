#include "formats/PdfPageWriter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextBoundaryFinder>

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
};

PdfPageWriter::PdfPageWriter(const QRectF &mediaBox) : d(std::make_unique<Private>())
{
    d->mediaBox = mediaBox;
    if (!mediaBox.isValid() || !d->buffer.open(QIODevice::WriteOnly))
        return;
    d->writer = std::make_unique<QPdfWriter>(&d->buffer);
    d->writer->setResolution(72);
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
    // QPdfWriter maps a device point (x, y) to (x, H - y) in PDF user space, H being its own
    // page height, so a page point (x, y) is drawn at (x, H - y) whatever the exact media box.
    const double left = d->mediaBox.x() + pageRect.x();
    const double top = d->writerPageHeight - (d->mediaBox.y() + pageRect.y() + pageRect.height());
    return QRectF(left, top, pageRect.width(), pageRect.height());
}

void PdfPageWriter::fillRect(const QRectF &rect, const QColor &color)
{
    if (!d->painter.isActive())
        return;
    d->painter.fillRect(deviceRect(rect), color);
}

QString PdfPageWriter::fittedText(const QString &text, const QFont &font, double width) const
{
    QString line = text;
    // One line per text: line breaks inside it read as spaces.
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    const QFontMetricsF metrics(font, d->writer ? static_cast<QPaintDevice *>(d->writer.get()) : nullptr);
    return metrics.elidedText(line, Qt::ElideRight, width);
}

double PdfPageWriter::lineHeight(const QFont &font) const
{
    const QFontMetricsF metrics(font, d->writer ? static_cast<QPaintDevice *>(d->writer.get()) : nullptr);
    return metrics.ascent() + metrics.descent();
}

QString PdfPageWriter::drawableText(const QString &text, const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    // Spaces, joiners, direction marks and variation selectors draw no glyph of their own.
    const auto needsGlyph = [](char32_t c) {
        const QChar::Category category = QChar::category(c);
        return !(QChar::isSpace(c) || category == QChar::Other_Format || category == QChar::Other_Control ||
                 (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF));
    };
    const auto supported = [&](char32_t c) { return !needsGlyph(c) || raw.supportsCharacter(c); };
    const QString mark = raw.supportsCharacter(char32_t(0xFFFD)) ? QString(QChar(0xFFFD)) : QStringLiteral("?");

    QString drawable;
    drawable.reserve(text.size());
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = clusters.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QString cluster = text.mid(start, end - start);
        bool drawn = true;
        for (char32_t c : cluster.toUcs4())
            drawn = drawn && supported(c);
        drawable += drawn ? cluster : mark;
        start = end;
    }
    return drawable;
}

void PdfPageWriter::drawText(const QString &text, const QRectF &rect, const QFont &font, const QColor &color,
                             Qt::Alignment horizontalAlignment)
{
    if (!d->painter.isActive())
        return;
    const QString shown = fittedText(text, font, rect.width());
    if (shown.isEmpty())
        return;
    d->painter.setFont(font);
    d->painter.setPen(color);
    d->painter.drawText(deviceRect(rect),
                        int(horizontalAlignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                        shown);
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
    return ended ? d->bytes : QByteArray();
}
