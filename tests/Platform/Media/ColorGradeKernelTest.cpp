#include "Platform/Media/ColorGradeKernel.h"

#include "Platform/Foundation/DirectWork.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>
#include <QRandomGenerator>
#include <QThreadPool>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace oryn {
namespace {

QImage noiseImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, rng.generate() | 0xff000000u);
    return image;
}

TEST(ColorGradeKernel, IdentityLeavesEveryBitAndTheBufferAlone)
{
    QImage image = noiseImage(64, 48);
    const QImage before = image;
    const uchar* bits = image.constBits();
    ColorGradeKernel::apply(image, GradeSettings{});
    EXPECT_EQ(image.constBits(), bits); // not even detached
    EXPECT_EQ(image, before);
    EXPECT_EQ(ColorGradeKernel::gradePixel({0.1f, 2.0f, -1.0f}, GradeSettings{}),
              (std::array<float, 3>{0.1f, 2.0f, -1.0f}));
}

TEST(ColorGradeKernel, TransferFunctionsRoundTrip)
{
    for (int i = 0; i <= 255; ++i) {
        const float v = float(i) / 255.0f;
        EXPECT_NEAR(ColorGradeKernel::linearToSrgb(ColorGradeKernel::srgbToLinear(v)), v, 1e-5f);
    }
}

TEST(ColorGradeKernel, ExposureWorksInLinearLight)
{
    GradeSettings s;
    s.exposureEnabled = true;
    s.exposureEV = 1.0;
    const auto out = ColorGradeKernel::gradePixel({0.5f, 0.5f, 0.5f}, s);
    const float expected = ColorGradeKernel::linearToSrgb(2.0f * ColorGradeKernel::srgbToLinear(0.5f));
    EXPECT_NEAR(out[0], expected, 1e-6f);
    EXPECT_GT(out[0], 0.68f); // not the 1.0 a gamma-space doubling would give
    EXPECT_LT(out[0], 0.69f);
}

