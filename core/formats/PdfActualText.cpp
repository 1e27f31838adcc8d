#include "formats/PdfActualText.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QGlyphRun>
#include <QLineF>
#include <QMap>
#include <QMultiHash>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "formats/GlyphRunOrder.h"

#include <unicode/uchar.h>

namespace {

// How far apart, in the layout's units, two placements of a glyph may be and still be the same
// glyph: the layout gives a range's glyphs at positions that can differ from the whole line's by
// rounding.
const double samePlaceTolerance = 0.5;

quint32 glyphOf(const QRawFont &font, char32_t c)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&c, 1));
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

// Whether the glyphs, in drawing order, are the typeface's own glyphs of the text's characters,
// one each, in order.
bool glyphForCharacter(const QList<quint32> &glyphs, const QRawFont &font, const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    if (characters.size() != glyphs.size())
        return false;
    for (qsizetype k = 0; k < glyphs.size(); ++k) {
        if (glyphOf(font, characters[k]) != glyphs[k])
            return false;
    }
    return true;
}

// The characters that show ink in the text, in code point order.
QList<uint> inkCharacters(const QString &text)
{
    QList<uint> characters = text.toUcs4();
    characters.removeIf([](uint c) {
        const QChar::Category category = QChar::category(c);
        return QChar::isSpace(c) || category == QChar::Other_Format || category == QChar::Other_Control ||
               (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
    });
    std::sort(characters.begin(), characters.end());
    return characters;
}

// Whether the character maps tell the glyphs as other characters than the text's: a glyph that
// another text gave its characters first, or a bracket drawn with its mirror image's glyph. The
// order of the characters is not looked at; unknown glyphs tell nothing wrong.
bool toldOtherwise(const QList<quint32> &glyphs, const QRawFont &font, const QString &text,
                   const PdfActualText::GlyphText &glyphText)
{
    if (!glyphText)
        return false;
    QString told;
    for (const quint32 glyph : glyphs) {
        if (glyph == 0)
            continue;
        const std::optional<QString> glyphTold = glyphText(font, glyph);
        if (!glyphTold)
            return false;
        told += *glyphTold;
    }
    const QList<uint> toldInk = inkCharacters(told);
    const QList<uint> textInk = inkCharacters(text);
    return !std::equal(toldInk.cbegin(), toldInk.cend(), textInk.cbegin(), textInk.cend());
}

// The operators of a content stream with where each operation starts (its first operand) and
// where its operator ends.
class Operations : public QPDFObjectHandle::ParserCallbacks
{
public:
    struct Operation {
        std::string name;
        size_t start = 0;
        size_t end = 0;
    };

    std::vector<Operation> operations;

    void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override
    {
        if (!object.isOperator()) {
            if (!m_operandStart)
                m_operandStart = offset;
            return;
        }
        operations.push_back({object.getOperatorValue(), m_operandStart.value_or(offset), offset + length});
        m_operandStart.reset();
    }

    void handleEOF() override {}

private:
    std::optional<size_t> m_operandStart;
};

// A right-to-left word's text as readers must be given it so that they turn it into the order
// written: as it is when every character is a right-to-left letter, which readers turn around once
// as they lay it out and once more with its line; otherwise turned around, which they then do once.
QString inReaderOrder(const QString &word)
{
    QList<uint> characters = word.toUcs4();
    const bool allRightToLeft = std::all_of(characters.cbegin(), characters.cend(), [](uint c) {
        return QChar::direction(c) == QChar::DirR || QChar::direction(c) == QChar::DirAL;
    });
    if (allRightToLeft)
        return word;
    std::reverse(characters.begin(), characters.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size());
}

// The text of a right-to-left stretch with each character drawn mirrored in it (a bracket, a
// quotation mark, a relation) between the marks that keep it in its place when readers turn the
// line around, in the order written (inReaderOrder then turns it into line order). Readers take
// the characters of a line in the order they stand and turn right-to-left stretches around: one
// that finds a bracket beside digits or Latin letters takes it into their stretch, on the wrong
// side, and one that mirrors the brackets of a right-to-left stretch turns a bracket already given
// as written into its mirror image. On the line each such character stands as right-to-left mark,
// the character, left-to-right mark, right-to-left mark: a stretch of its own between
// right-to-left ones, which neither reader moves or mirrors.
QString withMirroredBound(const QString &text)
{
    const QChar rightToLeft(0x200F);
    const QChar leftToRight(0x200E);
    QString bound;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (u_isMirrored(UChar32(c)) && u_charMirror(UChar32(c)) != UChar32(c))
            bound += QString(rightToLeft) + leftToRight + character + rightToLeft;
        else
            bound += character;
    }
    return bound;
}

std::string actualTextOperand(const QString &text)
{
    std::string hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0').toStdString();
    return hex + ">";
}

