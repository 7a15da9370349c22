#pragma once

#include <QtGlobal>

#include <vector>

struct AVFrame;

namespace oryn {

/// One decoded picture as the code values its file stores: luma and the two
/// colour-difference planes at the decoder's bit depth and chroma siting, before
/// any conversion to RGB. Measurements of signal legality read these, because a
/// conversion to RGB clips what lies outside the legal range (super-whites,
/// sub-blacks) and moves legal black off code 16.
///
/// Planar Y'CbCr of 8 to 16 bits is kept exactly as decoded; any other layout
/// (RGB, packed, semi-planar) is converted once to 8-bit 4:4:4 video range, and
/// `converted` says so.
struct YCbCrFrame {
    enum class Matrix { bt601, bt709, bt2020 };
    enum class Transfer { standard, pq, hlg };

    int width = 0;
    int height = 0;
    int bitDepth = 8;
    /// log2 of the chroma subsampling: 1, 1 for 4:2:0; 1, 0 for 4:2:2; 0, 0 for 4:4:4.
    int chromaShiftX = 0;
    int chromaShiftY = 0;
    bool fullRange = false;
    bool converted = false;
    Matrix matrix = Matrix::bt709;
    Transfer transfer = Transfer::standard;
    std::vector<quint16> luma;
    std::vector<quint16> cb;
    std::vector<quint16> cr;

    int chromaWidth() const { return (width + (1 << chromaShiftX) - 1) >> chromaShiftX; }
    int chromaHeight() const { return (height + (1 << chromaShiftY) - 1) >> chromaShiftY; }
    bool isNull() const { return width <= 0 || height <= 0; }
    /// The chroma sample a luma pixel uses (its co-sited block, as signal meters read it).
    qsizetype chromaIndex(int x, int y) const
    {
        return qsizetype(y >> chromaShiftY) * chromaWidth() + (x >> chromaShiftX);
    }

    /// The planes of a decoded frame; null when it has no picture or cannot be converted.
    static YCbCrFrame fromDecoded(const AVFrame* frame);
    /// A decoded frame's matrix, transfer and range as `fromDecoded` reads them,
    /// without its planes (null, for a null frame).
    static YCbCrFrame tagsOf(const AVFrame* frame);
};

} // namespace oryn
