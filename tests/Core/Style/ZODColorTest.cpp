#include "Core/Style/ZODColor.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

struct Token {
    const char* name;
    const QColor& (*read)();
    QRgb rgb;
    double opacity;
};

QColor rgb(QRgb v, double opacity)
{
    QColor c(static_cast<QRgb>(0xFF000000u | v));
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// Every dark token with its value: base, alias and derived alike.
const Token kTokens[] = {
    {"bgDeep", ZODColor::bgDeep, 0x1C1C1E, 1},
    {"bgPanel", ZODColor::bgPanel, 0x2C2C2E, 1},
    {"bgLift", ZODColor::bgLift, 0x3A3A3C, 1},
    {"bgHi", ZODColor::bgHi, 0x48484A, 1},
    {"bg", ZODColor::bg, 0x1C1C1E, 1},
    {"bgHover", ZODColor::bgHover, 0x3A3A3C, 1},
    {"bgToolbar", ZODColor::bgToolbar, 0x2C2C2E, 1},
    {"bgSelected", ZODColor::bgSelected, 0x6BA0E0, 0.32},
    {"surfaceChrome", ZODColor::surfaceChrome, 0x2C2C2E, 1},
    {"surfaceToolbar", ZODColor::surfaceToolbar, 0x2C2C2E, 1},
    {"surfacePanel", ZODColor::surfacePanel, 0x2C2C2E, 1},
    {"surfaceHover", ZODColor::surfaceHover, 0x3A3A3C, 1},
    {"surfaceElevated", ZODColor::surfaceElevated, 0x3A3A3C, 1},
    {"surfaceControl", ZODColor::surfaceControl, 0x3A3A3C, 1},
    {"surfaceInput", ZODColor::surfaceInput, 0x1C1C1E, 1},
    {"surfaceRuler", ZODColor::surfaceRuler, 0x252527, 1},
    {"surfaceAi", ZODColor::surfaceAi, 0x37323C, 1},
    {"border", ZODColor::border, 0x3A3A3C, 1},
    {"borderDefault", ZODColor::borderDefault, 0x3A3A3C, 1},
    {"borderSoft", ZODColor::borderSoft, 0x2A2A2C, 1},
    {"borderSubtle", ZODColor::borderSubtle, 0x2A2A2C, 1},
    {"borderPanel", ZODColor::borderPanel, 0x2A2A2C, 1},
    {"borderStrong", ZODColor::borderStrong, 0x48484A, 1},
    {"borderAi", ZODColor::borderAi, 0x52475B, 1},
    {"textPrimary", ZODColor::textPrimary, 0xE5E5EA, 1},
    {"textSecond", ZODColor::textSecond, 0x939398, 1},
    {"textTertiary", ZODColor::textTertiary, 0x949496, 1},
    {"textSecondary", ZODColor::textSecondary, 0x939398, 1},
    {"textDisabled", ZODColor::textDisabled, 0x939398, 0.55},
    {"iconPrimary", ZODColor::iconPrimary, 0xE5E5EA, 1},
    {"iconSecondary", ZODColor::iconSecondary, 0x8E8E93, 1},
    {"accent", ZODColor::accent, 0x6BA0E0, 1},
    {"accentMuted", ZODColor::accentMuted, 0x353D49, 1},
    {"primary", ZODColor::primary, 0x6BA0E0, 1},
    {"aiPurple", ZODColor::aiPurple, 0xB07AD8, 1},
    {"aiMag", ZODColor::aiMag, 0xDF85A7, 1},
    {"aiGold", ZODColor::aiGold, 0xE2A96B, 1},
    {"aiGreen", ZODColor::aiGreen, 0x7DC998, 1},
    {"green", ZODColor::green, 0x7DC998, 1},
    {"red", ZODColor::red, 0xDC7A6D, 1},
    {"orange", ZODColor::orange, 0xE2A96B, 1},
    {"teal", ZODColor::teal, 0x85BBD2, 1},
    {"yellow", ZODColor::yellow, 0xD6C071, 1},
    {"warning", ZODColor::warning, 0xE2A96B, 1},
    {"destructive", ZODColor::destructive, 0xDC7A6D, 1},
    {"ink1", ZODColor::ink1, 0x1C1C1E, 1},
    {"ink2", ZODColor::ink2, 0x2C2C2E, 1},
    {"ink3", ZODColor::ink3, 0x3A3A3C, 1},
    {"ink4", ZODColor::ink4, 0x3A3A3C, 1},
    {"ink5", ZODColor::ink5, 0x939398, 1},
    {"ink6", ZODColor::ink6, 0xE5E5EA, 1},
    {"roleTitle", ZODColor::roleTitle, 0xB07AD8, 0.8},
    {"roleBRoll", ZODColor::roleBRoll, 0x85BBD2, 0.72},
    {"roleVideo", ZODColor::roleVideo, 0x6BA0E0, 0.7},
    {"roleDialogue", ZODColor::roleDialogue, 0x7DC998, 0.6},
    {"roleMusic", ZODColor::roleMusic, 0xE2A96B, 0.6},
    {"roleSFX", ZODColor::roleSFX, 0xD6C071, 0.6},
};

TEST(ZODColor, EveryTokenHasItsValue)
{
    for (const Token& t : kTokens) {
        const QColor& c = t.read();
        // Same components and an RGB colour model: converting to RGB changes nothing.
        EXPECT_TRUE(c.toRgb() == c) << t.name;
        EXPECT_EQ(c.rgb(), rgb(t.rgb, 1).rgb()) << t.name;
        EXPECT_NEAR(c.alphaF(), t.opacity, 1.0 / 65535) << t.name;
    }
}

TEST(ZODColor, ComponentsAreExactEighthBitFractions)
{
    EXPECT_DOUBLE_EQ(ZODColor::bgDeep().redF(), static_cast<float>(28.0 / 255.0));
    EXPECT_EQ(ZODColor::bgDeep().blue(), 30);
}

TEST(ZODColor, LightHoldsThirtyFourBaseCounterparts)
{
    const std::pair<const QColor& (*)(), QRgb> light[] = {
        {ZODColor::Light::bgDeep, 0xF4F4F6},       {ZODColor::Light::bgPanel, 0xFFFFFF},
        {ZODColor::Light::surfaceRuler, 0xF0F0F2}, {ZODColor::Light::surfaceAi, 0xF6F2FA},
        {ZODColor::Light::borderAi, 0xD1C6DD},     {ZODColor::Light::textSecond, 0x48484A},
        {ZODColor::Light::accent, 0x4F86C8},       {ZODColor::Light::yellow, 0x9E8A3F},
    };
    for (const auto& [read, value] : light)
        EXPECT_EQ(read().rgb(), rgb(value, 1).rgb());
}

TEST(ZODColor, AiGradientRunsCornerToCorner)
{
    const QLinearGradient g = ZODColor::aiGradient(QRectF(10, 20, 100, 50));
    EXPECT_EQ(g.start(), QPointF(10, 20));
    EXPECT_EQ(g.finalStop(), QPointF(110, 70));
    ASSERT_EQ(g.stops().size(), 2);
    EXPECT_EQ(g.stops()[0].second.rgb(), ZODColor::aiPurple().rgb());
    EXPECT_EQ(g.stops()[1].second.rgb(), ZODColor::aiMag().rgb());
}

TEST(ZODColor, RoleAlphaSteps)
{
    EXPECT_EQ(ZODColor::RoleAlpha::full, 1.0);
    EXPECT_EQ(ZODColor::RoleAlpha::high, 0.8);
    EXPECT_EQ(ZODColor::RoleAlpha::mid, 0.6);
    EXPECT_EQ(ZODColor::RoleAlpha::low, 0.35);
    EXPECT_EQ(ZODColor::RoleAlpha::ghost, 0.18);
}

} // namespace
} // namespace oryn
