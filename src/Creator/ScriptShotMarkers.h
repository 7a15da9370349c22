#pragma once

#include "Creator/ShotBreakdownItem.h"

#include <QList>

namespace oryn {

class EditorStore;

/// What the editor does with the script breaker's accepted shots: one orange
/// marker per shot, "Shot N: <type>", its note the script line, the first at the
/// playhead and each next one after the previous shot's duration, all as one undo
/// step "Accept Script Shots". False (nothing changed) without a timeline or shots.
namespace ScriptShotMarkers {

inline constexpr const char* kUndoName = "Accept Script Shots";
inline constexpr const char* kColor = "#ff9500";

bool accept(EditorStore& store, const QList<ShotBreakdownItem>& shots);

} // namespace ScriptShotMarkers

} // namespace oryn
