#pragma once

// Standard Base64 ("A–Z a–z 0–9 + /", "=" padding) decoded straight from the raw text of a JSON
// string, which may arrive in pieces of any size: four letters to three bytes in one table
// look-up each, written into the output as they are read, so that a photograph's text is never
// copied or held whole on its way in.
//
// Accepted: letters only, a length that is a multiple of four, and at most two "=" at the very
// end. No whitespace, no URL alphabet. The bits a padded ending leaves over are ignored. Every
// JSON escape is read as the character it stands for ("\/" is the "/" of the alphabet; "\u0041"
// is "A"); an escape of anything but a letter or "=" makes the text invalid Base64.
//
// The string is checked as JSON too, to its closing quote: a control character, a malformed
// escape or a \u escape of a UTF-16 surrogate outside a high-low pair is a JSON problem, which
// takes precedence over any Base64 fault. After a JSON problem the text is only searched for its
// end, as JSON's rule has it (a backslash always takes the byte after it).

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>

class Base64Decoder
{
public:
    enum class Outcome {
        valid,
        // Not standard Base64.
        invalid,
        // The bytes would be more than the limit.
        tooLarge,
        // A control character or a malformed escape, or the text ended before its closing quote.
        invalidJson,
        // A \u escape of a UTF-16 surrogate that is not one of a high-low pair.
        unpairedSurrogate,
    };

    // With `keepBytes` false the text is only checked and no bytes are kept.
    Base64Decoder(bool keepBytes, qint64 limit);

    // Makes room for the bytes of a text of `length` bytes at once, when they are kept.
    void expectTextLength(qint64 length);

    // Takes the next piece of the string's raw text; the first piece begins after the opening
    // quote. Returns how many bytes it took: all of them, unless the closing quote was among them,
    // which is then the last byte taken. Takes nothing once finished.
    std::size_t feed(const char *data, std::size_t size);
    // True once the closing quote was taken.
    bool finished() const { return m_finished; }

    // The verdict on the string: invalidJson when it has not finished.
    Outcome outcome() const;
    // Where the first JSON problem was met, in bytes from the first byte after the opening quote;
    // -1 when there is none.
    qint64 problemOffset() const { return m_problemOffset; }
    // The decoded bytes, when kept and valid; empty otherwise.
    QByteArray takeBytes();

    // A whole string at once: `raw` begins after the opening quote and reaches at least to the
    // closing quote. `out` receives the bytes when they are kept and valid.
    Outcome decodeJsonString(QByteArrayView raw, QByteArray &out);

    // The value of the hexadecimal digits among the first `count` at `p` (the four of a JSON \u
    // escape); -1 when one of them is not a digit. It stops at the first byte that is not, so it
    // never reads past a closing quote; fewer than four digits give the value so far, so that a
    // cut-short escape is told from a bad one.
    static int hexValue(const char *p, std::size_t count);

private:
    // What one escape sequence at the front of the text stands for.
    struct Escape {
        enum class Kind { incomplete, character, problem };
        Kind kind = Kind::incomplete;
        // The bytes the sequence takes.
        std::size_t length = 0;
        // The character, when it is ASCII; -1 for any other.
        int character = -1;
        Outcome problem = Outcome::valid;
    };
    static Escape readEscape(const char *p, std::size_t available);

    // Take letters from `p` on, up to `stop` at most, and return where they stopped: at the first
    // byte that is neither a letter nor part of "\/" (which may reach to `end`).
    const char *checkRun(const char *p, const char *stop, const char *end);
    const char *decodeRun(const char *p, const char *stop, const char *end);
    void take(char c);
    void takeEscape(const Escape &escape);
    void groupDone();
    void noteBase64Fault(Outcome fault);
    void noteJsonProblem(Outcome problem, qint64 offset);
    void finish();
    std::size_t skipToEnd(const char *data, std::size_t size);

    bool m_keepBytes;
    qint64 m_limit;
    // Characters beyond this many always give more bytes than the limit, however they end.
    qint64 m_maximumLength;
    QByteArray m_bytes;
    qsizetype m_written = 0;
    // Letters and padding read so far, and the padding among them.
    qint64 m_length = 0;
    int m_padding = 0;
    // The bits of the letters of an unfinished group of four.
    quint32 m_quad = 0;
    // Raw bytes taken so far.
    qint64 m_offset = 0;
    // The start of an escape sequence that the last piece cut short.
    char m_pending[12] = {};
    std::size_t m_pendingLength = 0;
    // After a JSON problem: whether the next byte is escaped by a backslash that ended a piece.
    bool m_skipNext = false;
    bool m_finished = false;
    Outcome m_base64Fault = Outcome::valid;
    Outcome m_jsonProblem = Outcome::valid;
    qint64 m_problemOffset = -1;
};
