#include "Core/Style/ZODColor.h"

namespace oryn {

namespace {
QColor rgb8(int r, int g, int b)
{
    return QColor::fromRgbF(static_cast<float>(r / 255.0), static_cast<float>(g / 255.0), static_cast<float>(b / 255.0),
                            1.0f);
}
} // namespace

QColor ZODColor::literal(double red, double green, double blue, double opacity)
{
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                            static_cast<float>(opacity));
}

QColor ZODColor::withOpacity(const QColor& color, double opacity)
{
    QColor c = color;
    c.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return c;
}

// Each token is a function-local static: built once, thread-safe, on first read.
#define ORYN_BASE(scope, name, r, g, b)                                                                                \
    const QColor& scope::name()                                                                                        \
    {                                                                                                                  \
        static const QColor c = rgb8(r, g, b);                                                                         \
        return c;                                                                                                      \
    }
#define ORYN_ALIAS(name, source)                                                                                       \
    const QColor& ZODColor::name()                                                                                     \
    {                                                                                                                  \
        static const QColor c = source();                                                                              \
        return c;                                                                                                      \
    }
#define ORYN_DERIVED(name, source, opacity)                                                                            \
    const QColor& ZODColor::name()                                                                                     \
    {                                                                                                                  \
        static const QColor c = withOpacity(source(), opacity);                                                        \
        return c;                                                                                                      \
    }

ORYN_BASE(ZODColor, bgDeep, 28, 28, 30)
ORYN_BASE(ZODColor, bgPanel, 44, 44, 46)
ORYN_BASE(ZODColor, bgLift, 58, 58, 60)
ORYN_BASE(ZODColor, bgHi, 72, 72, 74)
ORYN_ALIAS(bg, bgDeep)
ORYN_ALIAS(bgHover, bgLift)
ORYN_ALIAS(bgToolbar, bgPanel)
ORYN_DERIVED(bgSelected, accent, 0.32)

ORYN_BASE(ZODColor, surfaceChrome, 44, 44, 46)
ORYN_BASE(ZODColor, surfaceToolbar, 44, 44, 46)
ORYN_BASE(ZODColor, surfacePanel, 44, 44, 46)
ORYN_BASE(ZODColor, surfaceHover, 58, 58, 60)
ORYN_BASE(ZODColor, surfaceElevated, 58, 58, 60)
ORYN_BASE(ZODColor, surfaceControl, 58, 58, 60)
ORYN_BASE(ZODColor, surfaceInput, 28, 28, 30)
ORYN_BASE(ZODColor, surfaceRuler, 37, 37, 39)
ORYN_BASE(ZODColor, surfaceAi, 55, 50, 60)

ORYN_BASE(ZODColor, border, 58, 58, 60)
ORYN_BASE(ZODColor, borderDefault, 58, 58, 60)
ORYN_BASE(ZODColor, borderSoft, 42, 42, 44)
ORYN_BASE(ZODColor, borderSubtle, 42, 42, 44)
ORYN_BASE(ZODColor, borderPanel, 42, 42, 44)
ORYN_BASE(ZODColor, borderStrong, 72, 72, 74)
ORYN_BASE(ZODColor, borderAi, 82, 71, 91)

ORYN_BASE(ZODColor, textPrimary, 229, 229, 234)
ORYN_BASE(ZODColor, textSecond, 147, 147, 152)
ORYN_BASE(ZODColor, textTertiary, 148, 148, 150)
ORYN_ALIAS(textSecondary, textSecond)
ORYN_DERIVED(textDisabled, textSecond, 0.55)
ORYN_BASE(ZODColor, iconPrimary, 229, 229, 234)
ORYN_BASE(ZODColor, iconSecondary, 142, 142, 147)

ORYN_BASE(ZODColor, accent, 107, 160, 224)
ORYN_BASE(ZODColor, accentMuted, 53, 61, 73)
ORYN_ALIAS(primary, accent)

ORYN_BASE(ZODColor, aiPurple, 176, 122, 216)
ORYN_BASE(ZODColor, aiMag, 223, 133, 167)
ORYN_ALIAS(aiGold, orange)
ORYN_ALIAS(aiGreen, green)

ORYN_BASE(ZODColor, green, 125, 201, 152)
ORYN_BASE(ZODColor, red, 220, 122, 109)
ORYN_BASE(ZODColor, orange, 226, 169, 107)
ORYN_BASE(ZODColor, teal, 133, 187, 210)
ORYN_BASE(ZODColor, yellow, 214, 192, 113)
ORYN_ALIAS(warning, orange)
ORYN_ALIAS(destructive, red)

