#pragma once

namespace oryn {

class ORYNEditorLayout;

/// The editor window's "Project Notes" sheet, kept with the open project's package.
namespace ProjectNotesSheet {
/// Makes the sheet behind "showProjectNotesPanel" showable in `layout`.
void install(ORYNEditorLayout& layout);
} // namespace ProjectNotesSheet

} // namespace oryn
