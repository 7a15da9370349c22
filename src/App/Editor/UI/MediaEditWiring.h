#pragma once

#include <QString>

namespace oryn {

class EditorHandlers;
class ORYNEditorLayout;
struct BrowserPanelCallbacks;
struct SidebarCallbacks;
struct TimelinePanelActions;

/// How the browser's, sidebar's and timeline's media edits reach their handlers:
/// template tiles, rating and keywords; the sidebar's insert actions; template
/// drops; subclips; the precision editor and the relink sheet. Every
/// callback holds the handlers weakly.
namespace MediaEditWiring {

/// The browser's template tiles, rating control and keyword entry.
void addBrowserEditCallbacks(BrowserPanelCallbacks& callbacks, EditorHandlers& handlers);
/// The sidebar's title, generator and transition insert actions.
void addSidebarInsertCallbacks(SidebarCallbacks& callbacks, EditorHandlers& handlers);
/// Adds the template on a template drag identifier; false for any other text.
bool dropBrowserTemplate(const QString& text, EditorHandlers& handlers);
/// The timeline header's subclip button.
void addSubclipAction(TimelinePanelActions& actions, EditorHandlers& handlers);
/// The precision editor above the timeline and the media relink sheet.
void installMediaEditViews(ORYNEditorLayout& layout, EditorHandlers& handlers);

} // namespace MediaEditWiring

} // namespace oryn
