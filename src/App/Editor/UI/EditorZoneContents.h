#pragma once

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

} // namespace EditorZoneContents

} // namespace oryn
