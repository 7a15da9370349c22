#include "Core/Style/ZODColor.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace oryn {

namespace {

QColor rgb8(int r, int g, int b)
{
    return QColor::fromRgbF(static_cast<float>(r / 255.0), static_cast<float>(g / 255.0), static_cast<float>(b / 255.0),
                            1.0f);
}

constexpr int kNoScope = -1;
std::atomic<int> g_programScheme{static_cast<int>(EditorColorScheme::dark)};
thread_local int t_scopedScheme = kNoScope;

bool isLight()
{
    return ZODColor::scheme() == EditorColorScheme::light;
}

// Which tokens a colour may stand for when it follows a change of scheme.
enum class Family { background, border, text, hue };

struct BaseToken {
    QRgb dark;
    QRgb light;
    Family family;
};

// Every base token once, dark and bright; the token functions below and the
// counterpart lookup both read this table.
#define ORYN_TOKENS(X)                                                                                                 \
    X(bgDeep, 0x1C1C1E, 0xF4F4F6, background)                                                                          \
    X(bgPanel, 0x2C2C2E, 0xFFFFFF, background)                                                                         \
    X(bgLift, 0x3A3A3C, 0xEEEEF0, background)                                                                          \
    X(bgHi, 0x48484A, 0xE5E5E7, background)                                                                            \
    X(surfaceChrome, 0x2C2C2E, 0xFFFFFF, background)                                                                   \
    X(surfaceToolbar, 0x2C2C2E, 0xFFFFFF, background)                                                                  \
    X(surfacePanel, 0x2C2C2E, 0xFFFFFF, background)                                                                    \
    X(surfaceHover, 0x3A3A3C, 0xEEEEF0, background)                                                                    \
    X(surfaceElevated, 0x3A3A3C, 0xEEEEF0, background)                                                                 \
    X(surfaceControl, 0x3A3A3C, 0xEEEEF0, background)                                                                  \
    X(surfaceInput, 0x1C1C1E, 0xF4F4F6, background)                                                                    \
    X(surfaceRuler, 0x252527, 0xF0F0F2, background)                                                                    \
    X(surfaceAi, 0x37323C, 0xF6F2FA, background)                                                                       \
    X(border, 0x3A3A3C, 0xE2E2E4, border)                                                                              \
    X(borderDefault, 0x3A3A3C, 0xE2E2E4, border)                                                                       \
    X(borderSoft, 0x2A2A2C, 0xECECEF, border)                                                                          \
    X(borderSubtle, 0x2A2A2C, 0xECECEF, border)                                                                        \
    X(borderPanel, 0x2A2A2C, 0xECECEF, border)                                                                         \
    X(borderStrong, 0x48484A, 0xE5E5E7, border)                                                                        \
    X(borderAi, 0x52475B, 0xD1C6DD, border)                                                                            \
    X(textPrimary, 0xE5E5EA, 0x1C1C1E, text)                                                                           \
    X(textSecond, 0x939398, 0x48484A, text)                                                                            \
    X(textTertiary, 0x949496, 0x8E8E93, text)                                                                          \
    X(iconPrimary, 0xE5E5EA, 0x1C1C1E, text)                                                                           \
    X(iconSecondary, 0x8E8E93, 0x48484A, text)                                                                         \
    X(accent, 0x6BA0E0, 0x4F86C8, hue)                                                                                 \
    X(accentMuted, 0x353D49, 0xE5EDF7, background)                                                                     \
    X(aiPurple, 0xB07AD8, 0x8E57C3, hue)                                                                               \
    X(aiMag, 0xDF85A7, 0xC66691, hue)                                                                                  \
    X(green, 0x7DC998, 0x4F9C6D, hue)                                                                                  \
    X(red, 0xDC7A6D, 0xB75C50, hue)                                                                                    \
    X(orange, 0xE2A96B, 0xB8843F, hue)                                                                                 \
    X(teal, 0x85BBD2, 0x5191B1, hue)                                                                                   \
    X(yellow, 0xD6C071, 0x9E8A3F, hue)

#define ORYN_ROW(name, dark, light, family) BaseToken{dark, light, Family::family},
constexpr std::array kBaseTokens{ORYN_TOKENS(ORYN_ROW)};
#undef ORYN_ROW

QColor fromRgb(QRgb v)
{
    return rgb8(qRed(v), qGreen(v), qBlue(v));
}

// Greys that are no token's (the panels that name a grey by one number g, or by
// three nearly equal ones) turn over between the schemes: each component c becomes
// 1 - c, so a dark ground becomes a light one and the text on it keeps its
// distance. Pure black and white stay: they are shadows and the text on coloured
// buttons.
QColor neutralCounterpart(const QColor& color)
{
    const QRgba64 c = color.rgba64();
    const auto [low, high] = std::minmax({c.red(), c.green(), c.blue()});
    constexpr quint16 kNearlyEqual = 8 * 257;
    if (high - low > kNearlyEqual || (high == 0) || (low == 0xFFFF))
        return color;
    const auto turn = [](quint16 v) { return 1.0f - float(v) / 65535.0f; };
    return QColor::fromRgbF(turn(c.red()), turn(c.green()), turn(c.blue()), color.alphaF());
}

} // namespace

