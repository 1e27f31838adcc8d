#pragma once

// The tags of the embedded font subsets of a PDF that QPdfWriter wrote ("QPAAAA+Loma").
//
// QPdfWriter makes each subset's tag from the number of an object it writes for the font, and it
// writes the fonts in the order of a hash table keyed by each font's file: an order that changes
// from process to process with the hash seed, and the tags with it. Here each subset takes a tag
// made from a digest of its name and its program instead, so that the same glyphs of the same
// typeface give the same tag.

class QPDF;

namespace PdfSubsetTags {

// Gives every font descriptor whose /FontName carries a subset tag (six capital letters and "+")
// the tag made from its untagged name and its embedded program, and the fonts it describes the
// same tag in their /BaseFont: the font itself, and the composite font of a descendant one, so
// that readers know each of them for a subset. True when a name changed.
bool tagFromContent(QPDF &document);

} // namespace PdfSubsetTags
