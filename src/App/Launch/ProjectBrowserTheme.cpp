/*
 * Defines the project browser's palette and picks the action button's colors and opacity from its
 * state. Two macros generate the palette accessors, one from literal RGB values and one from a
 * ZODColor shade with an opacity. The button style methods check in a fixed order: disabled first,
 * then primary, then secondary, so a disabled button ignores both its kind and the press.
 */
#include "App/Launch/ProjectBrowserTheme.h"

#include "Core/Style/ZODColor.h"

namespace oryn {

// The color is a function-local static, built on the first call and kept until the program ends,
// so callers may hold on to the returned reference.
#define ORYN_BROWSER_RGB(name, r, g, b)                                                                                \
    const QColor& ProjectBrowserTheme::name()                                                                          \
    {                                                                                                                  \
        static const QColor c = ZODColor::literal(r, g, b);                                                            \
        return c;                                                                                                      \
    }
// `source` is looked up in ZODColor, not in this palette. That is why textPrimary can be derived
// from textPrimary without calling itself.
#define ORYN_BROWSER_DERIVED(name, source, opacity)                                                                    \
    const QColor& ProjectBrowserTheme::name()                                                                          \
    {                                                                                                                  \
        static const QColor c = ZODColor::withOpacity(ZODColor::source(), opacity);                                    \
        return c;                                                                                                      \
    }

ORYN_BROWSER_RGB(canvas, 0.05, 0.056, 0.068)
ORYN_BROWSER_RGB(canvasElevated, 0.062, 0.071, 0.089)
ORYN_BROWSER_RGB(toolbar, 0.07, 0.078, 0.092)
ORYN_BROWSER_RGB(panel, 0.086, 0.096, 0.114)
ORYN_BROWSER_RGB(card, 0.098, 0.11, 0.13)
ORYN_BROWSER_RGB(cardElevated, 0.12, 0.133, 0.155)
ORYN_BROWSER_RGB(searchField, 0.052, 0.058, 0.071)
ORYN_BROWSER_RGB(accent, 0.34, 0.62, 0.86)
ORYN_BROWSER_DERIVED(pill, textPrimary, 0.055)
ORYN_BROWSER_DERIVED(selectedSidebar, textPrimary, 0.16)
ORYN_BROWSER_DERIVED(stroke, textPrimary, 0.11)
ORYN_BROWSER_DERIVED(strokeStrong, textPrimary, 0.2)
ORYN_BROWSER_DERIVED(textPrimary, textPrimary, 0.92)
ORYN_BROWSER_DERIVED(textSecondary, textPrimary, 0.74)
ORYN_BROWSER_DERIVED(textMuted, textSecond, 0.8)

#undef ORYN_BROWSER_RGB
#undef ORYN_BROWSER_DERIVED

namespace {
using T = ProjectBrowserTheme;
QColor at(const QColor& c, double opacity)
{
    return ZODColor::withOpacity(c, opacity);
}
} // namespace

// A press dims a primary label (0.95 to 0.88) but strengthens a secondary one, which goes from
// textSecondary to textPrimary.
QColor ProjectBrowserActionButtonStyle::labelColor(bool pressed) const
{
    if (!isEnabled)
        return T::textMuted();
    if (primary)
        return at(ZODColor::textPrimary(), pressed ? 0.88 : 0.95);
    return pressed ? T::textPrimary() : T::textSecondary();
}

// The two kinds react in opposite ways: a press lowers the accent fill from 0.88 to 0.74 and
// raises the panel fill from 0.82 to 0.94.
QColor ProjectBrowserActionButtonStyle::backgroundColor(bool pressed) const
{
    if (!isEnabled)
        return at(T::panel(), 0.46);
    if (primary)
        return at(T::accent(), pressed ? 0.74 : 0.88);
    return at(T::panel(), pressed ? 0.94 : 0.82);
}

// Here a press strengthens both kinds, by using the palette color as it is in place of its reduced
// variant.
QColor ProjectBrowserActionButtonStyle::borderColor(bool pressed) const
{
    if (!isEnabled)
        return at(T::stroke(), 0.4);
    if (primary)
        return pressed ? T::accent() : at(T::accent(), 0.9);
    return pressed ? T::stroke() : at(T::stroke(), 0.88);
}

// One value for both kinds, returned apart from the colors above, which carry opacities of their
// own.
double ProjectBrowserActionButtonStyle::opacity(bool pressed) const
{
    if (!isEnabled)
        return 0.7;
    return pressed ? 0.86 : 1.0;
}

} // namespace oryn
