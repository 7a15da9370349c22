#pragma once
// Private to the media layer.

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <vector>

namespace oryn::media_detail {

/// Halves 8-bit picture planes in both directions with the general scaler's
/// bicubic filter (B = 0, C = 0.6, eight taps centred between each pair of source
/// samples, the edge sample repeated), in the same fixed point: a horizontal pass
/// to 15-bit lines with 14-bit weights, then a vertical pass with 12-bit weights
/// rounded to nearest. Each plane of a 4:2:0 picture is halved on its own, which
/// is what the general scaler does for the same format in and out.
///
/// For 4K sources exported at 1080p: less than half the CPU time of the general
/// scaler's threaded bands for the same pixels (within one code value of them).
///
/// An AVX2 build is picked where the processor has it, else plain x86-64; both
/// give the same pixels. Keeps the weights of the last sizes: one object per thread.
class HalfSizeYuvScaler {
public:
    /// Whether a plane of `width` × `height` can be halved: even sizes of at least
    /// 16 samples.
    static bool fits(int width, int height);

    /// Writes `width`/2 × `height`/2 samples at `target` (lines `targetStride`
    /// bytes apart; exactly that many bytes of each line) from `width` × `height`
    /// samples at `source`. False when the sizes do not fit.
    bool halve(const uint8_t* source, int sourceStride, int width, int height, uint8_t* target, int targetStride);

    /// The same with the plain x86-64 build whatever the processor: for tests that
    /// hold the two builds to the same pixels.
    bool halvePortable(const uint8_t* source, int sourceStride, int width, int height, uint8_t* target,
                       int targetStride);

    /// Weights and first source sample of each output sample along one direction.
    struct Taps {
        int sourceLength = 0;
        std::vector<int> first;
        std::vector<std::array<int16_t, 8>> weights;
        /// Outputs [plainFrom, plainTo) read samples 2·i − 3 … 2·i + 4 with the
        /// middle weights.
        int plainFrom = 0;
        int plainTo = 0;
    };

private:
    bool run(bool vector, const uint8_t* source, int sourceStride, int width, int height, uint8_t* target,
             int targetStride);

    Taps m_across; // 14-bit weights
    Taps m_down; // 12-bit weights
    std::vector<int16_t> m_lines; // eight horizontally halved lines, reused
};

} // namespace oryn::media_detail
