#pragma once

#include <functional>
#include <vector>

namespace oryn {

class EditorHandlers;
class FloatingPanelRegistry;
class ORYNEditorLayout;

namespace EditorZoneContents {

/// Puts the session's views into an editor layout's zones: the media browser and
/// the sidebar, the inspector column, the floating panel host over the main
/// content, and the timeline canvas's edit handlers (gestures, clip menu, drops
/// from the browser). The views follow the session's window state; the layout
/// owns them. `handlers` must outlive the layout.
void fill(ORYNEditorLayout& layout, EditorHandlers& handlers, const FloatingPanelRegistry& registry);

/// The same as fill(): the sheets that menus and keys open at once, then a zone per
/// turn of the event loop, starting on the next one: made at once the zones are
/// several frames' work, and the window would not answer meanwhile.
void fillOverTurns(ORYNEditorLayout& layout, EditorHandlers& handlers, const FloatingPanelRegistry& registry);

/// fill()'s steps in their order: the sheets that menus and keys open, the
/// toolbar zone, the viewer zone, the timeline zone with its actions and
/// handlers, the timeline index, the browser and sidebar, the inspector with the
/// floating panel host, and last the sheets presented as the window opens.
std::vector<std::function<void()>> steps(ORYNEditorLayout& layout, EditorHandlers& handlers,
                                         const FloatingPanelRegistry& registry);

} // namespace EditorZoneContents

} // namespace oryn
