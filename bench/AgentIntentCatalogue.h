#pragma once

// Every kind of edit the timeline agent takes, each with a request of its own on a
// timeline of any size, so the agent's benchmarks run the whole catalogue: a kind
// added to AIEditType is measured as soon as it exists, with its parameters' own
// defaults until a request that reaches its real work is written here.

#include "AgentSandbox.h"
#include "Core/Models/AI/AIEditType.h"
#include "Core/Models/Project/Project.h"
#include "PerfCounters.h"

#include <QList>
#include <QString>

namespace oryn::bench {

/// The project of the agent's benchmarks: `clips` storyline clips of 90 frames (a gap
/// every twentieth, 40 assets) under 20 music clips, with 2.5 transcript words a clip.
Project agentBenchProject(qint64 clips);
/// The transcript of agentBenchProject(clips): one word in 25 a filler ("um").
QList<TranscriptWord> agentBenchWords(qint64 clips);

/// One request of one kind for a given timeline.
struct AgentBenchRequest {
    AIEditType::Payload payload;
    /// The request makes one undo step (a request written to reach the kind's
    /// work); false for a kind that answers or refuses without an edit.
    bool edits = false;
    double goalMs = 50; ///< the GUI thread's CPU at 2,000 clips
};

/// How many kinds the agent takes (AIEditType's cases).
qsizetype agentBenchKindCount();
/// The kind's own name ("setSpeed", …).
QString agentBenchKindName(qsizetype kind);
/// The request of `kind` for `timeline`.
AgentBenchRequest agentBenchRequest(qsizetype kind, const Timeline& timeline);

/// One request applied to a fresh store of some clips: the GUI thread's cost of
/// the call, until its answer, and how it ended.
struct AgentBenchRun {
    double wallMs = 0;
    double cpuMs = 0;
    Counts counts; ///< the GUI thread's, where the processor counts them
    bool edited = false; ///< succeeded with one undo step
    QString message; ///< the answer's
    QString error; ///< what went wrong: the answer never came, or a request that edits did not
};

/// Applies the request of `kind` to `clips` clips. With `callgrindDump`, under
/// callgrind, only the call counts and its figures are written out as a dump of
/// that name.
AgentBenchRun runAgentBenchRequest(qsizetype kind, AgentSandbox& sandbox, qint64 clips,
                                   const char* callgrindDump = nullptr);

} // namespace oryn::bench
