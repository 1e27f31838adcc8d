#pragma once

// The glyph runs of a laid-out text in an order that is the same in every process.
//
// QTextLayout::glyphRuns() merges the runs of each typeface (and direction) into one and gives
// them in the order of a hash table keyed by the typeface's address: an order that changes from
// process to process with the hash seed and the heap. Whatever is drawn, numbered or recorded in
// the order of the runs would change with it.

#include <QGlyphRun>
#include <QList>
#include <QTextLayout>

namespace GlyphRunOrder {

// The merged runs of the layout's characters from `from` on, `length` of them (all of them where
// negative), as QTextLayout::glyphRuns() gives them, ordered from left to right by the leftmost
// glyph of each; runs that start at the same place are ordered by their typeface, direction and
// glyphs.
QList<QGlyphRun> fromLeft(const QTextLayout &layout, int from = -1, int length = -1);

} // namespace GlyphRunOrder
