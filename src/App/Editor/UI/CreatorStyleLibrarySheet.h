#pragma once

namespace oryn {

class ORYNEditorLayout;

/// The editor window's "Creator Style Library" sheet.
namespace CreatorStyleLibrarySheet {
/// Makes the sheet behind "showCreatorStyleLibrary" showable in `layout`.
void install(ORYNEditorLayout& layout);
} // namespace CreatorStyleLibrarySheet

} // namespace oryn
