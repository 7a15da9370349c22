#pragma once

// Every kind of edit the timeline agent takes, each with a request of its own on a
// timeline of any size, so the agent's benchmarks run the whole catalogue. Each
// request is written to reach its kind's work on the benchmark's project (its media,
// transcript, analysis and the library's styles): an edit of one undo step, or a
// report. A run whose answer is anything else (a refusal, "no edit") carries the
// reason as its error, and a case judged on it fails with that reason: it measured
// nothing. A kind added to AIEditType runs with its parameters' own defaults, which
// fails until a request that reaches its work is written here.

#include "AgentSandbox.h"
#include "Core/Models/AI/AIEditType.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Project/Project.h"
#include "PerfCounters.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn::test {
class MediaFixtures;
}

namespace oryn::bench {

/// The media files the agent's project points at, so that the kinds that read
/// pictures or sound (colour match, reframe, loudness, denoise) have them.
struct AgentBenchMedia {
    QList<QString> clips; ///< short camera clips with sound (flat colours with a tone)
    QString face; ///< a face moving over a grey picture, for the reframe; empty where none is installed
    QString music; ///< a sound file for the music clips
    bool empty() const { return clips.isEmpty(); }
};
/// Makes (once, in `fixtures`' folder) the files of AgentBenchMedia.
AgentBenchMedia agentBenchMedia(test::MediaFixtures& fixtures);

/// The project of the agent's benchmarks: `clips` storyline clips of 90 frames (a gap
/// every twentieth, 40 assets) under 20 music clips, with 2.5 transcript words a clip
/// over the first four fifths of the timeline (the last fifth is music alone). With
/// `media`, the assets are those files (the first the face, where there is one);
/// without it, paths that do not exist.
Project agentBenchProject(qint64 clips, const AgentBenchMedia& media = {});
/// The transcript of agentBenchProject(clips): one word in 25 a filler ("um").
QList<TranscriptWord> agentBenchWords(qint64 clips);
/// The analysis of agentBenchProject(clips) as the agent reads it: the transcript, a
/// host speaking while it runs, a shot per storyline clip (with its tension, subjects
/// and motion) and a tension curve of a scene per ten clips rising and falling, so
/// that highlights and chapters are there to find. `shots`: false leaves the shots out
/// (the beat grid then takes its tempo from the learned pace of cuts).
PerceptionGraph agentBenchGraph(qint64 clips, bool shots = true);

/// What a request's answer is when the kind did its work.
enum class AgentBenchAnswer {
    edit, ///< one undo step
    analysis, ///< a report (success, its message) and no step
    refusal, ///< the kind has no edit to make from a request alone; the answer says why
};

/// One request of one kind for a given timeline.
struct AgentBenchRequest {
    AIEditType::Payload payload;
    AgentBenchAnswer answer = AgentBenchAnswer::edit;
    double goalMs = 50; ///< the GUI thread's CPU at 2,000 clips
    /// For a refusal: a part of the message that shows the kind reached its own
    /// reason (not a missing clip or file).
    QString refusalSays;
    /// The analysis the request runs on has a shot per clip (see agentBenchGraph).
    bool graphShots = true;
    /// The learned pace of cuts the request runs under, where it is not the default.
    std::optional<double> cutsPerMinute;
    /// The kind hands its work to the protected-AI service: the request runs against
    /// a stand-in of it on a loopback port of this process (its job answered after
    /// three status polls, 5 ms apart).
    bool service = false;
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
    bool succeeded = false; ///< the answer's success
    qsizetype steps = 0; ///< undo steps the request left
    QString message; ///< the answer's
    /// What went wrong: the answer never came, or was not the one the request is
    /// written for (a refusal or "no edit" where the kind should have done its work).
    /// A case judged on such a run measures nothing: it fails with this reason.
    QString error;
};

/// "one step", "analysis: …" or "refused: …", for a case's printed line.
QString agentBenchAnswerText(const AgentBenchRun& run);

/// Applies the request of `kind` to `clips` clips on `media` (see agentBenchProject).
/// With `callgrindDump`, under callgrind, only the call counts and its figures are
/// written out as a dump of that name.
AgentBenchRun runAgentBenchRequest(qsizetype kind, AgentSandbox& sandbox, qint64 clips, const AgentBenchMedia& media,
                                   const char* callgrindDump = nullptr);

} // namespace oryn::bench
