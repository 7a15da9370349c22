#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

namespace {

MenuEntry appItem(QString title, QString shortcut, MenuAppAction action, MenuEnabledRule rule)
{
    MenuEntry e = item(std::move(title), std::move(shortcut), QString());
    e.item.appAction = action;
    e.item.enabled = rule;
    return e;
}

} // namespace

QList<MenuEntry> fileMenu()
{
    return {
        appItem(u"New Project"_s, u"Command+\"n\""_s, MenuAppAction::newProject, MenuEnabledRule::notLoginGate),
        appItem(u"Open"_s, u"Command+Return"_s, MenuAppAction::openSelected,
                MenuEnabledRule::projectBrowserWithSelection),
        appItem(u"Open File…"_s, u"Command+\"o\""_s, MenuAppAction::openFile, MenuEnabledRule::projectBrowser),
        appItem(u"Back to Projects"_s, QString(), MenuAppAction::backToProjects, MenuEnabledRule::workspace),
        item(u"New Window"_s, u"Option+Command+\"n\""_s, u"openReferenceWindow"_s),
        separator(),
        item(u"Effects Browser"_s, u"Command+\"5\""_s, u"showEffectsBrowser"_s),
        item(u"Generators…"_s, u"Option+Command+\"u\""_s, u"showGenerators"_s),
        item(u"Three-Point Edit…"_s, u"Option+Command+\"q\""_s, u"showThreePointEdit"_s),
        item(u"Save Project"_s, u"Command+\"s\""_s, u"saveProject"_s),
        item(u"Save a Version"_s, u"Option+Command+\"s\""_s, u"saveVersion"_s),
        appItem(u"Import…"_s, u"Shift+Command+\"i\""_s, MenuAppAction::importProject, MenuEnabledRule::projectBrowser),
        item(u"Import Media…"_s, u"Command+\"i\""_s, u"importMedia"_s),
        item(u"Import ORYNXML…"_s, u"Option+Command+\"i\""_s, u"importFCPXML"_s),
        item(u"Import Captions (SRT/VTT)…"_s, u"Shift+Command+\"i\""_s, u"importCaptionsSRT"_s),
        separator(),
        item(u"Export…"_s, u"Command+\"e\""_s, u"exportProject"_s),
        item(u"Export EDL…"_s, QString(), u"exportEDL"_s),
        item(u"Export Markers as CSV…"_s, QString(), u"exportMarkersCSV"_s),
        item(u"Export Captions as SRT…"_s, u"Shift+Command+\"e\""_s, u"exportCaptionsSRT"_s),
        item(u"Export Captions as WebVTT…"_s, QString(), u"exportCaptionsVTT"_s),
        separator(),
        item(u"Manage Proxies…"_s, u"Option+Shift+Command+\"p\""_s, u"showProxyManager"_s),
    };
}

QList<MenuEntry> editMenu()
{
    return {
        item(u"Undo"_s, u"Command+\"z\""_s, u"undo"_s),
        item(u"Redo"_s, u"Shift+Command+\"z\""_s, u"redo"_s),
        item(u"Copy"_s, u"Command+\"c\""_s, u"copySelection"_s),
        item(u"Cut"_s, u"Command+\"x\""_s, u"cutSelection"_s),
        item(u"Duplicate"_s, u"Command+\"d\""_s, u"duplicateSelection"_s),
        item(u"Paste at Playhead"_s, u"Command+\"v\""_s, u"pasteAtPlayhead"_s),
        item(u"Delete"_s, u"Delete"_s, u"deleteSelection"_s),
        separator(),
        item(u"Copy Grade"_s, u"Option+Command+\"c\""_s, u"copyGrade"_s),
        item(u"Paste Grade"_s, u"Option+Command+\"v\""_s, u"pasteGrade"_s),
    };
}

} // namespace oryn::menus

namespace oryn {

QList<Menu> menuBarModel()
{
    using namespace Qt::Literals::StringLiterals;
    return {
        {u"File"_s, menus::fileMenu(), u'f'}, {u"Edit"_s, menus::editMenu(), u'd'},
        {u"View"_s, menus::viewMenu(), u'v'}, {u"Clip"_s, menus::clipMenu(), u'c'},
        {u"Mark"_s, menus::markMenu(), u'a'}, {u"Modify"_s, menus::modifyMenu(), u'm'},
        {u"AI"_s, menus::aiMenu(), u'i'},     {u"Window"_s, menus::windowMenu(), u'n'},
        {u"Help"_s, menus::helpMenu(), u'h'},
    };
}

} // namespace oryn
