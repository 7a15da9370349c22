#pragma once

#include "TimelineCanvas/ClipContextAction.h"

#include <QString>

namespace oryn {

class EditorHandlers;
struct TimelineCanvasHandlers;

/// Which handler group carries out each item of a clip's context menu: the timeline
/// edits take most; tracking, synchronising and the angle editor go to multicam,
/// relinking to the relink handler, the precision editor to the precision edits,
/// match frame to the playhead's edits, the file manager to the timeline's files and
/// scene cuts to their detector. The window's canvas, the typed commands' clip
/// tokens and the tests all route through here, so an item reaches the same handler
/// whichever way it is chosen.
///
/// Main thread only.
namespace ClipMenuRoutes {

/// Whether some handler group carries out `action` (an item nothing carries out is
/// shown disabled).
bool handles(const ClipContextAction& action);
/// Carries out `action` on the clip with `clipID` by the group that owns it;
/// nothing for an action no group carries out.
void perform(EditorHandlers& handlers, const QString& clipID, const ClipContextAction& action);
/// The canvas's handlers of one session: the timeline edits' gestures, and every
/// context-menu item routed by perform(). They hold `handlers` weakly.
TimelineCanvasHandlers canvasHandlers(EditorHandlers& handlers);

} // namespace ClipMenuRoutes

} // namespace oryn