// The content with each span of the runs marked; nothing when the content's text objects and
// text-showing operations do not match the runs.
std::optional<std::string> markedContent(const std::string &content,
                                         const std::vector<Operations::Operation> &operations,
                                         const std::vector<const PdfActualText::Run *> &runs)
{
    std::string marked;
    size_t copied = 0;
    const auto insert = [&](size_t at, const std::string &what) {
        marked.append(content, copied, at - copied);
        marked += what;
        copied = at;
    };
    size_t runIndex = 0;
    bool inText = false;
    int depth = 0;
    int textDepth = 0;
    // Where the operations that draw each glyph of the current text object start and end: its
    // positioning and its text showing.
    std::vector<std::pair<size_t, size_t>> glyphs;
    std::optional<size_t> positioning;
    for (const Operations::Operation &operation : operations) {
        const std::string &name = operation.name;
        if (name == "BDC" || name == "BMC") {
            ++depth;
        } else if (name == "EMC") {
            --depth;
        } else if (name == "BT") {
            if (inText)
                return std::nullopt;
            inText = true;
            textDepth = depth;
            glyphs.clear();
            positioning.reset();
        } else if (name == "ET") {
            if (!inText || runIndex >= runs.size() || qsizetype(glyphs.size()) != runs[runIndex]->glyphCount)
                return std::nullopt;
            for (const PdfActualText::Span &span : runs[runIndex]->spans) {
                if (span.first < 0 || span.count < 1 || span.first + span.count > qsizetype(glyphs.size()))
                    return std::nullopt;
                insert(glyphs[size_t(span.first)].first,
                       "/Span <</ActualText " + actualTextOperand(span.text) + ">> BDC\n");
                insert(glyphs[size_t(span.first + span.count - 1)].second, "\nEMC");
            }
            ++runIndex;
            inText = false;
        } else if (inText && depth == textDepth) {
            // Glyphs drawn again inside a marked sequence of their own (a bold made by drawing
            // twice) are not counted.
            if (name == "Td") {
                positioning = operation.start;
            } else if (name == "Tj") {
                glyphs.emplace_back(positioning ? *positioning : operation.start, operation.end);
                positioning.reset();
            } else if (name == "TJ" || name == "'" || name == "\"") {
                return std::nullopt;
            } else {
                positioning.reset();
            }
        }
    }
    if (inText || depth != 0 || runIndex != runs.size())
        return std::nullopt;
    marked.append(content, copied);
    return marked;
}

} // namespace

