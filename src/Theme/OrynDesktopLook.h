#pragma once

#include <QPalette>
#include <QProxyStyle>

namespace oryn {

/// The kit's look for everything the platform draws itself: the main window, menu
/// bar and menus, dialogs, tooltips, check boxes, slider handles, scroll bars. One
/// palette built from the kit tokens (in the scheme they answer in), on a Fusion base whose menus scroll instead of
/// wrapping into columns, so a long menu never covers the bar or runs off the screen.
class OrynDesktopStyle : public QProxyStyle {
    Q_OBJECT
public:
    OrynDesktopStyle();
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

struct OrynDesktopLook {
    /// The application palette in the current scheme: kit backgrounds, primary text,
    /// accent selection, dimmed disabled text.
    static QPalette palette();
    /// Installs the style, palette, icon theme and the sliders' wheel rule
    /// (UnfocusedSliderWheel) application-wide. Safe to call again;
    /// every window and the gallery call it before building widgets, so an offscreen
    /// render shows the same colours as the live window.
    static void install();
};

} // namespace oryn
