#pragma once

namespace oryn {

class ORYNEditorLayout;

/// Registers the command palette and the keyboard remap sheets of the window.
namespace KeyboardSheets {
void install(ORYNEditorLayout& layout);
} // namespace KeyboardSheets

} // namespace oryn