ORYN_ALIAS(ink1, bgDeep)
ORYN_ALIAS(ink2, bgPanel)
ORYN_ALIAS(ink3, bgLift)
ORYN_ALIAS(ink4, border)
ORYN_ALIAS(ink5, textSecond)
ORYN_ALIAS(ink6, textPrimary)

ORYN_DERIVED(roleTitle, aiPurple, 0.8)
ORYN_DERIVED(roleBRoll, teal, 0.72)
ORYN_DERIVED(roleVideo, accent, 0.7)
ORYN_DERIVED(roleDialogue, green, 0.6)
ORYN_DERIVED(roleMusic, orange, 0.6)
ORYN_DERIVED(roleSFX, yellow, 0.6)

QLinearGradient ZODColor::aiGradient(const QRectF& area)
{
    QLinearGradient g(area.topLeft(), area.bottomRight());
    g.setColorAt(0.0, rgb8(176, 122, 216));
    g.setColorAt(1.0, rgb8(223, 133, 167));
    return g;
}

using Light = ZODColor::Light;
ORYN_BASE(Light, bgDeep, 0xF4, 0xF4, 0xF6)
ORYN_BASE(Light, bgPanel, 0xFF, 0xFF, 0xFF)
ORYN_BASE(Light, bgLift, 0xEE, 0xEE, 0xF0)
ORYN_BASE(Light, bgHi, 0xE5, 0xE5, 0xE7)
ORYN_BASE(Light, surfaceChrome, 0xFF, 0xFF, 0xFF)
ORYN_BASE(Light, surfaceToolbar, 0xFF, 0xFF, 0xFF)
ORYN_BASE(Light, surfacePanel, 0xFF, 0xFF, 0xFF)
ORYN_BASE(Light, surfaceHover, 0xEE, 0xEE, 0xF0)
ORYN_BASE(Light, surfaceElevated, 0xEE, 0xEE, 0xF0)
ORYN_BASE(Light, surfaceControl, 0xEE, 0xEE, 0xF0)
ORYN_BASE(Light, surfaceInput, 0xF4, 0xF4, 0xF6)
ORYN_BASE(Light, surfaceRuler, 0xF0, 0xF0, 0xF2)
ORYN_BASE(Light, surfaceAi, 0xF6, 0xF2, 0xFA)
ORYN_BASE(Light, border, 0xE2, 0xE2, 0xE4)
ORYN_BASE(Light, borderDefault, 0xE2, 0xE2, 0xE4)
ORYN_BASE(Light, borderSoft, 0xEC, 0xEC, 0xEF)
ORYN_BASE(Light, borderSubtle, 0xEC, 0xEC, 0xEF)
ORYN_BASE(Light, borderPanel, 0xEC, 0xEC, 0xEF)
ORYN_BASE(Light, borderStrong, 0xE5, 0xE5, 0xE7)
ORYN_BASE(Light, borderAi, 0xD1, 0xC6, 0xDD)
ORYN_BASE(Light, textPrimary, 0x1C, 0x1C, 0x1E)
ORYN_BASE(Light, textSecond, 0x48, 0x48, 0x4A)
ORYN_BASE(Light, textTertiary, 0x8E, 0x8E, 0x93)
ORYN_BASE(Light, iconPrimary, 0x1C, 0x1C, 0x1E)
ORYN_BASE(Light, iconSecondary, 0x48, 0x48, 0x4A)
ORYN_BASE(Light, accent, 0x4F, 0x86, 0xC8)
ORYN_BASE(Light, accentMuted, 0xE5, 0xED, 0xF7)
ORYN_BASE(Light, aiPurple, 0x8E, 0x57, 0xC3)
ORYN_BASE(Light, aiMag, 0xC6, 0x66, 0x91)
ORYN_BASE(Light, green, 0x4F, 0x9C, 0x6D)
ORYN_BASE(Light, red, 0xB7, 0x5C, 0x50)
ORYN_BASE(Light, orange, 0xB8, 0x84, 0x3F)
ORYN_BASE(Light, teal, 0x51, 0x91, 0xB1)
ORYN_BASE(Light, yellow, 0x9E, 0x8A, 0x3F)

#undef ORYN_BASE
#undef ORYN_ALIAS
#undef ORYN_DERIVED

} // namespace oryn
