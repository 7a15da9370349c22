#include "Theme/OrynDesktopLook.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Theme/KeyboardFocusRing.h"
#include "Theme/UnfocusedSliderWheel.h"

#include <QApplication>
#include <QStyleFactory>
#include <QToolTip>

namespace oryn {

OrynDesktopStyle::OrynDesktopStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int OrynDesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_Menu_Scrollable:
    case SH_MenuBar_AltKeyNavigation:
    case SH_UnderlineShortcut:
    case SH_Menu_SloppySubMenus: return 1;
    case SH_Menu_FadeOutOnHide:
    // An etched shadow under disabled text reads as a blurred double image on the
    // dark surfaces; the dimmer colour alone marks an item as unavailable.
    case SH_EtchDisabledText: return 0;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QPalette OrynDesktopLook::palette()
{
    QPalette p;
    const auto both = [&p](QPalette::ColorRole role, const QColor& color) {
        p.setColor(QPalette::Active, role, color);
        p.setColor(QPalette::Inactive, role, color);
        p.setColor(QPalette::Disabled, role, color);
    };
    both(QPalette::Window, ZODColor::bgPanel());
    both(QPalette::Base, ZODColor::surfaceInput());
    both(QPalette::AlternateBase, ZODColor::bgLift());
    both(QPalette::Button, ZODColor::surfaceControl());
    both(QPalette::ToolTipBase, ZODColor::bgLift());
    both(QPalette::ToolTipText, ZODColor::textPrimary());
    both(QPalette::Highlight, ZODColor::accent());
    both(QPalette::HighlightedText, QColor(Qt::white));
    both(QPalette::Link, ZODColor::accent());
    both(QPalette::LinkVisited, ZODColor::aiPurple());
    both(QPalette::BrightText, ZODColor::red());
    // Bevel shades of the base style: lighter than the surface above it, darker below.
    both(QPalette::Light, ZODColor::bgHi());
    both(QPalette::Midlight, ZODColor::bgLift());
    both(QPalette::Mid, ZODColor::borderSubtle());
    both(QPalette::Dark, ZODColor::bgDeep());
    both(QPalette::Shadow, QColor(0, 0, 0));
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, ZODColor::textPrimary());
        p.setColor(group, QPalette::Text, ZODColor::textPrimary());
        p.setColor(group, QPalette::ButtonText, ZODColor::textPrimary());
        p.setColor(group, QPalette::PlaceholderText, ZODColor::textTertiary());
    }
    // Disabled text stays readable on the dark surfaces, just clearly dimmer.
    const QColor disabled = ZODColor::withOpacity(ZODColor::textSecond(), 0.7);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Disabled, QPalette::PlaceholderText, ZODColor::withOpacity(ZODColor::textTertiary(), 0.5));
    p.setColor(QPalette::Disabled, QPalette::Highlight, ZODColor::accentMuted());
    p.setColor(QPalette::Inactive, QPalette::Highlight, ZODColor::accentMuted());
    return p;
}

void OrynDesktopLook::install()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || qobject_cast<OrynDesktopStyle*>(QApplication::style()))
        return;
    OrynSymbols::installTheme();
    QApplication::setStyle(new OrynDesktopStyle);
    QApplication::setPalette(palette());
    QToolTip::setPalette(palette());
    app->installEventFilter(new UnfocusedSliderWheel(app));
    app->installEventFilter(new KeyboardFocusRing(app));
    // No application style sheet: it would take over the palettes that kit widgets set
    // on themselves (their label colours), and the proxy style already gives menus their
    // scrolling.
}

} // namespace oryn