TEST(ColorGradeKernel, WhiteBalanceScalesEachChannelInLinearLight)
{
    GradeSettings s;
    s.whiteBalanceEnabled = true;
    s.redGain = 2.0;
    s.greenGain = 1.0;
    s.blueGain = 0.5;
    const auto out = ColorGradeKernel::gradePixel({0.5f, 0.5f, 0.5f}, s);
    const float lin = ColorGradeKernel::srgbToLinear(0.5f);
    EXPECT_NEAR(out[0], ColorGradeKernel::linearToSrgb(2.0f * lin), 1e-6f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_NEAR(out[2], ColorGradeKernel::linearToSrgb(0.5f * lin), 1e-6f);
    EXPECT_FALSE(s.isIdentity());
}

TEST(ColorGradeKernel, SaturationKeepsRec709Luma)
{
    GradeSettings s;
    s.colorControlsEnabled = true;
    s.saturation = 0.0;
    const auto grey = ColorGradeKernel::gradePixel({1.0f, 0.0f, 0.0f}, s);
    EXPECT_NEAR(grey[0], 0.2126f, 1e-6f);
    EXPECT_NEAR(grey[1], 0.2126f, 1e-6f);
    EXPECT_NEAR(grey[2], 0.2126f, 1e-6f);
}

TEST(ColorGradeKernel, HueRotationKeepsGreyAndCyclesPrimaries)
{
    GradeSettings s;
    s.hueEnabled = true;
    s.hueAngle = 2.0 * 3.14159265358979 / 3.0;
    const auto grey = ColorGradeKernel::gradePixel({0.4f, 0.4f, 0.4f}, s);
    for (float c : grey)
        EXPECT_NEAR(c, 0.4f, 1e-6f);
    const auto red = ColorGradeKernel::gradePixel({1.0f, 0.0f, 0.0f}, s);
    EXPECT_NEAR(red[0], 0.0f, 1e-5f);
    EXPECT_NEAR(red[1], 1.0f, 1e-5f); // a third of a turn moves red onto green
    EXPECT_NEAR(red[2], 0.0f, 1e-5f);
}

// Every stage, at its extremes, maps darker input to output that is not brighter.
TEST(ColorGradeKernel, ResponsesAreMonotonic)
{
    struct Case {
        const char* name;
        GradeSettings settings;
    };
    auto make = [](auto edit) {
        GradeSettings s;
        edit(s);
        return s;
    };
    const Case cases[] = {
        {"exposure +2", make([](GradeSettings& s) {
             s.exposureEnabled = true;
             s.exposureEV = 2;
         })},
        {"exposure -2", make([](GradeSettings& s) {
             s.exposureEnabled = true;
             s.exposureEV = -2;
         })},
        {"contrast 2", make([](GradeSettings& s) {
             s.colorControlsEnabled = true;
             s.contrast = 2;
         })},
        {"brightness .3", make([](GradeSettings& s) {
             s.colorControlsEnabled = true;
             s.brightness = 0.3;
         })},
        {"highlights pulled", make([](GradeSettings& s) {
             s.highlightShadowEnabled = true;
             s.highlightAmount = 0;
             s.shadowAmount = 0;
         })},
        {"shadows lifted", make([](GradeSettings& s) {
             s.highlightShadowEnabled = true;
             s.highlightAmount = 1;
             s.shadowAmount = 1;
         })},
        {"both", make([](GradeSettings& s) {
             s.highlightShadowEnabled = true;
             s.highlightAmount = 0;
             s.shadowAmount = 1;
         })},
    };
    for (const Case& c : cases) {
        float previous = -1e9f;
        for (int i = 0; i <= 255; ++i) {
            const float v = float(i) / 255.0f;
            const float out = ColorGradeKernel::gradePixel({v, v, v}, c.settings)[1];
            EXPECT_GE(out, previous - 1e-6f) << c.name << " at " << i;
            previous = out;
        }
    }
}

TEST(ColorGradeKernel, ShadowLiftRaisesDarksAndHighlightPullLowersBrights)
{
    GradeSettings lift;
    lift.highlightShadowEnabled = true;
    lift.shadowAmount = 1.0;
    EXPECT_GT(ColorGradeKernel::gradePixel({0.2f, 0.2f, 0.2f}, lift)[0], 0.2f);
    EXPECT_NEAR(ColorGradeKernel::gradePixel({1.0f, 1.0f, 1.0f}, lift)[0], 1.0f, 1e-6f);
    GradeSettings pull;
    pull.highlightShadowEnabled = true;
    pull.highlightAmount = 0.0;
    EXPECT_LT(ColorGradeKernel::gradePixel({0.8f, 0.8f, 0.8f}, pull)[0], 0.8f);
    EXPECT_NEAR(ColorGradeKernel::gradePixel({0.0f, 0.0f, 0.0f}, pull)[0], 0.0f, 1e-6f);
}

TEST(ColorGradeKernel, ParallelMatchesSerialAndClampsToBytes)
{
    GradeSettings s;
    s.exposureEnabled = true;
    s.exposureEV = 3;
    s.colorControlsEnabled = true;
    s.contrast = 1.5;
    s.hueEnabled = true;
    s.hueAngle = 1.0;
    QImage a = noiseImage(97, 61);
    QImage b = a;
    ColorGradeKernel::apply(a, s);
    ColorGradeKernel::applyParallel(b, s, 4);
    EXPECT_EQ(a, b);
    QImage white(4, 4, QImage::Format_RGB32);
    white.fill(Qt::white);
    ColorGradeKernel::apply(white, s);
    EXPECT_EQ(qRed(white.pixel(0, 0)), 255);
}

// The byte a graded component is written back as: clamped, then rounded half up.
int referenceByte(float v)
{
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// What `apply` must produce, worked out one pixel at a time through gradePixel.
QImage referenceGrade(const QImage& source, const GradeSettings& s)
{
    QImage out = source;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb px = out.pixel(x, y);
            const auto c = ColorGradeKernel::gradePixel(
                {float(qRed(px)) / 255.0f, float(qGreen(px)) / 255.0f, float(qBlue(px)) / 255.0f}, s);
            out.setPixel(x, y, qRgba(referenceByte(c[0]), referenceByte(c[1]), referenceByte(c[2]), qAlpha(px)));
        }
    }
    return out;
}

// Random colours and alphas, plus the corners of the cube and near-black pixels, whose
// luma sits on either side of the highlight/shadow stage's switch from scaling to offsetting.
QImage testPixels(int w, int h, quint32 seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QRandomGenerator rng(seed);
    const QRgb special[] = {qRgba(0, 0, 0, 255),     qRgba(255, 255, 255, 0), qRgba(1, 0, 0, 7),
                            qRgba(0, 0, 1, 255),     qRgba(0, 1, 0, 128),     qRgba(255, 0, 0, 255),
                            qRgba(0, 255, 255, 255), qRgba(128, 128, 128, 1)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, rng.generate());
    for (size_t i = 0; i < std::size(special); ++i)
        image.setPixel(int(i * 37 % size_t(w)), int(i % size_t(h)), special[i]);
    return image;
}

