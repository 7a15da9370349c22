#pragma once

namespace oryn {

class EditorSession;
class ORYNTimelinePanel;

/// The timeline index of the editor window: built over the session's store and
/// installed in the timeline panel, its picks routed to the editor's own handlers.
namespace TimelineIndexWiring {

void install(EditorSession& session, ORYNTimelinePanel& panel);

} // namespace TimelineIndexWiring

} // namespace oryn
