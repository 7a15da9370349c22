#pragma once

namespace oryn {

class EditorHandlers;
class ORYNEditorLayout;

/// Registers the window's clip property sheets (change duration, custom speed,
/// rename, retime editor) and the project properties and voice-over sheets
/// with their window-state drafts and handlers.
void installClipPropertySheets(ORYNEditorLayout& layout, EditorHandlers& handlers);

} // namespace oryn
