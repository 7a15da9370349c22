#pragma once

#include "Core/Models/AI/PerceptionGraph.h"

#include <QFuture>
#include <QString>

#include <atomic>
#include <memory>

namespace oryn {

class EditorStore;
class PerceptionMedia;
struct Timeline;

/// Where the agent's operations get the perception graph of the timeline they
/// work on.
///
/// A graph that already describes that timeline as it is now is reused: the
/// store's published graph when it was built at the store's current mutation
/// count, or the last graph built here for the same store, timeline and count (one
/// kept with the transcript and one without).
/// Otherwise the perception builder reads the store's media and transcript and
/// builds one off the GUI thread; the cancel flag stops it early. A graph built
/// here is kept here only and never replaces the store's own.
///
/// graph() is called on the GUI thread; the build finishes on the builder's
/// threads, so the kept graph is guarded.
class AgentGraphSource {
public:
    AgentGraphSource();
    ~AgentGraphSource();

    /// Where pictures and sound come from (local files by default).
    void setMedia(std::shared_ptr<PerceptionMedia> media);

    /// The graph of `timeline`, which the store holds as its current timeline at
    /// the store's current mutation count. The project id is the open project's,
    /// or "tmp" without one. Without `words` the graph is made with no transcript
    /// (and the store's own graph, which has one, is not taken).
    QFuture<PerceptionGraph> graph(const Timeline& timeline, const EditorStore& store,
                                   std::shared_ptr<std::atomic<bool>> cancel = {}, bool words = true);

    /// How many graphs were built here rather than reused.
    int buildCount() const;

private:
    struct Kept;
    struct State;

    std::shared_ptr<PerceptionMedia> m_media;
    std::shared_ptr<State> m_state;
};

} // namespace oryn
