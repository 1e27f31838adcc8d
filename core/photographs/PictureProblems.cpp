#include "photographs/PictureProblems.h"

#include "photographs/PictureFacts.h"

#include <algorithm>

namespace PictureProblems {

namespace {

QString wholeMegabytes(qint64 bytes)
{
    constexpr qint64 megabyte = 1024 * 1024;
    return QString::number((bytes + megabyte - 1) / megabyte);
}

} // namespace

QString empty()
{
    return QStringLiteral("The photograph’s file is empty.");
}

QString notAPicture()
{
    return QStringLiteral("The photograph’s file is not a picture Velorine can read.");
}

QString damaged()
{
    return QStringLiteral("The photograph could not be decoded: its file is damaged or cut short.");
}

QString tooManyPixels(qint64 pixels)
{
    return QStringLiteral(
               "The photograph has %1 million pixels, more than any camera writes, so it is not drawn.")
        .arg(pixels / 1000000);
}

QString tooMuchMemory(qint64 peakBytes, qint64 budgetBytes)
{
    return QStringLiteral(
               "The photograph is too large to draw: decoding it would take about %1 MB of memory, "
               "more than the %2 MB allowed for one picture.")
        .arg(wholeMegabytes(peakBytes), wholeMegabytes(budgetBytes));
}

QString tooMuchWork(const PictureFacts &facts)
{
    const qint64 pixels = qint64(facts.size.width()) * facts.size.height();
    const QString kind = facts.samplesPerPixel <= 2 ? QStringLiteral("grey") : QStringLiteral("colour");
    return QStringLiteral(
               "The photograph is too large to draw: its %1 million pixels of %2-bit %3 would take "
               "longer to decode than Velorine allows for one picture.")
        .arg(QString::number(std::max<qint64>(1, pixels / 1000000)), QString::number(facts.bitsPerSample),
             kind);
}

QString tooManyJpegScans(qint64 scans)
{
    return QStringLiteral(
               "The photograph is too large to draw: its picture is stored in %1 passes, which would "
               "take longer to decode than Velorine allows for one picture.")
        .arg(scans);
}

QString tooMuchMetadata(qint64 limitBytes)
{
    return QStringLiteral(
               "The photograph’s file holds more than %1 MB of text and colour profiles besides its "
               "picture, more than Velorine reads.")
        .arg(wholeMegabytes(limitBytes));
}

QString tooManyComments(qint64 limitBytes)
{
    return QStringLiteral(
               "The photograph’s file holds more than %1 MB of comments besides its picture, more than "
               "Velorine reads.")
        .arg(wholeMegabytes(limitBytes));
}

QString jpeg2000()
{
    return QStringLiteral("The photograph’s file holds a JPEG 2000 picture, which Velorine does not draw.");
}

QString unsupportedAnimation()
{
    return QStringLiteral("The animation in the photograph’s file uses features Velorine does not draw.");
}

QString embeddedPictureRefused()
{
    return QStringLiteral("The photograph’s file holds another picture inside it that Velorine cannot draw "
                          "within its limits.");
}

QString drawingInstruction()
{
    return QStringLiteral(
        "The drawing in the photograph’s file holds a processing instruction, such as one naming a "
        "style sheet in another file, which Velorine does not follow.");
}

QString notEnoughMemory()
{
    return QStringLiteral("There is not enough memory to draw the photograph.");
}

QString decoderOutOfMemory(qint64 limitBytes)
{
    return QStringLiteral(
               "The photograph could not be drawn: drawing it needs more than the %1 MB of memory Velorine "
               "gives the drawing of photographs.")
        .arg(wholeMegabytes(limitBytes));
}

QString decoderTooMuchWork(int cpuSeconds)
{
    return QStringLiteral(
               "The photograph could not be drawn: drawing it took more than the %1 seconds of work Velorine "
               "allows for one picture.")
        .arg(cpuSeconds);
}

QString decoderTooSlow(int seconds)
{
    return QStringLiteral("The photograph could not be drawn: drawing it took longer than %1 seconds.").arg(seconds);
}

QString decoderEnded()
{
    return QStringLiteral(
        "The photograph could not be drawn: the program that draws photographs stopped while drawing it.");
}

QString decoderUntrustworthy()
{
    return QStringLiteral("The photograph could not be drawn: the program that draws photographs answered what was "
                          "not asked, and was stopped.");
}

QString decoderKeepsRetiring()
{
    return QStringLiteral("The photograph could not be drawn: the program that draws photographs stopped again and "
                          "again without drawing anything. Velorine will try again later.");
}

QString photographUnread(const QString &reason)
{
    return QStringLiteral("The photograph could not be read from the records: %1. Velorine will try again later.")
        .arg(reason);
}

QString decoderMissing(const QString &program)
{
    return QStringLiteral("The photograph could not be drawn: the program that draws photographs (%1) could not be "
                          "started.")
        .arg(program);
}

std::nullopt_t refuse(QString *problem, const QString &why)
{
    if (problem)
        *problem = why;
    return std::nullopt;
}

} // namespace PictureProblems
