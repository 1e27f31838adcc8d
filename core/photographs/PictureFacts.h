#pragma once

// What a photograph's file says of the picture in it, read from its headers by Velorine's own
// code before any image plugin sees the bytes (PictureInspection): which plugin reads it, the
// picture it makes, and what decoding it costs besides that picture.

#include <QByteArray>
#include <QSize>
#include <optional>

struct PictureFacts {
    // The image reader's name of the format, the one plugin the bytes are given to ("png",
    // "jpeg", ...); "svg" for a drawing, compressed or not, which Qt's SVG renderer draws.
    QByteArray format;
    // The picture the plugin makes at full size (an animation's or a GIF's canvas); invalid for a
    // drawing, which is drawn at any size.
    QSize size;
    // The bytes a pixel of that picture takes at least, as the plugin allocates it (4 for 32-bit
    // colour, 8 for 16-bit colour, 1 for grey or a palette).
    int bytesPerPixel = 4;
    // How the samples are stored, for the user's sentence when decoding them would take too long.
    int samplesPerPixel = 3;
    int bitsPerSample = 8;
    // The decoding work besides writing the picture, in bytes of samples: every sample the
    // decoder makes at its stored bit depth; for a JPEG, the coefficients of every block of every
    // scan, weighted as what reading them costs.
    qint64 decodedBytes = 0;
    // Memory the plugin holds besides the picture: a copy of the file or of its metadata, a strip
    // or tile, a second canvas, pictures inside the file.
    qint64 heldBytes = 0;
    // A JPEG: the coefficient buffer of the whole picture (see JpegHeaders), none when the
    // headers up to the first scan cannot be read.
    std::optional<qint64> jpegCoefficientBytes;
    // The scans a JPEG's picture is stored in (one for a baseline file, about ten for a
    // progressive one).
    qint64 jpegScans = 0;
    // A PNG stored interlaced (its plugin cannot read such a file row by row).
    bool interlaced = false;
    // A drawing: the SVG document as its parser reads it (inflated when it was compressed).
    QByteArray drawing;
};
