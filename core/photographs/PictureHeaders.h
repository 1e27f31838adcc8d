#pragma once

// The readers of each format's headers that PictureInspection chooses among. Each reads only the
// bytes given, with bounds checked at every step, walks no more than the file once, and gives the
// facts of the picture its plugin would make, or nothing with the reason in `problem`. They read
// what the plugin reads before it decodes (a PNG's text, an icon's inner picture) and refuse what
// would cost the plugin more than Velorine allows.
//
// PictureHeaders.cpp holds the single-picture formats, PictureContainerHeaders.cpp those that hold
// strips, frames or pictures of other formats.

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "photographs/PictureFacts.h"

namespace PictureHeaders {

// The most text and colour profile a PNG may hold besides its picture (inflated), and the most
// such chunks: its plugin reads them all, and keeps the text, before it decodes a row.
constexpr qint64 maximumPngMetadataBytes = 16 * 1024 * 1024;
constexpr qint64 maximumPngMetadataChunks = 1000;

// The most bytes of comments a PBM, PGM or PPM file may hold, in its header and, written as text,
// between its samples.
constexpr qint64 maximumPnmCommentBytes = 1024 * 1024;

// What reading one coefficient block of one JPEG scan costs, in bytes of decoded samples.
constexpr qint64 jpegBlockScanWeight = 32;

std::optional<PictureFacts> readJpeg(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readPng(QByteArrayView bytes, QString *problem);
// A PNG inside another file, its text and profiles counted against `metadataAllowance`, which all
// the PNG pictures of that file share (bytes, less what each inflates).
std::optional<PictureFacts> readPngWithin(QByteArrayView bytes, QString *problem, qint64 &metadataAllowance);
std::optional<PictureFacts> readGif(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readBmp(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readTga(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readWbmp(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readPnm(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readXbm(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readXpm(QByteArrayView bytes, QString *problem);

std::optional<PictureFacts> readTiff(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readWebp(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readIco(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readIcns(QByteArrayView bytes, QString *problem);
std::optional<PictureFacts> readMng(QByteArrayView bytes, QString *problem);

// Whether a picture of `width` × `height` pixels, each side within QSize's range, has more pixels
// than any photograph read here (PictureInspection::maximumPixels); `problem` then says so. Each
// reader asks before it counts what the picture costs.
bool hasTooManyPixels(qint64 width, qint64 height, QString *problem);

// Whether bytes of a WBMP picture or of a TGA picture could begin so (neither has a signature).
bool couldBeWbmp(QByteArrayView bytes);
bool couldBeTga(QByteArrayView bytes);

} // namespace PictureHeaders
