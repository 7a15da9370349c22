#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <QImage>

namespace oryn {
namespace {

Effect grade(QMap<QString, CodableValue> parameters, bool enabled = true,
             const QString& type = QStringLiteral("color_grade"))
{
    Effect e;
    e.type = test::storedEffectType(type);
    e.enabled = enabled;
    e.parameters = std::move(parameters);
    return e;
}

CodableValue d(double v)
{
    return CodableValue(v);
}
CodableValue i(int v)
{
    return CodableValue(v);
}

// The scaling and clamping table of the grade inputs.
TEST(ColorGradeProcessor, ScalesAndClampsInputs)
{
    struct Case {
        QString key;
        CodableValue value;
        GradeSettings expected;
    };
    auto s = [](auto edit) {
        GradeSettings g;
        edit(g);
        return g;
    };
    const QList<Case> cases = {
        {"exposure", d(100), s([](GradeSettings& g) {
             g.exposureEnabled = true;
             g.exposureEV = 2;
         })},
        {"exposure", i(50), s([](GradeSettings& g) {
             g.exposureEnabled = true;
             g.exposureEV = 1;
         })},
        {"contrast", i(-100), s([](GradeSettings& g) {
             g.colorControlsEnabled = true;
             g.contrast = 0;
         })},
        {"contrast", i(-150), s([](GradeSettings& g) {
             g.colorControlsEnabled = true;
             g.contrast = 0;
         })},
        {"saturation", i(50), s([](GradeSettings& g) {
             g.colorControlsEnabled = true;
             g.saturation = 1.5;
         })},
        {"brightness", i(-30), s([](GradeSettings& g) {
             g.colorControlsEnabled = true;
             g.brightness = -0.3;
         })},
        {"highlights", i(40), s([](GradeSettings& g) {
             g.highlightShadowEnabled = true;
             g.highlightAmount = 0.6f;
             g.shadowAmount = 0.5;
         })},
        {"highlights", i(-20), s([](GradeSettings& g) {
             g.highlightShadowEnabled = true;
             g.highlightAmount = 1;
             g.shadowAmount = 0.5;
         })},
        {"shadows", i(30), s([](GradeSettings& g) {
             g.highlightShadowEnabled = true;
             g.highlightAmount = 1;
             g.shadowAmount = 0.8f;
         })},
        {"shadows", i(-80), s([](GradeSettings& g) {
             g.highlightShadowEnabled = true;
             g.highlightAmount = 1;
             g.shadowAmount = 0;
         })},
        {"hue", i(157), s([](GradeSettings& g) {
             g.hueEnabled = true;
             g.hueAngle = 1.57f;
         })},
        {"exposure", CodableValue(QStringLiteral("25")), GradeSettings{}},
        {"exposure", CodableValue(true), GradeSettings{}},
        {"exposure", CodableValue(nullptr), GradeSettings{}},
        {"Exposure", i(50), GradeSettings{}},
    };
    for (const Case& c : cases) {
        const GradeSettings got = ColorGradeProcessor::settings(grade({{c.key, c.value}}));
        EXPECT_EQ(got, c.expected) << c.key.toStdString();
    }
}

TEST(ColorGradeProcessor, NeutralGradeReturnsTheSameImage)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    for (const Effect& e : {grade({}), grade({{"exposure", i(0)}, {"hue", d(0.0)}}),
                            grade({{"exposure", CodableValue(QStringLiteral("25"))}})}) {
        const QImage out = ColorGradeProcessor::applyGrade(image, e);
        EXPECT_EQ(out.constBits(), image.constBits());
        EXPECT_EQ(out.size(), image.size());
    }
}

TEST(ColorGradeProcessor, GradeKeepsSizeAndChangesPixels)
{
    QImage image(16, 8, QImage::Format_ARGB32);
    image.fill(qRgb(100, 100, 100));
    const QImage out = ColorGradeProcessor::applyGrade(image, grade({{"exposure", i(50)}}));
    EXPECT_EQ(out.size(), image.size());
    EXPECT_GT(qGray(out.pixel(3, 3)), 120);
    EXPECT_EQ(qGray(image.pixel(3, 3)), 100); // the input is not touched
}

TEST(ColorGradeProcessor, FirstEnabledGradeSkipsDisabledAndOtherTypes)
{
    const QList<Effect> stack = {grade({{"exposure", i(1)}}, false), grade({}, true, QStringLiteral("lut")),
                                 grade({{"exposure", i(3)}}, true, QStringLiteral("Color_Grade")),
                                 grade({{"exposure", i(2)}})};
    const Effect* found = firstEnabledGrade(stack);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &stack[3]);
    EXPECT_EQ(firstEnabledGrade({grade({}, false)}), nullptr);
}

} // namespace
} // namespace oryn
