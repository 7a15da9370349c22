#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

MenuLayout windowLayout()
{
    return {
        // The project's properties (10), then the project's and output panels.
        group(u"projectAndOutput"_s, {{10, command(u"showProjectProperties"_s)}}),
        separator(),
        group(u"versions"_s),
        separator(),
        group(u"tools"_s),
        separator(),
        group(u"customising"_s),
        separator(),
        group(u"settings"_s),
        separator(),
    };
}

MenuLayout helpLayout()
{
    MenuEntry about = item(u"About ORYN"_s, u""_s, QString());
    // The About box is the window's own, so it opens on every screen.
    about.item.appAction = MenuAppAction::about;
    about.item.enabled = MenuEnabledRule::always;
    // The keyboard help (20) follows.
    return {group(u"help"_s, {{10, about}})};
}

} // namespace oryn::menus
