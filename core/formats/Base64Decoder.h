#pragma once

// Standard Base64 ("A–Z a–z 0–9 + /", "=" padding) decoded straight from a JSON document's bytes:
// four letters to three bytes in one table look-up each, written into the output as they are
// read, so that a photograph's text is never copied on its way in.
//
// Accepted: letters only, a length that is a multiple of four, and at most two "=" at the very
// end. No whitespace, no URL alphabet. The bits a padded ending leaves over are ignored.

#include <QByteArray>
#include <QByteArrayView>

class Base64Decoder
{
public:
    enum class Outcome {
        valid,
        invalid,
        // The bytes would be more than the limit.
        tooLarge,
        // The JSON string holds an escape other than "\/": unescape it and decode that text instead.
        needsUnescaping,
        // The JSON string holds a control character.
        invalidJson,
    };

    // With `keepBytes` false the text is only checked and `out` is left empty.
    Base64Decoder(bool keepBytes, qint64 limit) : m_keepBytes(keepBytes), m_limit(limit) {}

    // Decodes text that is already unescaped, all of it.
    Outcome decode(QByteArrayView text, QByteArray &out) const;

    // Decodes the raw content of a JSON string: `raw` begins after the opening quote and reaches
    // at least to the closing quote. The only escape taken in place is "\/".
    Outcome decodeJsonString(QByteArrayView raw, QByteArray &out) const;

private:
    template<bool keep, bool json>
    Outcome run(const char *p, const char *end, QByteArray &out) const;

    bool m_keepBytes;
    qint64 m_limit;
};
