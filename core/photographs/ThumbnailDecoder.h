#pragma once

// Decodes stored photograph bytes into a picture small enough to draw, turned upright by its
// EXIF orientation once it is small. Before any image plugin sees the bytes, Velorine's own
// reading of their headers (PictureInspection) says which plugin reads them and what decoding
// will hold and do; the bytes then go to that one plugin alone. A photograph whose decoding would
// hold more memory than a budget, or take longer than a budget of work, or with more pixels than
// any camera writes, is refused with the reason, and so is a file past a bound of what its
// plugin parses before it decodes (a PNG's compressed text, a compressed drawing, an SVG's
// elements).
//
// A JPEG, progressive ones too, is decoded at a reduced scale and a PNG of 8-bit colour row by
// row into the wanted size; a picture of any other kind is decoded at full size and reduced here
// a row at a time, never copied whole. A drawing (SVG, compressed or not) is drawn at the wanted
// size, once what drawing it covers is known to be within its bound (SvgDrawing).

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace ThumbnailDecoder {

// How a picture is fitted to the target size; the aspect ratio is always kept.
enum class Fit {
    // The whole picture lies inside the target size.
    fit,
    // The picture covers the target size; what overflows is the drawer's to cut off.
    fill,
};

// The memory one decode may hold: a 100-megapixel photograph of any kind a camera or an editor
// writes in 8-bit colour (a progressive JPEG's coefficients of 610 MB at full colour resolution,
// a TIFF's picture of 410 MB), and one of 61 megapixels in 16-bit colour (490 MB). The decoder
// process's address space of 1 GiB holds it beside the file and the libraries.
constexpr qint64 defaultBudgetBytes = 768LL * 1024 * 1024;

// The work one decode may do, in bytes of samples: every sample the decoder makes at its stored
// bit depth (a JPEG's coefficient blocks weighted as reading them costs), and the picture decoded
// at full size once more as it is reduced here. About two seconds of a core: a 100-megapixel
// JPEG, a 70-megapixel TIFF of 8-bit colour, 16-bit colour up to about 35 megapixels.
constexpr qint64 defaultWorkBudget = 512LL * 1024 * 1024;

// A photograph's file that holds at least a byte for every `workPerFileByte` of its work may do
// twice the work budget: every photograph a camera or an editor writes within the memory budget,
// 16-bit colour up to 61 megapixels among them (a TIFF or a PNG as raw converters export them,
// about 850 million; with alpha, 920 million), and 8-bit colour up to 130 megapixels. The bound is
// what honest coding reaches: Deflate makes at most 1,032 bytes of one, and a colour picture past
// the budget works at most about 2.4 times the samples it makes, so a frame of nothing but black
// (a night sky, a studio black, a lens cap) comes to about 2,400 units a byte in a PNG or a TIFF,
// and LZW and JPEG to far fewer. A file of a few bytes that claims a large picture (a GIF's canvas
// around one pixel, a TIFF whose strips all point at one, a header with no pixels after it) comes
// to tens of thousands of units a byte or more, and is refused before its plugin runs once it
// passes the budget. An icon family (ICO, CUR, ICNS) holds pictures of 1024 × 1024 at most and
// never takes the allowance.
//
// A unit costs from 4 ns on an idle core to 7.5 ns on a busy one (45-megapixel TIFFs of 16-bit
// colour, 600 million units, took 2.7 to 4.7 seconds of a core on a machine at load 16): twice
// the budget, 1,074 million units, stays within the decoder process's limit of 10 seconds of CPU
// time, which contains what the estimate misjudges.
constexpr qint64 workPerFileByte = 4096;

// The picture of `bytes` scaled down (never up) to `targetPixels` under `fit`, upright. A null
// image when the bytes are empty, are not a picture of a format known here, are damaged, pass a
// bound of what their plugin parses, would hold more than `budgetBytes` or do more than
// `workBudget` (twice that for a photograph's file of a byte for every `workPerFileByte` of the
// work) while decoded, or have more than 2^28 pixels; `problem` (when given) then says why in a
// sentence for the user, and is cleared otherwise.
QImage decode(const QByteArray &bytes, const QSize &targetPixels, Fit fit = Fit::fit,
              QString *problem = nullptr, qint64 budgetBytes = defaultBudgetBytes,
              qint64 workBudget = defaultWorkBudget);

// The size in pixels that decode() gives for a picture of `upright` size (already turned by its
// orientation): scaled down to the target under `fit`, never up, at least 1 × 1.
QSize scaledSize(const QSize &upright, const QSize &targetPixels, Fit fit);

} // namespace ThumbnailDecoder
