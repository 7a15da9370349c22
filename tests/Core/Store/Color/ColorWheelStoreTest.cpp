/*
 * Checks how a colour wheel turns a point on its canvas into hue and saturation, and back into a
 * handle position. Hue is the angle around the centre and saturation the distance from it as a
 * share of the radius, held at 1.
 */
#include "Core/Store/Color/ColorWheelStore.h"

#include <gtest/gtest.h>

#include <QLineF>

#include <cmath>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ColorWheelStore, APointOnTheCanvasGivesHueAndSaturation)
{
    struct Case {
        QPointF at;
        double hue, saturation;
        const char* readout;
    };
    // On a 90 by 90 canvas the centre is (45, 45) and the radius 45. The point (22.5, 45) lies
    // 22.5 to the left, giving 180° and 22.5 / 45 = 0.5. Because y grows downwards, 90° is at the
    // bottom. Points outside keep their angle.
    const Case cases[] = {
        {{90, 45}, 0, 1, "H:0° S:100%"},        {{45, 90}, 90, 1, "H:90° S:100%"},
        {{22.5, 45}, 180, 0.5, "H:180° S:50%"}, {{45, 0}, 270, 1, "H:270° S:100%"},
        {{45, 45}, 0, 0, "H:0° S:0%"},          {{300, 45}, 0, 1, "H:0° S:100%"},
        {{45, -400}, 270, 1, "H:270° S:100%"},
    };
    for (const Case& c : cases) {
        ColorWheelStore store;
        store.updateFromPoint(0, c.at, {90, 90});
        EXPECT_NEAR(store.region(0).hue, c.hue, 1e-9);
        EXPECT_NEAR(store.region(0).saturation, c.saturation, 1e-9);
        EXPECT_EQ(store.region(0).readout(), QString::fromUtf8(c.readout));
        const QPointF handle = store.handlePosition(0, {90, 90});
        // Points outside the wheel are pulled to the rim, so the handle can't return to them; the
        // round trip is checked for points inside.
        if (c.saturation < 1) {
            EXPECT_NEAR(QLineF(handle, c.at).length(), 0, 1e-9);
        }
    }
}

TEST(ColorWheelStore, BrightnessLabelsAndStoredValuesStayInRange)
{
    const auto regions = ColorWheelStore::neutralRegions();
    EXPECT_EQ(regions[0].brightnessLabel(), u"Lift"_s);
    EXPECT_EQ(regions[1].brightnessLabel(), u"Γ"_s);
    EXPECT_EQ(regions[2].brightnessLabel(), u"Gain"_s);
    EXPECT_EQ((ColorWheelRegion{u"x"_s, u"Other"_s}).brightnessLabel(), u"Brt"_s);
    ColorWheelStore store;
    store.setBrightness(1, 5);
    EXPECT_EQ(store.region(1).brightness, 1);
    // Not a number must leave the brightness at 1, since an ordinary clamp would let it through.
    store.setBrightness(1, std::nan(""));
    EXPECT_EQ(store.region(1).brightness, 1);
    store.resetAll();
    EXPECT_EQ(store.regions(), ColorWheelStore::neutralRegions());
}

} // namespace
} // namespace oryn
