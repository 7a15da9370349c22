/*
 * Runs a table of seconds, rates and roundings through frames::fromSeconds and compares each
 * result with the expected frame count, or with no value where the input has no usable answer.
 */
#include "Core/Engine/FrameMath.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using frames::FrameRounding;

struct SecondsCase {
    double seconds;
    double rate;
    FrameRounding rounding;
    std::optional<qint64> frames;
};

TEST(FrameMath, SecondsBecomeFramesOrNothing)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Rounding down goes towards minus infinity, not towards zero: -0.1 s at 25 fps is -2.5 frames
    // and gives -3. The last row, 4.0e18, is still below the 64-bit limit of about 9.22e18, so
    // large values are not refused as such.
    const SecondsCase cases[] = {
        {0.1, 25.0, FrameRounding::nearest, 3}, // 2.5 frames: halves away from zero
        {-0.1, 25.0, FrameRounding::nearest, -3},
        {0.1, 25.0, FrameRounding::down, 2},
        {0.1, 25.0, FrameRounding::up, 3},
        {-0.1, 25.0, FrameRounding::down, -3},
        {1.0 / 30.0, 30.0, FrameRounding::up, 1}, // no spurious extra frame from the division
        {10.0, 29.97, FrameRounding::nearest, 300},
        {nan, 25.0, FrameRounding::nearest, std::nullopt},
        {inf, 25.0, FrameRounding::nearest, std::nullopt},
        {1.0, 0.0, FrameRounding::nearest, std::nullopt},
        {1.0, -25.0, FrameRounding::nearest, std::nullopt},
        {1.0, nan, FrameRounding::nearest, std::nullopt},
        {1e300, 1e10, FrameRounding::nearest, std::nullopt}, // product overflows to infinity
        {9.3e18, 1.0, FrameRounding::nearest, std::nullopt}, // beyond the 64-bit range
        {-9.3e18, 1.0, FrameRounding::nearest, std::nullopt},
        {4.0e18, 1.0, FrameRounding::nearest, qint64{4'000'000'000'000'000'000}},
    };
    for (const SecondsCase& c : cases) {
        // Both sides are optionals, so a refused input is not mistaken for frame 0.
        EXPECT_EQ(frames::fromSeconds(c.seconds, c.rate, c.rounding), c.frames)
            << c.seconds << " s at " << c.rate << " fps";
    }
}

} // namespace
} // namespace oryn
