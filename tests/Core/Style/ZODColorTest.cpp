/*
 * Checks the colour tokens in the dark and the bright scheme against one table of expected values.
 * A token is a function that answers for the scheme in force: a SchemeScope on the current thread
 * if there is one, otherwise the program's scheme. The table therefore keeps function pointers,
 * and the tests call them after setting the scheme. Other tests carry single colours from one
 * scheme to the other and measure the contrast of text on its grounds. The program's scheme is
 * shared by the whole process, so a test that changes it has to put dark back.
 */
#include "Core/Style/ZODColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace oryn {
namespace {

// One row of expectations: rgb is the dark value and light the bright one, both without alpha. The
// single opacity holds for both schemes.
struct Token {
    const char* name;
    // Kept as a function, not as a colour, because the answer changes with the scheme. It also
    // means that building the table reads no colour during static initialisation.
    const QColor& (*read)();
    QRgb rgb;
    QRgb light;
    double opacity;
};

QColor rgb(QRgb v, double opacity)
{
    // The tables give six hex digits, so the top byte is filled in to make the value opaque; the
    // real opacity is set afterwards.
    QColor c(static_cast<QRgb>(0xFF000000u | v));
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// Every token with its dark and its bright value: base, alias and derived alike.
const Token kTokens[] = {
    {"bgDeep", ZODColor::bgDeep, 0x1C1C1E, 0xF4F4F6, 1},
    {"bgPanel", ZODColor::bgPanel, 0x2C2C2E, 0xFFFFFF, 1},
    {"bgLift", ZODColor::bgLift, 0x3A3A3C, 0xEEEEF0, 1},
    {"bgHi", ZODColor::bgHi, 0x48484A, 0xE5E5E7, 1},
    {"bg", ZODColor::bg, 0x1C1C1E, 0xF4F4F6, 1},
    {"bgHover", ZODColor::bgHover, 0x3A3A3C, 0xEEEEF0, 1},
    {"bgToolbar", ZODColor::bgToolbar, 0x2C2C2E, 0xFFFFFF, 1},
    {"bgSelected", ZODColor::bgSelected, 0x6BA0E0, 0x4F86C8, 0.32},
    {"surfaceChrome", ZODColor::surfaceChrome, 0x2C2C2E, 0xFFFFFF, 1},
    {"surfaceToolbar", ZODColor::surfaceToolbar, 0x2C2C2E, 0xFFFFFF, 1},
    {"surfacePanel", ZODColor::surfacePanel, 0x2C2C2E, 0xFFFFFF, 1},
    {"surfaceHover", ZODColor::surfaceHover, 0x3A3A3C, 0xEEEEF0, 1},
    {"surfaceElevated", ZODColor::surfaceElevated, 0x3A3A3C, 0xEEEEF0, 1},
    {"surfaceControl", ZODColor::surfaceControl, 0x3A3A3C, 0xEEEEF0, 1},
    {"surfaceInput", ZODColor::surfaceInput, 0x1C1C1E, 0xF4F4F6, 1},
    {"surfaceRuler", ZODColor::surfaceRuler, 0x252527, 0xF0F0F2, 1},
    {"surfaceAi", ZODColor::surfaceAi, 0x37323C, 0xF6F2FA, 1},
    {"border", ZODColor::border, 0x3A3A3C, 0xE2E2E4, 1},
    {"borderDefault", ZODColor::borderDefault, 0x3A3A3C, 0xE2E2E4, 1},
    {"borderSoft", ZODColor::borderSoft, 0x2A2A2C, 0xECECEF, 1},
    {"borderSubtle", ZODColor::borderSubtle, 0x2A2A2C, 0xECECEF, 1},
    {"borderPanel", ZODColor::borderPanel, 0x2A2A2C, 0xECECEF, 1},
    {"borderStrong", ZODColor::borderStrong, 0x48484A, 0xE5E5E7, 1},
    {"borderAi", ZODColor::borderAi, 0x52475B, 0xD1C6DD, 1},
    {"textPrimary", ZODColor::textPrimary, 0xE5E5EA, 0x1C1C1E, 1},
    {"textSecond", ZODColor::textSecond, 0x939398, 0x48484A, 1},
    {"textTertiary", ZODColor::textTertiary, 0x949496, 0x8E8E93, 1},
    {"textSecondary", ZODColor::textSecondary, 0x939398, 0x48484A, 1},
    {"textDisabled", ZODColor::textDisabled, 0x939398, 0x48484A, 0.55},
    {"iconPrimary", ZODColor::iconPrimary, 0xE5E5EA, 0x1C1C1E, 1},
    {"iconSecondary", ZODColor::iconSecondary, 0x8E8E93, 0x48484A, 1},
    {"accent", ZODColor::accent, 0x6BA0E0, 0x4F86C8, 1},
    {"accentMuted", ZODColor::accentMuted, 0x353D49, 0xE5EDF7, 1},
    {"primary", ZODColor::primary, 0x6BA0E0, 0x4F86C8, 1},
    {"aiPurple", ZODColor::aiPurple, 0xB07AD8, 0x8E57C3, 1},
    {"aiMag", ZODColor::aiMag, 0xDF85A7, 0xC66691, 1},
    {"aiGold", ZODColor::aiGold, 0xE2A96B, 0xB8843F, 1},
    {"aiGreen", ZODColor::aiGreen, 0x7DC998, 0x4F9C6D, 1},
    {"green", ZODColor::green, 0x7DC998, 0x4F9C6D, 1},
    {"red", ZODColor::red, 0xDC7A6D, 0xB75C50, 1},
    {"orange", ZODColor::orange, 0xE2A96B, 0xB8843F, 1},
    {"teal", ZODColor::teal, 0x85BBD2, 0x5191B1, 1},
    {"yellow", ZODColor::yellow, 0xD6C071, 0x9E8A3F, 1},
    {"warning", ZODColor::warning, 0xE2A96B, 0xB8843F, 1},
    {"destructive", ZODColor::destructive, 0xDC7A6D, 0xB75C50, 1},
    {"ink1", ZODColor::ink1, 0x1C1C1E, 0xF4F4F6, 1},
    {"ink2", ZODColor::ink2, 0x2C2C2E, 0xFFFFFF, 1},
    {"ink3", ZODColor::ink3, 0x3A3A3C, 0xEEEEF0, 1},
    {"ink4", ZODColor::ink4, 0x3A3A3C, 0xE2E2E4, 1},
    {"ink5", ZODColor::ink5, 0x939398, 0x48484A, 1},
    {"ink6", ZODColor::ink6, 0xE5E5EA, 0x1C1C1E, 1},
    {"roleTitle", ZODColor::roleTitle, 0xB07AD8, 0x8E57C3, 0.8},
    {"roleBRoll", ZODColor::roleBRoll, 0x85BBD2, 0x5191B1, 0.72},
    {"roleVideo", ZODColor::roleVideo, 0x6BA0E0, 0x4F86C8, 0.7},
    {"roleDialogue", ZODColor::roleDialogue, 0x7DC998, 0x4F9C6D, 0.6},
    {"roleMusic", ZODColor::roleMusic, 0xE2A96B, 0xB8843F, 0.6},
    {"roleSFX", ZODColor::roleSFX, 0xD6C071, 0x9E8A3F, 0.6},
};

TEST(ZODColor, EveryTokenHasItsValue)
{
    for (const Token& t : kTokens) {
        const QColor& c = t.read();
        // Same components and an RGB colour model: converting to RGB changes nothing.
        EXPECT_TRUE(c.toRgb() == c) << t.name;
        // rgb() leaves alpha out, so colour and opacity are compared separately, and the expected
        // side can be built opaque even for translucent tokens.
        EXPECT_EQ(c.rgb(), rgb(t.rgb, 1).rgb()) << t.name;
        // QColor keeps alpha in 16 bits, so a value such as 0.32 comes back only to within one
        // step of 1/65535.
        EXPECT_NEAR(c.alphaF(), t.opacity, 1.0 / 65535) << t.name;
    }
}

TEST(ZODColor, EveryTokenAnswersInTheBrightSchemeWithItsLightValue)
{
    // Derived tokens read first under the bright scheme, before their source.
    {
        // The inner block sets the scope's lifetime. Its destructor restores the scheme, which the
        // checks after the block rely on.
        const ZODColor::SchemeScope bright(EditorColorScheme::light);
        EXPECT_EQ(ZODColor::scheme(), EditorColorScheme::light);
        for (const Token& t : kTokens) {
            // Tokens must not hold on to the first colour they computed: the same functions have
            // to answer dark in one test and bright in another, whichever runs first.
            const QColor& c = t.read();
            EXPECT_EQ(c.rgb(), rgb(t.light, 1).rgb()) << t.name;
            EXPECT_NEAR(c.alphaF(), t.opacity, 1.0 / 65535) << t.name;
        }
        // The gradient takes its stops from the scheme in force when it is built, so it has to be
        // made inside the scope.
        const QLinearGradient g = ZODColor::aiGradient(QRectF(0, 0, 10, 10));
        EXPECT_EQ(g.stops()[0].second.rgb(), ZODColor::Light::aiPurple().rgb());
    }
    // The scope ends with its block; the program's scheme (dark) answers again.
    EXPECT_EQ(ZODColor::scheme(), EditorColorScheme::dark);
    EXPECT_EQ(ZODColor::bgDeep().rgb(), rgb(0x1C1C1E, 1).rgb());
}

TEST(ZODColor, TheProgramSchemeHoldsOnOtherThreadsAndAScopeOnlyOnItsOwn)
{
    // Affects the whole process, unlike a scope; the test sets dark again at its end.
    ZODColor::setProgramScheme(EditorColorScheme::light);
    QRgb seenElsewhere = 0;
    std::thread other([&] { seenElsewhere = ZODColor::textPrimary().rgb(); });
    // Joining before the read makes the other thread's write visible and keeps the two from racing
    // on the variable.
    other.join();
    EXPECT_EQ(seenElsewhere, rgb(0x1C1C1E, 1).rgb());
    {
        const ZODColor::SchemeScope dark(EditorColorScheme::dark);
        EXPECT_EQ(ZODColor::textPrimary().rgb(), rgb(0xE5E5EA, 1).rgb());
        // Started while this thread is in a dark scope, yet it must see the program's bright
        // scheme: 0x1C1C1E, not 0xE5E5EA. A scope kept in a plain global would leak into it.
        std::thread third([&] { seenElsewhere = ZODColor::textPrimary().rgb(); });
        third.join();
        EXPECT_EQ(seenElsewhere, rgb(0x1C1C1E, 1).rgb());
    }
    // Without this, later tests that expect the dark values would run in the bright scheme.
    ZODColor::setProgramScheme(EditorColorScheme::dark);
    EXPECT_EQ(ZODColor::textPrimary().rgb(), rgb(0xE5E5EA, 1).rgb());
}

TEST(ZODColor, CounterpartFollowsAColourIntoTheOtherScheme)
{
    using Use = ZODColor::Use;
    constexpr auto dark = EditorColorScheme::dark;
    constexpr auto light = EditorColorScheme::light;
    struct Case {
        QRgb given;
        double opacity;
        EditorColorScheme from;
        // Decides between tokens with the same value: 0x3A3A3C is both bgLift and border in the
        // dark scheme, but their bright values are 0xEEEEF0 and 0xE2E2E4.
        Use use;
        QRgb expected;
    };
    // A token's value for the given use comes first. Failing that, a grey may be turned over
    // channel by channel: 0x21 becomes 255 − 33 = 222 = 0xDE, and 0x1C1C1E becomes 0xE3E3E1.
    // Colours that are not grey, such as 0x123456, pass unchanged, and so do black as a fill and
    // white as text.
    const Case cases[] = {
        {0x3A3A3C, 1, dark, Use::fill, 0xEEEEF0}, // bgLift as a fill
        {0x3A3A3C, 1, dark, Use::border, 0xE2E2E4}, // border shares the dark value
        {0xE5E5EA, 1, dark, Use::text, 0x1C1C1E}, // primary text
        {0x1C1C1E, 1, dark, Use::text, 0x1C1C1E}, // dark text on an accent chip stays dark
        {0x1C1C1E, 1, light, Use::text, 0xE5E5EA}, // bright primary text back to dark
        {0x1C1C1E, 1, light, Use::fill, 0xE3E3E1}, // no bright ground has it: a grey, turned over
        {0x2A2A2C, 1, dark, Use::fill, 0xECECEF}, // a soft border's grey used as a fill
        {0x6BA0E0, 0.32, dark, Use::fill, 0x4F86C8}, // selection: accent at 32 %, opacity kept
        {0xFFFFFF, 1, dark, Use::text, 0xFFFFFF}, // no token's value: unchanged
        {0xFFFFFF, 1, light, Use::text, 0xFFFFFF}, // white text on a bright button stays white
        {0xFFFFFF, 1, light, Use::fill, 0x2C2C2E}, // the bright panel
        {0x123456, 1, dark, Use::fill, 0x123456},
        {0x212121, 1, dark, Use::fill, 0xDEDEDE}, // a grey named by its level turns over
        {0xDEDEDE, 0.5, light, Use::text, 0x212121},
        {0x000000, 0.4, dark, Use::fill, 0x000000}, // a shadow stays black
    };
    for (const Case& c : cases) {
        const QColor out = ZODColor::counterpart(rgb(c.given, c.opacity), c.from, c.from == dark ? light : dark, c.use);
        // The mask removes the alpha byte, since the expected values carry none; opacity is
        // checked on its own below.
        EXPECT_EQ(out.rgb() & 0xFFFFFFu, c.expected) << std::hex << c.given;
        EXPECT_NEAR(out.alphaF(), c.opacity, 1.0 / 255);
    }
    // Every dark base token goes to its bright value and back when read for its own use.
    for (const Token& t : kTokens) {
        // The translucent tokens reuse the colour of an opaque one, as bgSelected does with
        // accent, so their colours are covered by the other rows.
        if (t.opacity != 1)
            continue;
        // A std::string, so that == compares the characters; on the plain pointers it would
        // compare addresses.
        const std::string name = t.name;
        // Works out the use from the name. The ink names do not tell it, so they are placed by
        // value: ink5 and ink6 equal text colours, ink4 equals border, and ink1 to ink3 are
        // grounds. A new token whose name says nothing of its use counts as a fill.
        const Use use = name.starts_with("text") || name.starts_with("icon") || name == "ink5" || name == "ink6"
            ? Use::text
            : name.starts_with("border") || name == "ink4" ? Use::border
                                                           : Use::fill;
        const QColor bright = ZODColor::counterpart(rgb(t.rgb, 1), dark, light, use);
        EXPECT_EQ(bright.rgb(), rgb(t.light, 1).rgb()) << t.name;
        // iconSecondary and textSecond share their bright value: either dark one is the same grey to the eye.
        if (name != "iconSecondary") {
            // Bright 0x48484A as text can lead back to one dark value only, and that is
            // textSecond's 0x939398, not iconSecondary's 0x8E8E93.
            EXPECT_EQ(ZODColor::counterpart(bright, light, dark, use).rgb(), rgb(t.rgb, 1).rgb()) << t.name;
        }
    }
}

// WCAG contrast of two opaque colours.
double contrast(const QColor& a, const QColor& b)
{
    // Channels are made linear before they are weighted, because stored values are not
    // proportional to light. The three weights add up to 1, so white has luminance 1 and black 0.
    const auto luminance = [](const QColor& c) {
        const auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger luminance on top makes the order of the arguments irrelevant. Results run
    // from 1 for equal colours to 1.05 / 0.05 = 21 for black on white; 0x1C1C1E on white gives
    // about 17.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ZODColor, TextIsReadableOnTheBackgroundsItIsSetOnInBothSchemes)
{
    using Read = const QColor& (*)();
    struct Pair {
        const char* text;
        Read fg;
        const char* ground;
        Read bg;
    };
    // Primary text goes on every ground; secondary text on the window and panel grounds.
    const Pair pairs[] = {
        {"textPrimary", ZODColor::textPrimary, "bgDeep", ZODColor::bgDeep},
        {"textPrimary", ZODColor::textPrimary, "bgPanel", ZODColor::bgPanel},
        {"textPrimary", ZODColor::textPrimary, "bgLift", ZODColor::bgLift},
        {"textPrimary", ZODColor::textPrimary, "bgHi", ZODColor::bgHi},
        {"textPrimary", ZODColor::textPrimary, "surfaceInput", ZODColor::surfaceInput},
        {"textPrimary", ZODColor::textPrimary, "surfaceRuler", ZODColor::surfaceRuler},
        {"textPrimary", ZODColor::textPrimary, "surfaceAi", ZODColor::surfaceAi},
        {"textPrimary", ZODColor::textPrimary, "accentMuted", ZODColor::accentMuted},
        {"iconPrimary", ZODColor::iconPrimary, "bgPanel", ZODColor::bgPanel},
        {"textSecondary", ZODColor::textSecondary, "bgDeep", ZODColor::bgDeep},
        {"textSecondary", ZODColor::textSecondary, "bgPanel", ZODColor::bgPanel},
        {"textSecondary", ZODColor::textSecondary, "surfaceInput", ZODColor::surfaceInput},
    };
    for (const EditorColorScheme scheme : {EditorColorScheme::dark, EditorColorScheme::light}) {
        // Lives for one round of the loop, so each scheme is left before the next is entered.
        const ZODColor::SchemeScope scope(scheme);
        // Some pairs have little room: dark textSecondary on bgPanel reaches about 4.56, so a
        // slightly darker text or a lighter panel would fail.
        for (const Pair& p : pairs)
            EXPECT_GE(contrast(p.fg(), p.bg()), 4.5)
                << p.text << " on " << p.ground << (scheme == EditorColorScheme::light ? " (bright)" : " (dark)");
    }
}

TEST(ZODColor, ComponentsAreExactEighthBitFractions)
{
    // redF() returns a float, so the expected fraction is rounded to float too; the bare double
    // 28/255 would differ by more than this comparison allows. The 16-bit storage loses nothing,
    // as 65535 is 257 × 255.
    EXPECT_DOUBLE_EQ(ZODColor::bgDeep().redF(), static_cast<float>(28.0 / 255.0));
    EXPECT_EQ(ZODColor::bgDeep().blue(), 30);
}

TEST(ZODColor, LightHoldsThirtyFourBaseCounterparts)
{
    // These functions give the bright value directly: no scope is set here, and the program's
    // scheme is dark.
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
    // The end is the opposite corner, not the size: 10 + 100 = 110 and 20 + 50 = 70.
    EXPECT_EQ(g.finalStop(), QPointF(110, 70));
    // Stops the test before the stops are read by index.
    ASSERT_EQ(g.stops().size(), 2);
    EXPECT_EQ(g.stops()[0].second.rgb(), ZODColor::aiPurple().rgb());
    EXPECT_EQ(g.stops()[1].second.rgb(), ZODColor::aiMag().rgb());
}

TEST(ZODColor, RoleAlphaSteps)
{
    // Exact equality is right here, since the steps are plain constants and not results of a
    // calculation.
    EXPECT_EQ(ZODColor::RoleAlpha::full, 1.0);
    EXPECT_EQ(ZODColor::RoleAlpha::high, 0.8);
    EXPECT_EQ(ZODColor::RoleAlpha::mid, 0.6);
    EXPECT_EQ(ZODColor::RoleAlpha::low, 0.35);
    EXPECT_EQ(ZODColor::RoleAlpha::ghost, 0.18);
}

} // namespace
} // namespace oryn
