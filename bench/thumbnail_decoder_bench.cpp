// Drawing the largest photographs the thumbnail decoder's budgets let through, at the image
// detail's size (1040 × 680), one of each kind whose cost the budgets bound; the CPU time is the
// whole process's (the CPU-time limit the hostile-file tests run under counts every thread).
//   Tiff70MegapixelsOf8BitColour      a TIFF of 8-bit colour, LZW-compressed, decoded at full size
//   Png35MegapixelsOf16BitColour      a PNG of 16-bit colour, decoded at full size
//   JpegProgressive100Megapixels      a progressive JPEG, decoded at an eighth
//   WebP64Megapixels                  a lossy WebP, decoded at full size
//   DrawingOf100000Elements           an SVG drawing of the most elements read
//   DrawingAtTheCoverageBound         an SVG drawing of shapes that cover the picture as often as
//                                     allowed, filled with a gradient and half transparent
//   DrawingOfTextAtTheCoverageBound   the same with letters of the picture's height
// Each picture is made once, when its benchmark first runs.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cstdlib>

#include "BenchmarkMain.h"
#include "photographs/ThumbnailDecoder.h"

namespace {

const QSize detailPixels(1040, 680);

QImage halves(const QSize &size, QImage::Format format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    return format == QImage::Format_RGB32 ? picture : picture.convertToFormat(format);
}

QByteArray written(const QImage &picture, const char *format, int compression = -1, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(picture)) {
        std::fprintf(stderr, "cannot write the %s picture: %s\n", format, qPrintable(writer.errorString()));
        std::exit(1);
    }
    return bytes;
}

QByteArray drawing(const QByteArray &body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1040\" height=\"680\"><defs><linearGradient "
           "id=\"g\">"
           "<stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" "
           "stop-color=\"blue\"/></linearGradient></defs>" +
           body + "</svg>";
}

void drawRepeatedly(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        QString problem;
        const QImage picture =
            ThumbnailDecoder::decode(bytes, detailPixels, ThumbnailDecoder::Fit::fit, &problem);
        if (picture.isNull()) {
            state.SkipWithError(qPrintable(problem));
            return;
        }
        benchmark::DoNotOptimize(picture);
    }
    state.counters["file_MB"] = double(bytes.size()) / (1024 * 1024);
}

void Tiff70MegapixelsOf8BitColour(benchmark::State &state)
{
    static const QByteArray bytes = written(halves(QSize(10240, 6830), QImage::Format_RGB32), "tiff", 1);
    drawRepeatedly(state, bytes);
}

void Png35MegapixelsOf16BitColour(benchmark::State &state)
{
    static const QByteArray bytes = written(halves(QSize(6800, 5100), QImage::Format_RGBX64), "png");
    drawRepeatedly(state, bytes);
}

void JpegProgressive100Megapixels(benchmark::State &state)
{
    static const QByteArray bytes =
        written(halves(QSize(11648, 8736), QImage::Format_RGB32), "jpeg", -1, true);
    drawRepeatedly(state, bytes);
}

void WebP64Megapixels(benchmark::State &state)
{
    static const QByteArray bytes = written(halves(QSize(9800, 6500), QImage::Format_RGB32), "webp");
    drawRepeatedly(state, bytes);
}

void DrawingOf100000Elements(benchmark::State &state)
{
    static const QByteArray bytes = drawing(
        QByteArray("<rect x=\"100\" y=\"100\" width=\"8\" height=\"8\" fill=\"url(#g)\"/>").repeated(99'995));
    drawRepeatedly(state, bytes);
}

void DrawingAtTheCoverageBound(benchmark::State &state)
{
    static const QByteArray bytes = drawing(
        QByteArray("<rect width=\"1040\" height=\"680\" fill=\"url(#g)\" opacity=\"0.5\"/>").repeated(370));
    drawRepeatedly(state, bytes);
}

void DrawingOfTextAtTheCoverageBound(benchmark::State &state)
{
    static const QByteArray bytes =
        drawing(QByteArray("<text y=\"600\" font-size=\"600\" fill=\"url(#g)\" opacity=\"0.5\">WWWW</text>")
                    .repeated(23));
    drawRepeatedly(state, bytes);
}

BENCHMARK(Tiff70MegapixelsOf8BitColour)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK(Png35MegapixelsOf16BitColour)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK(JpegProgressive100Megapixels)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK(WebP64Megapixels)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(DrawingOf100000Elements)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(DrawingAtTheCoverageBound)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(DrawingOfTextAtTheCoverageBound)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(
        argc, argv, {}, [](const BenchmarkFigures &) { printLoadAverage("thumbnail decoder"); });
}
