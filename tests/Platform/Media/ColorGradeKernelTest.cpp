#include "Platform/Media/ColorGradeKernel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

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
    EXPECT_EQ(ColorGradeKernel::gradePixel({0.1f, 2.0f, -1.0f}, GradeSettings{}), (std::array<float, 3>{0.1f, 2.0f, -1.0f}));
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
        {"exposure +2", make([](GradeSettings& s) { s.exposureEnabled = true; s.exposureEV = 2; })},
        {"exposure -2", make([](GradeSettings& s) { s.exposureEnabled = true; s.exposureEV = -2; })},
        {"contrast 2", make([](GradeSettings& s) { s.colorControlsEnabled = true; s.contrast = 2; })},
        {"brightness .3", make([](GradeSettings& s) { s.colorControlsEnabled = true; s.brightness = 0.3; })},
        {"highlights pulled", make([](GradeSettings& s) { s.highlightShadowEnabled = true; s.highlightAmount = 0; s.shadowAmount = 0; })},
        {"shadows lifted", make([](GradeSettings& s) { s.highlightShadowEnabled = true; s.highlightAmount = 1; s.shadowAmount = 1; })},
        {"both", make([](GradeSettings& s) { s.highlightShadowEnabled = true; s.highlightAmount = 0; s.shadowAmount = 1; })},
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

} // namespace
} // namespace oryn
