/*
 * Checks the biquad filter in three ways: sample by sample against ffmpeg's own filters, with
 * settings and input that are out of range or not finite, and while it rings out into silence. In
 * each, a design is turned into coefficients for a sample rate, a filter is built from them and
 * prepared for a channel count, and a buffer is then filtered in place. The ffmpeg comparison runs
 * once per table entry, on the same noise.
 */
#include "Platform/Dsp/Biquad.h"

#include "Platform/Dsp/DspTestAudio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using Shape = BiquadDesign::Shape;
using Unit = BiquadDesign::WidthUnit;

// The fixed seed matters: input and reference come from separate ffmpeg runs and must start from
// the same noise.
const QString kNoise = QStringLiteral("anoisesrc=a=0.5:c=white:r=48000:d=1:seed=7");

// Pairs an ffmpeg filter string with the design that should give the same response.
struct FfmpegCase {
    const char* filter;
    BiquadDesign design;
};

// The filter names the case; printing the struct's bytes would read its padding.
void PrintTo(const FfmpegCase& c, std::ostream* os)
{
    *os << c.filter;
}

class DspBiquadFfmpeg : public ::testing::TestWithParam<FfmpegCase> { };

TEST_P(DspBiquadFfmpeg, MatchesFfmpegPerSample)
{
    const FfmpegCase c = GetParam();
    const std::vector<float> input = test::lavfiF32(kNoise);
    const std::vector<float> reference = test::lavfiF32(kNoise, QString::fromLatin1(c.filter));
    // lavfiF32 returns an empty vector when it cannot read its file, so these checks stop the test
    // before the comparison indexes past the end. The count also confirms one second of mono.
    ASSERT_EQ(input.size(), 48000u);
    ASSERT_EQ(reference.size(), input.size());

    Biquad filter(c.design.coefficients(48000));
    filter.prepare(1);
    std::vector<float> out = input;
    // Uneven blocks, as the audio callback hands them.
    for (size_t at = 0; at < out.size();) {
        // Sizes run 1, 2, 4, 8 and so on up to 512, then 27 at offset 1023, since 1023 % 997 is
        // 26. The added 1 keeps every block non-empty, so the loop ends. The result matches only
        // if the filter carries its state across blocks.
        const int n = int(std::min<size_t>(out.size() - at, 1 + (at % 997)));
        filter.process(out.data() + at, n);
        at += size_t(n);
    }
    double worst = 0;
    for (size_t i = 0; i < out.size(); ++i)
        worst = std::max(worst, double(std::fabs(out[i] - reference[i])));
    EXPECT_LT(worst, 1e-4) << c.filter;
}

// A design lists shape, frequency, gain in dB, width and the unit of that width. "highpass=f=100"
// gives no width, so its design spells out ffmpeg's default Q of 0.707.
INSTANTIATE_TEST_SUITE_P(
    DspBiquad, DspBiquadFfmpeg,
    ::testing::Values(FfmpegCase{"equalizer=f=1000:t=o:w=1:g=6", {Shape::peaking, 1000, 6, 1, Unit::octaves}},
                      FfmpegCase{"equalizer=f=60:t=o:w=0.2:g=-15", {Shape::peaking, 60, -15, 0.2, Unit::octaves}},
                      FfmpegCase{"equalizer=f=8000:t=o:w=1.5:g=-12", {Shape::peaking, 8000, -12, 1.5, Unit::octaves}},
                      FfmpegCase{"highpass=f=100", {Shape::highPass, 100, 0, 0.707, Unit::q}},
                      FfmpegCase{"highpass=f=30:t=q:w=0.5", {Shape::highPass, 30, 0, 0.5, Unit::q}},
                      FfmpegCase{"lowpass=f=3000:t=q:w=2", {Shape::lowPass, 3000, 0, 2, Unit::q}},
                      FfmpegCase{"lowshelf=f=120:t=q:w=0.5:g=8", {Shape::lowShelf, 120, 8, 0.5, Unit::q}},
                      FfmpegCase{"lowshelf=f=200:t=s:w=1:g=-6", {Shape::lowShelf, 200, -6, 1, Unit::slope}},
                      FfmpegCase{"highshelf=f=5000:t=q:w=0.7:g=-9", {Shape::highShelf, 5000, -9, 0.7, Unit::q}},
                      // ffmpeg's bass and treble scale the shelf's alpha by 1/sqrt(2):
                      // their Q is the cookbook's Q / sqrt(2).
                      FfmpegCase{"bass=f=100:t=q:w=0.5:g=6", {Shape::lowShelf, 100, 6, 0.5 * M_SQRT2, Unit::q}},
                      FfmpegCase{"treble=f=3000:t=q:w=0.5:g=-6", {Shape::highShelf, 3000, -6, 0.5 * M_SQRT2, Unit::q}},
                      FfmpegCase{"bandreject=f=50:t=q:w=10", {Shape::notch, 50, 0, 10, Unit::q}},
                      FfmpegCase{"bandreject=f=1000:t=o:w=0.5", {Shape::notch, 1000, 0, 0.5, Unit::octaves}}));

