#pragma once

// Inflates a Deflate stream, wrapped as zlib writes it or as gzip does, with a cap on what comes
// out: the inflation stops as soon as the cap is passed, so that a small stream that would inflate
// to gigabytes costs no more than the cap in memory and time.

#include <QByteArray>
#include <QByteArrayView>

namespace BoundedInflate {

enum class Wrapping {
    // A zlib stream (a PNG's compressed text and profile chunks).
    zlib,
    // gzip members one after another, as gunzip reads them (a compressed SVG drawing).
    gzip,
};

enum class Outcome {
    // The whole stream was inflated within the cap.
    inflated,
    // The stream inflates to more than the cap; `bytes` holds the first `cap` bytes when kept.
    tooLarge,
    // The stream is damaged or cut short; `bytes` holds what was inflated before the damage.
    damaged,
};

struct Result {
    Outcome outcome = Outcome::damaged;
    // What was inflated, when the caller asked to keep it; empty otherwise.
    QByteArray bytes;
    // The bytes inflated, at most the cap (the cap plus one when the stream goes on past it).
    qint64 inflatedBytes = 0;
};

// Inflates `compressed` up to `cap` bytes. With `keep` false nothing is kept, and only what the
// stream inflates to is counted (a small buffer is reused).
Result inflate(QByteArrayView compressed, Wrapping wrapping, qint64 cap, bool keep = true);

} // namespace BoundedInflate
