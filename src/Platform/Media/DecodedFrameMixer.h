#pragma once

#include "Platform/Media/VideoPicture.h"

#include <memory>

namespace oryn {

/// Mixes two decoded frames (see `VideoPicture::isDecodedFrame`) of one size in
/// their own code values, plane by plane: the picture between two source frames
/// of a slowed-down clip on its way to an encoder, with no trip through RGB.
///
/// Each sample is (a × (256 − w) + b × w + 128) >> 8, w being the weight of `b` in
/// 1/256 steps as `weightedSum` takes it, so a frame mixed with itself (a still
/// shot) comes out exactly as decoded, like the frames between that pass through
/// untouched, and a level never moves between the two kinds.
///
/// The mixes' planes come from a pool the mixer keeps: once the last copy of a
/// mix (an encoder may hold one for a while) goes, its memory serves the next.
/// Threads: one caller at a time; mixes may be released on any thread.
class DecodedFrameMixer {
public:
    DecodedFrameMixer();
    ~DecodedFrameMixer();
    DecodedFrameMixer(const DecodedFrameMixer&) = delete;
    DecodedFrameMixer& operator=(const DecodedFrameMixer&) = delete;

    /// `a` and `b` mixed with `weight` of `b` (clamped to 0…1): `a` itself at 0,
    /// `b` itself at 1. Null unless both are decoded frames of one size.
    VideoPicture mix(const VideoPicture& a, const VideoPicture& b, float weight);

private:
    struct Pool;
    std::unique_ptr<Pool> m_pool;
};

} // namespace oryn