// Grades of strong and of gentle/negative values, each tried at every combination of stages.
struct GradeValues {
    const char* name;
    double ev, contrast, brightness, saturation, highlight, shadow, hue, red, green, blue;
};
const GradeValues kGradeVariants[] = {
    {"strong", 1.5, 1.4, -0.2, 1.8, 0.3, 0.7, 0.9, 1.41, 1.0, 0.71},
    {"gentle", -0.7, 0.6, 0.25, 0.0, 1.0, 0.0, -2.5, 0.9, 1.2, 1.05},
    {"dark", -3.0, 2.0, -0.45, 0.5, 0.0, 1.0, 3.1, 1.0, 0.71, 1.0},
    // Pure red leaves colour controls with a luma of about 5e-7: inside the band
    // where the tone stage offsets instead of scaling, yet with a red of 0.39.
    {"near-zero luma", 0.0, 1.0, -0.2126 + 5e-7, 0.5, 0.4, 0.7, 0.5, 1.0, 1.0, 1.0},
    // No brightness offset and a contrast of 1 (a grade of exposure and saturation
    // alone, as the viewer mostly plays), with an offset of +0 and of -0; a strong
    // saturation drives components well below 0 and above 1.
    {"offset 0, contrast 1", 0.4, 1.0, 0.0, 1.2, 1.0, 0.0, 0.6, 1.1, 0.95, 0.9},
    {"offset -0, contrast 1", -1.2, 1.0, -0.0, 2.5, 0.5, 0.3, -1.0, 0.8, 1.0, 1.3},
};
// Every combination of the five stages: bit 1 exposure, 2 colour controls,
// 4 highlight/shadow, 8 hue, 16 white balance.
constexpr int kStageMasks = 32;

GradeSettings gradeSettings(const GradeValues& v, int mask)
{
    GradeSettings s;
    s.whiteBalanceEnabled = mask & 16;
    s.redGain = v.red;
    s.greenGain = v.green;
    s.blueGain = v.blue;
    s.exposureEnabled = mask & 1;
    s.exposureEV = v.ev;
    s.colorControlsEnabled = mask & 2;
    s.contrast = v.contrast;
    s.brightness = v.brightness;
    s.saturation = v.saturation;
    s.highlightShadowEnabled = mask & 4;
    s.highlightAmount = v.highlight;
    s.shadowAmount = v.shadow;
    s.hueEnabled = mask & 8;
    s.hueAngle = v.hue;
    return s;
}

// The pixels where `graded` differs from `expected`, the first few reported under `what`.
int countMismatches(const QImage& graded, const QImage& expected, const std::string& what)
{
    int mismatches = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (graded.pixel(x, y) != expected.pixel(x, y) && ++mismatches <= 3) {
                ADD_FAILURE() << what << " at " << x << "," << y << ": got " << std::hex << graded.pixel(x, y)
                              << ", expected " << expected.pixel(x, y);
            }
        }
    }
    return mismatches;
}

// Every combination of stages, with strong and with gentle/negative values, gives to the
// byte what the per-pixel definition gives. The width leaves a partial run of pixels at
// the end of each row, and negative brightness drives many pixels' luma below zero.
TEST(ColorGradeKernel, WholePicturesMatchThePerPixelDefinitionExactly)
{
    const QImage source = testPixels(301, 67, 11);
    for (const GradeValues& v : kGradeVariants) {
        for (int mask = 1; mask < kStageMasks; ++mask) {
            const GradeSettings s = gradeSettings(v, mask);
            QImage graded = source;
            ColorGradeKernel::apply(graded, s);
            const QImage expected = referenceGrade(source, s);
            const std::string what = std::string(v.name) + " stages " + std::to_string(mask);
            EXPECT_EQ(countMismatches(graded, expected, what), 0) << what;
        }
    }
}

