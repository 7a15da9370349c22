#pragma once

namespace oryn {

class ORYNEditorLayout;

/// Registers the hub's window sheets: the Activity Center and the approval inbox,
/// over the shared activity log and approval register.
namespace HubSheets {
void install(ORYNEditorLayout& layout);
} // namespace HubSheets

} // namespace oryn
