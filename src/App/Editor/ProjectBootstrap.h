#pragma once

namespace oryn {

class EditorSession;

/// Makes sure the session's store holds a project with a current timeline before
/// material is brought in: without a project it creates one named after the
/// session's initial project name (1920 × 1080 at 30 fps, "Rec. 709") holding one
/// empty timeline, and selects a timeline when none is current. The playback
/// engine is configured for the current timeline either way. No undo step.
void ensureProjectAndTimeline(EditorSession& session);

} // namespace oryn
