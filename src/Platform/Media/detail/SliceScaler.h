#pragma once
// Private to the media layer: FFmpeg types never appear in public headers.

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstddef>
#include <cstdint>

struct SwsContext;

namespace oryn::media_detail {

/// Converts pictures between pixel formats and sizes, spreading large pictures over
/// several threads in horizontal bands. Every band does the same arithmetic one
/// thread would, so the result does not depend on the number of threads.
///
/// The converter reads and writes whole SIMD blocks, so a line may be touched a few
/// dozen bytes past its last pixel. Buffers that are not marked padded (a QImage
/// whose lines are exactly 4 × width bytes, for one) are therefore never handed to
/// it: the picture goes through an aligned, padded copy instead. Use `allocatePadded`
/// for a destination that needs no copy.
///
/// Reuses its converter while the geometry, formats and colour details stay the
/// same. Not thread-safe: one scaler per user thread.
class SliceScaler {
public:
    struct Setup {
        int sourceWidth = 0;
        int sourceHeight = 0;
        AVPixelFormat sourceFormat = AV_PIX_FMT_NONE;
        int targetWidth = 0;
        int targetHeight = 0;
        AVPixelFormat targetFormat = AV_PIX_FMT_NONE;
        int flags = 0;
        int sourceColorspace = 0; ///< SWS_CS_*
        bool sourceFullRange = false;
        int targetColorspace = 0;
        bool targetFullRange = false;
        /// The planes come from `allocatePadded` or an FFmpeg frame buffer: lines
        /// aligned to 64 bytes, with slack after each line and after the picture.
        bool sourcePadded = false;
        bool targetPadded = false;
        /// Spreads a large source over threads also when the target is small (a
        /// measurement's picture of a 1080p frame), for a caller whose thread waits
        /// on the conversion while the cores could share it. Same result.
        bool spreadsLargeSources = false;
        bool operator==(const Setup&) const = default;
    };

    SliceScaler() = default;
    ~SliceScaler();
    SliceScaler(const SliceScaler&) = delete;
    SliceScaler& operator=(const SliceScaler&) = delete;

    /// Converts one picture. False when the conversion is not possible.
    bool scale(const Setup& setup, const uint8_t* const source[4], const int sourceStrides[4], uint8_t* const target[4],
               const int targetStrides[4]);

    /// Line length for `allocatePadded`: `bytesPerLine` rounded up to 64, plus 64.
    static int paddedStride(int bytesPerLine);
    /// A buffer of `height` lines of `stride` bytes (from `paddedStride`) with slack
    /// after the last line; free it with av_free. Null when out of memory. The
    /// first `filledBytesPerLine` bytes of each line are left for the caller, who
    /// writes every one of them (a conversion's destination); all else is zeroed.
    static uint8_t* allocatePadded(int stride, int height, int filledBytesPerLine = 0);
    /// The bytes a padded buffer of lines `stride` apart holds after its last line.
    static std::size_t paddedSlack(int stride);
    /// Zeroes what a conversion into a padded buffer of `height` lines leaves
    /// unwritten: each line after its first `filledBytesPerLine` bytes, and the slack.
    static void clearPadding(uint8_t* buffer, int stride, int height, int filledBytesPerLine);

private:
    bool prepare(const Setup& setup);

    // An aligned, padded picture reused from call to call.
    struct Scratch {
        AVPixelFormat format = AV_PIX_FMT_NONE;
        int width = 0;
        int height = 0;
        uint8_t* planes[4] = {};
        int strides[4] = {};
        ~Scratch();
        bool ensure(AVPixelFormat format, int width, int height);
        void release();
    };

    bool run(const Setup& setup, const uint8_t* const source[4], const int sourceStrides[4], uint8_t* const target[4],
             const int targetStrides[4]);

    Scratch m_sourceCopy;
    Scratch m_targetCopy;
    SwsContext* m_context = nullptr;
    Setup m_setup;
    bool m_threaded = false;
};

} // namespace oryn::media_detail
