#pragma once

namespace oryn {

class EditorHandlers;
class ORYNEditorLayout;

/// Registers the window's clip property sheets (change duration, custom speed,
/// rename, retime editor), the project properties and voice-over sheets with
/// their window-state drafts and handlers, and the keyboard help panel.
namespace ClipPropertySheets {
void install(ORYNEditorLayout& layout, EditorHandlers& handlers);
} // namespace ClipPropertySheets

} // namespace oryn