void PdfActualText::record(const QTextLayout &layout, const QList<QGlyphRun> &drawnRuns,
                           const QList<std::pair<qsizetype, qsizetype>> &clusters, int page,
                           const GlyphText &glyphText)
{
    // Where the glyphs of each cluster stand, as the layout gives the glyphs of a range of its text.
    struct Placed {
        qsizetype cluster;
        QRawFont font;
        QPointF position;
    };
    QMultiHash<quint32, Placed> placed;
    // The clusters the layout draws narrower than their glyphs' advances by at least half of one:
    // a glyph in them, a mark that the typeface gives an advance of its own (IPAGothic's acute
    // accent), is drawn without it.
    QSet<qsizetype> narrowerThanGlyphs;
    for (qsizetype c = 0; c < clusters.size(); ++c) {
        double glyphAdvances = 0;
        double narrowest = 0;
        for (const QGlyphRun &run :
             GlyphRunOrder::fromLeft(layout, int(clusters[c].first), int(clusters[c].second))) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                placed.insert(glyphs[i], {c, run.rawFont(), positions[i]});
                const double advance = advances.value(i).x();
                glyphAdvances += advance;
                if (advance > 0)
                    narrowest = narrowest > 0 ? std::min(narrowest, advance) : advance;
            }
        }
        // Only a cluster that holds a combining mark: a ligature (Arabic's lam-alef) is narrower
        // than its characters' share of it too, and its one glyph already carries its text.
        const QString clusterText = layout.text().mid(clusters[c].first, clusters[c].second);
        const bool holdsMark = std::any_of(clusterText.cbegin(), clusterText.cend(), [](QChar character) {
            return character.category() == QChar::Mark_NonSpacing || character.category() == QChar::Mark_Enclosing;
        });
        const QTextLine line = layout.lineForTextPosition(int(clusters[c].first));
        if (!holdsMark || !line.isValid() || narrowest <= 0)
            continue;
        int position = int(clusters[c].first);
        const double leading = line.cursorToX(&position, QTextLine::Leading);
        position = int(clusters[c].first);
        const double trailing = line.cursorToX(&position, QTextLine::Trailing);
        if (glyphAdvances - std::abs(trailing - leading) >= narrowest / 2)
            narrowerThanGlyphs.insert(c);
    }

    const QString text = layout.text();
    // The words of the text, counted in the order written: each white space between clusters
    // starts the next.
    QList<qsizetype> wordOf(clusters.size(), 0);
    for (qsizetype c = 1; c < clusters.size(); ++c) {
        const bool blank = text.mid(clusters[c - 1].first, clusters[c - 1].second).trimmed().isEmpty();
        wordOf[c] = wordOf[c - 1] + (blank ? 1 : 0);
    }
    QSet<qsizetype> given; // the clusters whose text a stretch already stands for
    for (const QGlyphRun &run : drawnRuns) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        Run recorded{page, glyphs.size(), {}};
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);

        // The first and last glyph of each cluster in this run.
        QMap<qsizetype, std::pair<qsizetype, qsizetype>> extents;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const auto [begin, end] = placed.equal_range(glyphs[i]);
            for (auto it = begin; it != end; ++it) {
                if (!(it->font == run.rawFont()) ||
                    QLineF(it->position, positions[i]).length() >= samePlaceTolerance)
                    continue;
                const auto extent = extents.find(it->cluster);
                if (extent == extents.end())
                    extents.insert(it->cluster, {i, i});
                else
                    *extent = {std::min(extent->first, i), std::max(extent->second, i)};
            }
        }

        // Clusters whose glyphs interleave or share a glyph make one stretch.
        struct Stretch {
            qsizetype first;
            qsizetype last;
            QList<qsizetype> clusters;
        };
        QList<Stretch> stretches;
        QList<std::pair<std::pair<qsizetype, qsizetype>, qsizetype>> byFirstGlyph;
        for (auto extent = extents.cbegin(); extent != extents.cend(); ++extent)
            byFirstGlyph.append({*extent, extent.key()});
        std::sort(byFirstGlyph.begin(), byFirstGlyph.end());
        for (const auto &[extent, cluster] : byFirstGlyph) {
            if (!stretches.isEmpty() && extent.first <= stretches.last().last) {
                stretches.last().last = std::max(stretches.last().last, extent.second);
                stretches.last().clusters.append(cluster);
            } else {
                stretches.append({extent.first, extent.second, {cluster}});
            }
        }

        // A mark drawn with no advance of its own (a vowel sign above or below, an anusvara, a
        // Hebrew point) stands outside the box that readers give the letter it is drawn on, so
        // they read it as a word of its own: its stretch carries its text too. So does a mark
        // that the typeface gives an advance but the layout draws without one, whose box readers
        // take from the typeface and lay over the next letter.
        const auto hasMarkWithoutAdvance = [&](const Stretch &stretch) {
            for (qsizetype k = stretch.first; k <= stretch.last; ++k) {
                if (glyphs[k] != 0 && advances.value(k).x() == 0)
                    return true;
            }
            return std::any_of(stretch.clusters.cbegin(), stretch.clusters.cend(),
                               [&](qsizetype cluster) { return narrowerThanGlyphs.contains(cluster); });
        };
        struct Piece {
            qsizetype first;
            qsizetype count;
            // The clusters whose text the piece gives, in the order written.
            QList<qsizetype> clusters;
            QString text;
            bool needsSpan;
            bool marked;
        };
        QList<Piece> pieces;
        for (Stretch &stretch : stretches) {
            std::sort(stretch.clusters.begin(), stretch.clusters.end());
            QString stretchText;
            QList<qsizetype> giving;
            bool repeated = false;
            for (const qsizetype cluster : std::as_const(stretch.clusters)) {
                if (given.contains(cluster)) {
                    repeated = true;
                    continue;
                }
                given.insert(cluster);
                giving.append(cluster);
                stretchText += text.mid(clusters[cluster].first, clusters[cluster].second);
            }
            const qsizetype count = stretch.last - stretch.first + 1;
            QString wholeText;
            for (const qsizetype cluster : std::as_const(stretch.clusters))
                wholeText += text.mid(clusters[cluster].first, clusters[cluster].second);
            const bool mistold = toldOtherwise(glyphs.mid(stretch.first, count), run.rawFont(), wholeText, glyphText);
            // A right-to-left stretch's character maps tell its text, which readers turn around
            // as they should, unless they tell other characters.
            const bool needsSpan =
                !run.isRightToLeft() &&
                (repeated || mistold ||
                 !glyphForCharacter(glyphs.mid(stretch.first, count), run.rawFont(), stretchText));
            pieces.append({stretch.first, count, giving, stretchText, needsSpan,
                           hasMarkWithoutAdvance(stretch) || (run.isRightToLeft() && mistold)});
        }

        // A word with such a mark becomes one span, as readers cut a word at the edges of spans:
        // one span for each stretch of its glyphs that stand together on the line. Readers lay a
        // span's text out over the box from its first glyph to its last, so a span whose glyphs
        // stood apart (two brackets around digits or words drawn in another run) would put its
        // text where the enclosed text is. A right-to-left part's text is given in the order in
        // which readers turn it around (inReaderOrder).
        struct Part {
            qsizetype first = -1;
            qsizetype last = -1;
            QList<qsizetype> clusters;
            bool marked = false;
        };
        // Whether a glyph of another run stands on the line between glyphs `a` and `b` of this one.
        const auto apartOnLine = [&](qsizetype a, qsizetype b) {
            const double left = std::min(positions.value(a).x(), positions.value(b).x());
            const double right = std::max(positions.value(a).x(), positions.value(b).x());
            return std::any_of(drawnRuns.cbegin(), drawnRuns.cend(), [&](const QGlyphRun &other) {
                if (&other == &run)
                    return false;
                const QList<QPointF> otherPositions = other.positions();
                return std::any_of(otherPositions.cbegin(), otherPositions.cend(), [&](const QPointF &at) {
                    return at.x() > left + samePlaceTolerance && at.x() < right - samePlaceTolerance;
                });
            });
        };
        QList<const Piece *> wordPieces;
        for (const Piece &piece : std::as_const(pieces)) {
            if (!piece.text.trimmed().isEmpty() && !piece.clusters.isEmpty())
                wordPieces.append(&piece);
        }
        std::stable_sort(wordPieces.begin(), wordPieces.end(),
                         [&](const Piece *a, const Piece *b) { return a->first < b->first; });
        std::map<qsizetype, QList<Part>> words;
        for (const Piece *piece : std::as_const(wordPieces)) {
            QList<Part> &parts = words[wordOf[piece->clusters.first()]];
            if (parts.isEmpty() || piece->first != parts.last().last + 1 ||
                apartOnLine(parts.last().last, piece->first))
                parts.append({piece->first, piece->first + piece->count - 1, {}, false});
            Part &part = parts.last();
            part.last = std::max(part.last, piece->first + piece->count - 1);
            part.clusters += piece->clusters;
            part.marked = part.marked || piece->marked;
        }
        QSet<qsizetype> inMarkedWord;
        for (auto &[index, parts] : words) {
            if (std::none_of(parts.cbegin(), parts.cend(), [](const Part &part) { return part.marked; }))
                continue;
            for (Part &part : parts) {
                std::sort(part.clusters.begin(), part.clusters.end());
                QString partText;
                for (const qsizetype cluster : std::as_const(part.clusters)) {
                    partText += text.mid(clusters[cluster].first, clusters[cluster].second);
                    inMarkedWord.insert(cluster);
                }
                if (run.isRightToLeft())
                    partText = withMirroredBound(partText);
                recorded.spans.append({part.first, part.last - part.first + 1,
                                       run.isRightToLeft() ? inReaderOrder(partText) : partText});
            }
        }
        for (const Piece &piece : std::as_const(pieces)) {
            if (piece.needsSpan && (piece.clusters.isEmpty() || !inMarkedWord.contains(piece.clusters.first())))
                recorded.spans.append({piece.first, piece.count, piece.text});
        }
        std::sort(recorded.spans.begin(), recorded.spans.end(),
                  [](const Span &a, const Span &b) { return a.first < b.first; });
        // Spans do not nest: one that would overlap the span before it is left out.
        for (qsizetype i = 1; i < recorded.spans.size();) {
            const Span &before = recorded.spans[i - 1];
            if (recorded.spans[i].first < before.first + before.count)
                recorded.spans.removeAt(i);
            else
                ++i;
        }
        m_runs.push_back(recorded);
    }
}

bool PdfActualText::hasSpans() const
{
    return std::any_of(m_runs.cbegin(), m_runs.cend(), [](const Run &run) { return !run.spans.isEmpty(); });
}

bool PdfActualText::mark(QPDF &document) const
{
    if (!hasSpans())
        return false;
    bool changed = false;
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
    for (size_t page = 0; page < pages.size(); ++page) {
        std::vector<const Run *> runs;
        bool spans = false;
        for (const Run &run : m_runs) {
            if (run.page == int(page)) {
                runs.push_back(&run);
                spans = spans || !run.spans.isEmpty();
            }
        }
        if (!spans)
            continue;
        QPDFObjectHandle contents = pages[page].getObjectHandle().getKey("/Contents");
        if (!contents.isStream())
            continue;
        const std::shared_ptr<Buffer> data = contents.getStreamData(qpdf_dl_generalized);
        const std::string content(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
        Operations operations;
        QPDFObjectHandle::parseContentStream(QPDFObjectHandle::newStream(&document, content), &operations);
        if (const std::optional<std::string> marked = markedContent(content, operations.operations, runs)) {
            contents.replaceStreamData(*marked, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            changed = true;
        }
    }
    return changed;
}
