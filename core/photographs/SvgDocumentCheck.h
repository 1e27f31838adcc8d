#pragma once

// Reads an SVG document with an XML stream reader before Qt's SVG renderer parses it, to bound
// what parsing and drawing it costs. The renderer builds an object for every element, follows
// every reference (a `use` draws the element it names, which may use others, so a few elements
// can stand for millions), draws by recursion as deep as the elements and references nest,
// matches every style rule against every element, and decodes every picture an `image` element
// holds, or reads it from a file, as it reads and applies the style sheet a processing instruction
// names. The document is refused when it passes any of the bounds below, or holds a processing
// instruction (any but the XML declaration), with the reason; otherwise the pictures it holds are
// given to the caller to be checked in their turn.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace SvgDocumentCheck {

// The most bytes of a document, inflated when it was compressed.
constexpr qint64 maximumDocumentBytes = 16 * 1024 * 1024;
// The most elements the renderer builds.
constexpr qint64 maximumElements = 100'000;
// The most elements drawn, each counted for every time a reference draws it again, with the
// letters of their text.
constexpr qint64 maximumDrawnItems = 250'000;
// The deepest the elements and the references between them nest.
constexpr qint64 maximumDepth = 256;
// The most work of matching the style rules' selectors to the elements, counted in pairs of a
// selector and an element (about half a microsecond each), a step up from an element to its
// parent that a selector's combinator makes counting as a quarter of a pair, and 64 letters of an
// element's classes, split for every class selector, as one.
constexpr qint64 maximumStyleWork = 2'000'000;

struct Result {
    qint64 elements = 0;
    // The pictures `image` elements hold in `data:` addresses, decoded from Base64.
    QList<QByteArray> pictures;
};

// The counts of `document`, or nothing with `problem` saying which bound it passes. A document
// that is not well-formed XML is counted up to where it stops being so, as far as the renderer
// reads it too.
std::optional<Result> check(QByteArrayView document, QString *problem);

} // namespace SvgDocumentCheck
