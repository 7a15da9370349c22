#pragma once
// Private to the media layer: FFmpeg types never appear in public headers.

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>

struct SwsContext;

namespace oryn::media_detail {

/// Converts pictures between pixel formats and sizes, spreading large pictures over
/// several threads in horizontal bands. Every band does the same arithmetic one
/// thread would, so the result does not depend on the number of threads.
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
        bool operator==(const Setup&) const = default;
    };

    SliceScaler() = default;
    ~SliceScaler();
    SliceScaler(const SliceScaler&) = delete;
    SliceScaler& operator=(const SliceScaler&) = delete;

    /// Converts one picture. False when the conversion is not possible.
    bool scale(const Setup& setup, const uint8_t* const source[4], const int sourceStrides[4], uint8_t* const target[4],
        const int targetStrides[4]);

private:
    bool prepare(const Setup& setup);

    SwsContext* m_context = nullptr;
    Setup m_setup;
    bool m_threaded = false;
};

} // namespace oryn::media_detail
