#pragma once

// The sentences that say why a photograph is not drawn, shared by the inspection of its file and
// its decoding. Each names its own reason, in Velorine's words.

#include <QString>
#include <optional>

struct PictureFacts;

namespace PictureProblems {

QString empty();
QString notAPicture();
// The file ends, or its headers contradict themselves, before its picture could be read.
QString damaged();
QString tooManyPixels(qint64 pixels);
QString tooMuchMemory(qint64 peakBytes, qint64 budgetBytes);
// Decoding the picture's samples at their bit depth would take longer than allowed.
QString tooMuchWork(const PictureFacts &facts);
QString tooManyJpegScans(qint64 scans);
QString tooMuchMetadata(qint64 limitBytes);
QString tooManyComments(qint64 limitBytes);
QString jpeg2000();
QString unsupportedAnimation();
QString embeddedPictureRefused();
// A drawing holds a processing instruction, such as one naming a style sheet in another file.
QString drawingInstruction();
QString notEnoughMemory();

// The decoder process (velorine-thumbnailer) could not draw the photograph: it passed the
// decoder's memory, its processor time or the deadline on the clock, the decoder ended while
// drawing it, or no decoder could be started.
QString decoderOutOfMemory(qint64 limitBytes);
QString decoderTooMuchWork(int cpuSeconds);
QString decoderTooSlow(int seconds);
QString decoderEnded();
QString decoderMissing(const QString &program);
// The decoder answered what was not asked (before the photograph was sent, another photograph's
// number, a size not asked): it is not believed.
QString decoderUntrustworthy();
// Decoder after decoder ended without drawing anything.
QString decoderKeepsRetiring();
// The photograph could not be read from the store; `reason` says why.
QString photographUnread(const QString &reason);

// Sets `problem`, when given, to `why`, and gives nothing.
std::nullopt_t refuse(QString *problem, const QString &why);

} // namespace PictureProblems
