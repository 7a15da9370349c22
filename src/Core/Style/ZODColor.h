#pragma once

#include "Core/Style/EditorColorScheme.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

namespace oryn {

/// The palette every view draws with, by token name: the one home of the editor's
/// colours. Each token has a dark value and a bright one; a token answers in the
/// current scheme (`scheme()`), which the theme setting chooses for the whole
/// program and a window that keeps its own look (the settings sheet, always dark)
/// overrides for its own thread while it builds and paints. Values are built once
/// on first use (function-local statics, so thread-safe) and never change; only the
/// choice between them does. Alias tokens return the very colour of their source;
/// derived tokens are their source with an opacity applied. Design systems never
/// change these values.
struct ZODColor {
    /// The scheme tokens answer in on this thread: a live `SchemeScope`'s, else the
    /// program's.
    static EditorColorScheme scheme();
    /// The program's scheme, for every thread (the theme sets it; dark at start).
    static EditorColorScheme programScheme();
    static void setProgramScheme(EditorColorScheme scheme);

    /// While it lives, tokens read on this thread answer in `scheme`.
    class SchemeScope {
    public:
        explicit SchemeScope(EditorColorScheme scheme);
        ~SchemeScope();
        SchemeScope(const SchemeScope&) = delete;
        SchemeScope& operator=(const SchemeScope&) = delete;

    private:
        int m_previous;
    };

    /// What a colour is used for, to tell apart tokens that share a value in one
    /// scheme but not in the other (`bgLift` and `border` are both #3A3A3C dark).
    enum class Use { text, fill, border };
    /// `color` read as a token's value in `from` and given as that token's value in
    /// `to`, its opacity kept. Tokens of that use are looked at first, then the hues,
    /// then (for fills and borders) the other of the two; text stays text, and text
    /// in a ground's colour stays as it is. A grey that is no token's (three nearly
    /// equal components, neither black nor white) turns over: c becomes 1 - c. Any
    /// other colour comes back unchanged. Widgets
    /// that keep a colour they were given follow a change of scheme with this.
    static QColor counterpart(const QColor& color, EditorColorScheme from, EditorColorScheme to, Use use);

    /// An sRGB colour from 0-1 components and an opacity.
    static QColor literal(double red, double green, double blue, double opacity = 1.0);
    /// `color` with its opacity multiplied by `opacity` (the platform's colour-opacity operation).
    static QColor withOpacity(const QColor& color, double opacity);

    // Backgrounds
    static const QColor& bgDeep();
    static const QColor& bgPanel();
    static const QColor& bgLift();
    static const QColor& bgHi();
    static const QColor& bg();
    static const QColor& bgHover();
    static const QColor& bgToolbar();
    static const QColor& bgSelected();
    // Surfaces
    static const QColor& surfaceChrome();
    static const QColor& surfaceToolbar();
    static const QColor& surfacePanel();
    static const QColor& surfaceHover();
    static const QColor& surfaceElevated();
    static const QColor& surfaceControl();
    static const QColor& surfaceInput();
    static const QColor& surfaceRuler();
    static const QColor& surfaceAi();
    // Borders
    static const QColor& border();
    static const QColor& borderDefault();
    static const QColor& borderSoft();
    static const QColor& borderSubtle();
    static const QColor& borderPanel();
    static const QColor& borderStrong();
    static const QColor& borderAi();
    // Text and icons
    static const QColor& textPrimary();
    static const QColor& textSecond();
    static const QColor& textTertiary();
    static const QColor& textSecondary();
    static const QColor& textDisabled();
    static const QColor& iconPrimary();
    static const QColor& iconSecondary();
    // Accent
    static const QColor& accent();
    static const QColor& accentMuted();
    static const QColor& primary();
    // AI
    static const QColor& aiPurple();
    static const QColor& aiMag();
    static const QColor& aiGold();
    static const QColor& aiGreen();
    /// Purple to magenta from the top-leading to the bottom-trailing corner of `area`.
    static QLinearGradient aiGradient(const QRectF& area);
    // Status hues
    static const QColor& green();
    static const QColor& red();
    static const QColor& orange();
    static const QColor& teal();
    static const QColor& yellow();
    static const QColor& warning();
    static const QColor& destructive();
    // Black and white, the same in both schemes: shadows, dimming layers and the
    // ground behind a picture; lines, handles and labels drawn over a picture or a
    // picture-dark canvas (a scope, a curve, a monitor).
    static const QColor& black();
    static const QColor& white();
    // Ink scale
    static const QColor& ink1();
    static const QColor& ink2();
    static const QColor& ink3();
    static const QColor& ink4();
    static const QColor& ink5();
    static const QColor& ink6();
    // Timeline roles
    static const QColor& roleTitle();
    static const QColor& roleBRoll();
    static const QColor& roleVideo();
    static const QColor& roleDialogue();
    static const QColor& roleMusic();
    static const QColor& roleSFX();

    struct RoleAlpha {
        static constexpr double full = 1.0;
        static constexpr double high = 0.8;
        static constexpr double mid = 0.6;
        static constexpr double low = 0.35;
        static constexpr double ghost = 0.18;
    };

    /// Light counterparts of the 34 base tokens: what the tokens above answer while
    /// the scheme is light.
    struct Light {
        static const QColor& bgDeep();
        static const QColor& bgPanel();
        static const QColor& bgLift();
        static const QColor& bgHi();
        static const QColor& surfaceChrome();
        static const QColor& surfaceToolbar();
        static const QColor& surfacePanel();
        static const QColor& surfaceHover();
        static const QColor& surfaceElevated();
        static const QColor& surfaceControl();
        static const QColor& surfaceInput();
        static const QColor& surfaceRuler();
        static const QColor& surfaceAi();
        static const QColor& border();
        static const QColor& borderDefault();
        static const QColor& borderSoft();
        static const QColor& borderSubtle();
        static const QColor& borderPanel();
        static const QColor& borderStrong();
        static const QColor& borderAi();
        static const QColor& textPrimary();
        static const QColor& textSecond();
        static const QColor& textTertiary();
        static const QColor& iconPrimary();
        static const QColor& iconSecondary();
        static const QColor& accent();
        static const QColor& accentMuted();
        static const QColor& aiPurple();
        static const QColor& aiMag();
        static const QColor& green();
        static const QColor& red();
        static const QColor& orange();
        static const QColor& teal();
        static const QColor& yellow();
    };
};

} // namespace oryn
