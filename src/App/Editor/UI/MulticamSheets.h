#pragma once

namespace oryn {

class EditorHandlers;
class ORYNEditorLayout;

/// Registers the multicam angle editor as the sheet behind `showAngleEditor`: an
/// AngleEditorView over the group `angleEditorGroupID` of the current timeline,
/// whose group edits are undo steps "Edit Multicam Group" and whose Apply Cuts is
/// one step "Apply Multicam Switches", and whose Auto Sync lines the angles up by
/// their sound (MulticamHandlers::syncAngles). Without such a group the sheet is
/// empty.
namespace MulticamSheets {
void install(ORYNEditorLayout& layout, EditorHandlers& handlers);
} // namespace MulticamSheets

} // namespace oryn
