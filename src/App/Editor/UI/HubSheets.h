#pragma once

namespace oryn {

class ORYNEditorLayout;

/// Registers the hub's window sheets (the Activity Center and the approval inbox
/// over the shared activity log and approval register, the universal search over
/// the window's document) and puts the quick-action button in the window's
/// bottom-right corner. Search and quick actions hand their commands to
/// HubCommandHandler.
namespace HubSheets {
void install(ORYNEditorLayout& layout);
} // namespace HubSheets

} // namespace oryn
