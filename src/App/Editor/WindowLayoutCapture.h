#pragma once

#include "Core/Models/Workspace/WindowLayoutPreset.h"
#include "Core/Models/Workspace/WorkspaceLayout.h"

#include <QSizeF>

namespace oryn {

class EditorSession;
struct EditorWindowState;

/// Workspace layouts and window layout presets made from the editor window's state,
/// and put back into it. The window measures its zones in points; a preset stores
/// them as fractions of the window's size. What the window cannot change (the
/// browser and the timeline always show) is captured as shown and ignored on apply.
namespace WindowLayoutCapture {

/// The window as a workspace layout named `name`; `windowHeight` gives the browser
/// row's height (the window's height above the timeline).
WorkspaceLayout workspaceLayout(const EditorWindowState& state, const QString& name, double windowHeight);
/// Sets the window's zones from `layout` (one window-state change).
void applyWorkspaceLayout(EditorSession& session, const WorkspaceLayout& layout, double windowHeight);

WindowLayoutPreset windowPreset(const EditorWindowState& state, const QString& name, QSizeF window);
void applyWindowPreset(EditorSession& session, const WindowLayoutPreset& preset, QSizeF window);

} // namespace WindowLayoutCapture
} // namespace oryn
