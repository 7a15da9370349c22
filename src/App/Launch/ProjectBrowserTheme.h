#pragma once

#include <QColor>

namespace oryn {

/// The project browser's palette, shared by the browser, its cards and its sheets.
struct ProjectBrowserTheme {
    static const QColor& canvas();
    static const QColor& canvasElevated();
    static const QColor& toolbar();
    static const QColor& panel();
    static const QColor& card();
    static const QColor& cardElevated();
    static const QColor& searchField();
    static const QColor& accent();
    static const QColor& pill();
    static const QColor& selectedSidebar();
    static const QColor& stroke();
    static const QColor& strokeStrong();
    static const QColor& textPrimary();
    static const QColor& textSecondary();
    static const QColor& textMuted();
};

/// The look of the browser's action buttons (primary: accent fill; secondary: panel
/// fill) by state; a disabled button takes the disabled look whatever its kind.
struct ProjectBrowserActionButtonStyle {
    bool primary = false;
    bool isEnabled = true;

    QColor labelColor(bool pressed) const;
    QColor backgroundColor(bool pressed) const;
    QColor borderColor(bool pressed) const;
    double opacity(bool pressed) const;
    double scale(bool pressed) const { return pressed ? 0.988 : 1.0; }
    /// The drop shadow's opacity (of ZODColor::bgDeep).
    double shadowOpacity(bool pressed) const { return pressed ? 0.0 : 0.12; }
};

/// The press looks of plain browser buttons and of icon buttons.
struct ProjectBrowserPressStyle {
    static double opacity(bool pressed) { return pressed ? 0.88 : 1.0; }
    static double scale(bool pressed) { return pressed ? 0.985 : 1.0; }
};
struct ProjectBrowserIconPressStyle {
    static double opacity(bool pressed) { return pressed ? 0.82 : 1.0; }
    static double scale(bool pressed) { return pressed ? 0.94 : 1.0; }
};

} // namespace oryn
