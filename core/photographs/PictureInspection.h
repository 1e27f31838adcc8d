#pragma once

// Reads a photograph's file with Velorine's own code before any image plugin sees it: which
// installed plugin reads it, and what that plugin will build and hold while it decodes, from the
// headers alone (PictureHeaders). What a plugin parses before it decodes anything is bounded
// here, so that asking it whether it can read the file or how large the picture is costs no more
// than Velorine allows: a PNG's compressed text, a compressed drawing (inflated here, within a
// bound, so that its plugin never inflates it), an SVG document's elements, references and style
// rules (SvgDocumentCheck), the pictures inside icons and drawings. A file past a bound is refused
// with the reason.
//
// Every format the image plugins of this system offer is known here: BMP, CUR, GIF, ICNS, ICO,
// JPEG, MNG, PBM, PGM, PPM, PNG, SVG, SVGZ, TGA, TIFF, WBMP, WebP, XBM and XPM. The bytes of any
// other format, or of a known one whose plugin is not installed, are not a picture Velorine reads:
// their cost cannot be told before a plugin runs.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "photographs/PictureFacts.h"

namespace PictureInspection {

// The most pixels a picture may have: beyond the largest photographs cameras write (200
// megapixels), and few enough that a small file claiming a larger picture does not keep the
// decoder busy for seconds (it is decoded as a grey picture when its data runs out).
constexpr qint64 maximumPixels = qint64(1) << 28;

// Whether `format`, an image reader's name of a format, is one whose cost is known here.
bool knows(const QByteArray &format);

// The image reader's name of the format of `bytes` ("png", "jpeg", "svgz", ...), judged from their
// first bytes as the plugins judge them; empty when they begin as no format known here does.
QByteArray identify(QByteArrayView bytes);

// The facts of the picture in `bytes`, or none with `problem` saying why: the bytes are empty,
// of no format known here or installed, damaged before their picture begins, or past a bound.
// A compressed drawing comes back inflated, as an SVG document.
std::optional<PictureFacts> inspect(QByteArrayView bytes, QString *problem);

} // namespace PictureInspection