// With no brightness offset and a contrast of 1 (exposure and saturation alone, as
// the viewer mostly plays), every one of the 2^24 colours gives to the byte what
// the per-pixel definition gives, by saturations below and above 1, with and without
// exposure (whose first stage is looked up in tables, by permutes where the
// processor has AVX-512): a slip of one rounding in the colour controls shows on the
// colours that sit at a byte's edge, and a wrong table entry on every colour using it.
TEST(ColorGradeKernel, EveryColourMatchesThePerPixelDefinitionWithoutOffsetOrContrast)
{
    struct Case {
        double saturation;
        std::optional<double> exposureEV;
    };
    for (const Case c : {Case{1.2, std::nullopt}, Case{0.35, std::nullopt}, Case{1.2, 0.2}}) {
        const double saturation = c.saturation;
        GradeSettings s;
        s.colorControlsEnabled = true;
        s.saturation = saturation;
        s.exposureEnabled = c.exposureEV.has_value();
        s.exposureEV = c.exposureEV.value_or(0.0);
        // A quarter of the colours at a time: 4096 x 1024 with red and green over
        // the picture and a quarter of the blues per slice.
        for (int slice = 0; slice < 4; ++slice) {
            QImage source(4096, 1024, QImage::Format_RGB32);
            for (int y = 0; y < source.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
                for (int x = 0; x < source.width(); ++x) {
                    const int index = (slice * source.height() + y) * source.width() + x;
                    line[x] = 0xff000000u | quint32(index);
                }
            }
            QImage graded = source;
            ColorGradeKernel::apply(graded, s);
            const std::string what = "saturation " + std::to_string(saturation) + " exposure "
                + std::to_string(s.exposureEV) + " slice " + std::to_string(slice);
            EXPECT_EQ(countMismatches(graded, referenceGrade(source, s), what), 0) << what;
        }
    }
}

// A picture that owns its pixels is graded where they lie, each pixel read before
// it is written over: the same bytes as the per-pixel definition at every
// combination of stages, in lines padded past the picture's width (as a decoder's
// are) whose padding stays untouched, from a row's first chunk to its partial last one.
TEST(ColorGradeKernel, GradingInPlaceMatchesThePerPixelDefinitionExactly)
{
    constexpr int kWidth = 301;
    constexpr int kHeight = 23;
    constexpr qsizetype kStride = kWidth * 4 + 68;
    constexpr uchar kPadding = 0xa5;
    const QImage source = testPixels(kWidth, kHeight, 5);
    // One line more than the picture: a write past its last line shows there.
    std::vector<uchar> memory(size_t(kStride * (kHeight + 1)));
    for (const GradeValues& v : kGradeVariants) {
        for (int mask = 1; mask < kStageMasks; ++mask) {
            const GradeSettings s = gradeSettings(v, mask);
            std::fill(memory.begin(), memory.end(), kPadding);
            QImage own(memory.data(), kWidth, kHeight, kStride, QImage::Format_ARGB32);
            for (int y = 0; y < kHeight; ++y)
                std::copy_n(source.constScanLine(y), kWidth * 4, own.scanLine(y));
            ColorGradeKernel::apply(own, s);
            const std::string what = std::string(v.name) + " stages " + std::to_string(mask) + " in place";
            EXPECT_EQ(own.constBits(), memory.data()) << what;
            EXPECT_EQ(countMismatches(own, referenceGrade(source, s), what), 0) << what;
            int paddingTouched =
                int(std::count_if(memory.end() - kStride, memory.end(), [](uchar b) { return b != kPadding; }));
            for (int y = 0; y < kHeight; ++y)
                paddingTouched +=
                    int(std::count_if(memory.begin() + y * kStride + kWidth * 4, memory.begin() + (y + 1) * kStride,
                                      [](uchar b) { return b != kPadding; }));
            EXPECT_EQ(paddingTouched, 0) << what;
        }
    }
}

// A picture that shares its pixels (as a decoded picture the decoder still keeps
// does) is graded into memory of its own: the other copy keeps every pixel, and
// the graded copy is the one grading an unshared copy gives, from a picture with
// padded lines (a decoder's) too, and with its colour space and texts kept.
TEST(ColorGradeKernel, GradingASharedPictureLeavesTheOtherCopyAsItWas)
{
    GradeSettings s;
    s.exposureEnabled = true;
    s.exposureEV = 0.7;
    s.colorControlsEnabled = true;
    s.saturation = 1.3;
    s.highlightShadowEnabled = true;
    s.highlightAmount = 0.6;
    s.shadowAmount = 0.3;
    const QImage tight = testPixels(301, 37, 21);
    std::vector<uchar> lines(size_t(301 * 4 + 64) * 37 + 16);
    QImage padded(lines.data() + 16, 301, 37, 301 * 4 + 64, QImage::Format_ARGB32);
    for (int y = 0; y < tight.height(); ++y)
        std::copy_n(tight.constScanLine(y), 301 * 4, padded.scanLine(y));
    padded.setColorSpace(QColorSpace::SRgb);
    padded.setText(QStringLiteral("k"), QStringLiteral("v"));
    for (const auto& [name, source] : {std::pair{"tight", tight}, std::pair{"padded", padded}}) {
        const QImage before = source.copy();
        QImage own = source.copy();
        for (const int threads : {1, 3}) {
            QImage graded = source;
            ColorGradeKernel::applyParallel(graded, s, threads);
            QImage alone = own;
            alone.detach();
            ColorGradeKernel::applyParallel(alone, s, threads);
            EXPECT_EQ(source, before) << name << ", " << threads << " threads";
            EXPECT_NE(graded.constBits(), source.constBits()) << name;
            EXPECT_EQ(graded, alone) << name << ", " << threads << " threads";
            EXPECT_EQ(graded, referenceGrade(before, s)) << name << ", " << threads << " threads";
            EXPECT_EQ(graded.colorSpace(), source.colorSpace()) << name;
            EXPECT_EQ(graded.text(QStringLiteral("k")), source.text(QStringLiteral("k"))) << name;
        }
    }
}

