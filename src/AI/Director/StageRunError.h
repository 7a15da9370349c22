#pragma once

#include <QString>

namespace oryn {

/// Why a production stage did not finish.
struct StageRunError {
    enum class Reason {
        unknownStage,
        stageSkipped,
        intentFailed,
        transactionRolledBack,
        perceptionBuildFailed,
        noClipsOnTimeline,
        noTranscript,
        cancelled
    };

    Reason reason = Reason::intentFailed;
    /// The stage id, the skip reason or the failure detail; empty for the last four
    /// reasons, except why the recogniser heard nothing for `noTranscript`.
    QString detail;

    static StageRunError unknownStage(const QString& stageId) { return {Reason::unknownStage, stageId}; }
    static StageRunError stageSkipped(const QString& why) { return {Reason::stageSkipped, why}; }
    static StageRunError intentFailed(const QString& detail) { return {Reason::intentFailed, detail}; }
    static StageRunError transactionRolledBack(const QString& detail)
    {
        return {Reason::transactionRolledBack, detail};
    }
    static StageRunError perceptionBuildFailed() { return {Reason::perceptionBuildFailed, {}}; }
    static StageRunError noClipsOnTimeline() { return {Reason::noClipsOnTimeline, {}}; }
    /// No transcript could be had; `why` says what stopped the recogniser, when it ran.
    static StageRunError noTranscript(const QString& why = {}) { return {Reason::noTranscript, why}; }
    /// The user cancelled the run while the stage ran; never turned into a skip.
    static StageRunError cancelled() { return {Reason::cancelled, {}}; }

    /// The text shown to the user: "Unknown production stage: foo", "No clips on timeline to process", ...
    QString errorDescription() const;

    bool operator==(const StageRunError&) const = default;
};

} // namespace oryn