TEST(DspBiquad, HostileSettingsGiveAStableFilter)
{
    // Both designs must give identical coefficients, which shows that a setting beyond its range
    // acts as the limit itself. For example, 40000 Hz at a rate of 48000 becomes 0.45 * 48000 =
    // 21600 Hz, and a gain of 90 dB becomes 30 dB.
    struct Case {
        BiquadDesign design;
        BiquadDesign equivalent;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {{Shape::peaking, 40000, 6, 1, Unit::octaves}, {Shape::peaking, 0.45 * 48000, 6, 1, Unit::octaves}},
        {{Shape::peaking, 1000, 90, 1, Unit::octaves}, {Shape::peaking, 1000, 30, 1, Unit::octaves}},
        {{Shape::peaking, 1000, -90, 1, Unit::octaves}, {Shape::peaking, 1000, -30, 1, Unit::octaves}},
        {{Shape::highPass, -5, 0, 0.707, Unit::q}, {Shape::highPass, 10, 0, 0.707, Unit::q}},
        {{Shape::highPass, 100, 0, 0, Unit::q}, {Shape::highPass, 100, 0, 0.025, Unit::q}},
        {{Shape::lowShelf, 100, 6, 5, Unit::slope}, {Shape::lowShelf, 100, 6, 1, Unit::slope}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.design.coefficients(48000), c.equivalent.coefficients(48000));

    // NaN anywhere still yields finite coefficients and finite, bounded output.
    const BiquadDesign broken[] = {{Shape::peaking, nan, nan, nan, Unit::octaves},
                                   {Shape::notch, HUGE_VAL, 0, -HUGE_VAL, Unit::q},
                                   {Shape::highShelf, 1000, nan, nan, Unit::slope}};
    for (const BiquadDesign& d : broken) {
        // The sample rate is NaN too, so the design has no usable number to lean on there.
        Biquad filter(d.coefficients(nan));
        filter.prepare(2);
        std::vector<float> block(2048);
        // Index 17 is the second channel of frame 8. A NaN that got into the filter's memory would
        // spoil every later sample of that channel, which the loop below would catch.
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = i == 17 ? nan : float(std::sin(0.01 * double(i)));
        // The count is in frames: 2048 samples over two channels.
        filter.process(block.data(), 1024);
        for (float v : block)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 100.0f);
    }
}

TEST(DspBiquad, RingingIntoSilenceFlushesToZero)
{
    // A narrow, strong boost rings for a long time after the single impulse below.
    Biquad filter(BiquadDesign{Shape::peaking, 100, 12, 0.1, Unit::octaves}.coefficients(48000));
    filter.prepare(1);
    std::vector<float> block(48000, 0.0f);
    block[0] = 1.0f;
    filter.process(block.data(), int(block.size()));
    for (int i = 0; i < 20; ++i) {
        // Filtering is in place, so the block holds the last output and must be cleared to feed
        // silence again.
        std::fill(block.begin(), block.end(), 0.0f);
        filter.process(block.data(), int(block.size()));
    }
    // Must be exactly zero: a decaying tail left to itself shrinks through subnormal values, which
    // many processors handle slowly.
    EXPECT_EQ(block.back(), 0.0f);
    EXPECT_FALSE(std::fpclassify(block.back()) == FP_SUBNORMAL);
}

} // namespace
} // namespace oryn