// Several threads grade different pictures with different grades at once, sharing the
// workers; each picture comes out as if it had been graded alone. One of the callers
// runs on Qt's global pool, as the exporter's do.
TEST(ColorGradeKernel, ConcurrentCallersEachGetTheirOwnResult)
{
    constexpr int kCallers = 6;
    std::vector<QImage> sources, expected;
    std::vector<int> wrongRounds(kCallers, 0); // each caller writes only its own entry
    std::vector<GradeSettings> grades;
    for (int i = 0; i < kCallers; ++i) {
        GradeSettings s;
        s.exposureEnabled = true;
        s.exposureEV = -1.0 + 0.4 * i;
        s.colorControlsEnabled = true;
        s.contrast = 0.8 + 0.1 * i;
        s.highlightShadowEnabled = i % 2 == 0;
        s.highlightAmount = 0.5;
        s.shadowAmount = 0.6;
        s.hueEnabled = i % 3 == 0;
        s.hueAngle = 0.3 * i;
        grades.push_back(s);
        sources.push_back(testPixels(173 + 16 * i, 90 + i, quint32(100 + i)));
        QImage serial = sources.back();
        ColorGradeKernel::apply(serial, s);
        expected.push_back(serial);
    }
    auto work = [&](int i) {
        for (int round = 0; round < 20; ++round) {
            QImage image = sources[size_t(i)];
            ColorGradeKernel::applyParallel(image, grades[size_t(i)], 2 + i);
            if (image != expected[size_t(i)])
                ++wrongRounds[size_t(i)];
        }
    };
    std::vector<std::thread> callers;
    for (int i = 1; i < kCallers; ++i)
        callers.emplace_back(work, i);
    QThreadPool pool;
    pool.start([&] { work(0); });
    pool.waitForDone();
    for (std::thread& t : callers)
        t.join();
    for (int i = 0; i < kCallers; ++i)
        EXPECT_EQ(wrongRounds[size_t(i)], 0) << "caller " << i;
}

// More workers than rows, and more than the machine has cores, still grade every row once.
TEST(ColorGradeKernel, WorkerCountBeyondRowsOrCoresGradesEveryRowOnce)
{
    GradeSettings s;
    s.colorControlsEnabled = true;
    s.brightness = 0.1;
    for (const int rows : {1, 3, 50}) {
        const QImage source = testPixels(40, rows, 5);
        QImage serial = source;
        ColorGradeKernel::apply(serial, s);
        for (const int threads : {2, 7, 64}) {
            QImage parallel = source;
            ColorGradeKernel::applyParallel(parallel, s, threads);
            EXPECT_EQ(parallel, serial) << rows << " rows, " << threads << " threads";
        }
    }
}

// Callers that are themselves tasks of the shared compute pool, more of them than it
// has threads, still finish: each grades the bands no helper took.
TEST(ColorGradeKernel, CallersOnEveryComputeThreadStillFinish)
{
    GradeSettings s;
    s.colorControlsEnabled = true;
    s.contrast = 1.3;
    const QImage source = testPixels(64, 48, 9);
    QImage serial = source;
    ColorGradeKernel::apply(serial, s);
    QThreadPool& pool = DirectWork::compute();
    QList<QFuture<bool>> callers;
    for (int i = 0; i < pool.maxThreadCount() * 2; ++i) {
        callers.append(DirectWork::run(pool, [&] {
            QImage image = source;
            ColorGradeKernel::applyParallel(image, s, pool.maxThreadCount());
            return image == serial;
        }));
    }
    for (QFuture<bool>& caller : callers)
        EXPECT_TRUE(caller.result());
}

} // namespace
} // namespace oryn