EditorColorScheme ZODColor::scheme()
{
    if (t_scopedScheme != kNoScope)
        return static_cast<EditorColorScheme>(t_scopedScheme);
    return programScheme();
}

EditorColorScheme ZODColor::programScheme()
{
    return static_cast<EditorColorScheme>(g_programScheme.load(std::memory_order_relaxed));
}

void ZODColor::setProgramScheme(EditorColorScheme scheme)
{
    g_programScheme.store(static_cast<int>(scheme), std::memory_order_relaxed);
}

ZODColor::SchemeScope::SchemeScope(EditorColorScheme scheme)
    : m_previous(t_scopedScheme)
{
    t_scopedScheme = static_cast<int>(scheme);
}

ZODColor::SchemeScope::~SchemeScope()
{
    t_scopedScheme = m_previous;
}

QColor ZODColor::counterpart(const QColor& color, EditorColorScheme from, EditorColorScheme to, Use use)
{
    if (from == to || !color.isValid())
        return color;
    const QRgb key = color.rgb() & 0xFFFFFFu;
    // Text only ever becomes text or a hue: white on an accent button is no panel.
    const Family first = use == Use::text ? Family::text : use == Use::border ? Family::border : Family::background;
    const Family last = use == Use::border ? Family::background : Family::border;
    const auto find = [&](Family family) -> const BaseToken* {
        for (const BaseToken& token : kBaseTokens) {
            const QRgb value = from == EditorColorScheme::light ? token.light : token.dark;
            if (value == key && token.family == family)
                return &token;
        }
        return nullptr;
    };
    const BaseToken* match = find(first);
    if (!match)
        match = find(Family::hue);
    if (!match && use != Use::text)
        match = find(last);
    // Text in a ground's colour (dark text on an accent chip) stays as it is.
    if (!match && use == Use::text && (find(Family::background) || find(Family::border)))
        return color;
    if (!match)
        return neutralCounterpart(color);
    QColor out = fromRgb(to == EditorColorScheme::light ? match->light : match->dark);
    out.setAlphaF(color.alphaF());
    return out;
}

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

// Each value is a function-local static: built once, thread-safe, on first read.
// A base token answers with its dark or its bright value, the bright one being the
// `Light` token of the same name.
#define ORYN_BASE(name, dark, light, family)                                                                           \
    const QColor& ZODColor::Light::name()                                                                              \
    {                                                                                                                  \
        static const QColor c = fromRgb(light);                                                                        \
        return c;                                                                                                      \
    }                                                                                                                  \
    const QColor& ZODColor::name()                                                                                     \
    {                                                                                                                  \
        static const QColor c = fromRgb(dark);                                                                         \
        return isLight() ? Light::name() : c;                                                                          \
    }
ORYN_TOKENS(ORYN_BASE)
#undef ORYN_BASE

#define ORYN_ALIAS(name, source)                                                                                       \
    const QColor& ZODColor::name()                                                                                     \
    {                                                                                                                  \
        return source();                                                                                               \
    }
#define ORYN_DERIVED(name, source, opacity)                                                                            \
    const QColor& ZODColor::name()                                                                                     \
    {                                                                                                                  \
        static const QColor dark = [] {                                                                                \
            SchemeScope scope(EditorColorScheme::dark);                                                                \
            return withOpacity(source(), opacity);                                                                     \
        }();                                                                                                           \
        static const QColor light = [] {                                                                               \
            SchemeScope scope(EditorColorScheme::light);                                                               \
            return withOpacity(source(), opacity);                                                                     \
        }();                                                                                                           \
        return isLight() ? light : dark;                                                                               \
    }

ORYN_ALIAS(bg, bgDeep)
ORYN_ALIAS(bgHover, bgLift)
ORYN_ALIAS(bgToolbar, bgPanel)
ORYN_DERIVED(bgSelected, accent, 0.32)

ORYN_ALIAS(textSecondary, textSecond)
ORYN_DERIVED(textDisabled, textSecond, 0.55)

ORYN_ALIAS(primary, accent)
ORYN_ALIAS(aiGold, orange)
ORYN_ALIAS(aiGreen, green)
ORYN_ALIAS(warning, orange)
ORYN_ALIAS(destructive, red)

const QColor& ZODColor::black()
{
    static const QColor colour = rgb8(0, 0, 0);
    return colour;
}

const QColor& ZODColor::white()
{
    static const QColor colour = rgb8(255, 255, 255);
    return colour;
}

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
    g.setColorAt(0.0, aiPurple());
    g.setColorAt(1.0, aiMag());
    return g;
}

#undef ORYN_ALIAS
#undef ORYN_DERIVED
#undef ORYN_TOKENS

} // namespace oryn
