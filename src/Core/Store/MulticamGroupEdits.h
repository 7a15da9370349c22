#pragma once

#include "Core/Models/Timeline/MulticamClipGroup.h"

#include <optional>

namespace oryn {

class EditorStore;

/// The angle editor's writes to the current timeline, each one undo step.
namespace MulticamGroupEdits {

/// The group of the current timeline with that id; none without one.
std::optional<MulticamClipGroup> group(const EditorStore& store, const QString& groupID);
/// Replaces the group of the same id in the current timeline as the step
/// "Edit Multicam Group". False (nothing recorded) without a current timeline, a
/// group of that id, or a change.
bool writeGroup(EditorStore& store, const MulticamClipGroup& group);
/// Stores the cuts as the group's switch markers as the step "Apply Multicam Switches".
bool applySwitches(EditorStore& store, const QString& groupID, const QList<MulticamSwitchMarker>& markers);

} // namespace MulticamGroupEdits

} // namespace oryn
