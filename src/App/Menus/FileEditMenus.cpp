/*
 * Builds two menu layouts, one for project and interchange commands and one for editing commands.
 * Entries are registry commands found by id, apart from a few that act on the application itself
 * and carry an action value, a key and an enabled rule of their own. Those go through a local
 * helper, since the registry lookup sets no action.
 */
#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

namespace {

MenuEntry appItem(QString title, QString shortcut, MenuAppAction action, MenuEnabledRule rule)
{
    // The slot stays empty because a set action is tested before the slot when an item is run or
    // its binding is checked. The rule has to be given, as a new item otherwise keeps the
    // workspace default.
    MenuEntry e = item(std::move(title), std::move(shortcut), QString());
    e.item.appAction = action;
    e.item.enabled = rule;
    return e;
}

} // namespace

MenuLayout fileLayout()
{
    // Keys written here are parsed when shortcuts are registered; one that does not parse makes
    // registerMenuShortcuts fail.
    return {
        appItem(u"New Project"_s, u"Command+\"n\""_s, MenuAppAction::newProject, MenuEnabledRule::notLoginGate),
        appItem(u"Open"_s, u"Command+Return"_s, MenuAppAction::openSelected,
                MenuEnabledRule::projectBrowserWithSelection),
        appItem(u"Open File…"_s, u"Command+\"o\""_s, MenuAppAction::openFile, MenuEnabledRule::projectBrowser),
        appItem(u"Back to Projects"_s, QString(), MenuAppAction::backToProjects, MenuEnabledRule::workspace),
        command(u"openReferenceWindow"_s),
        separator(),
        // The browsers and the three-point edit (10 … 30) come first.
        group(u"editingAndImport"_s,
              {
                  {40, command(u"saveProject"_s)},
                  {50, command(u"saveVersion"_s)},
                  {60,
                   appItem(u"Import…"_s, u"Shift+Command+\"i\""_s, MenuAppAction::importProject,
                           MenuEnabledRule::projectBrowser)},
                  {70, command(u"importMedia"_s)},
                  {80, command(u"importFCPXML"_s)},
                  {90, command(u"importCaptionsSRT"_s)},
                  {95, command(u"importCaptionsAtFileTimes"_s)},
              }),
        separator(),
        command(u"exportProject"_s),
        command(u"exportEDL"_s),
        command(u"exportMarkersCSV"_s),
        command(u"exportCaptionsSRT"_s),
        command(u"exportCaptionsVTT"_s),
        separator(),
        group(u"proxies"_s),
    };
}

MenuLayout editLayout()
{
    // There are no groups here: the bar's table gives this menu PanelMenu::none, so panels do not
    // join it.
    return {
        command(u"undo"_s),
        command(u"redo"_s),
        command(u"copySelection"_s),
        command(u"cutSelection"_s),
        command(u"duplicateSelection"_s),
        command(u"pasteAtPlayhead"_s),
        command(u"deleteSelection"_s),
        command(u"deselectAll"_s),
        separator(),
        command(u"copyGrade"_s),
        command(u"pasteGrade"_s),
    };
}

} // namespace oryn::menus
