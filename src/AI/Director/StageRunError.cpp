/*
 * Turns a failure reason and its detail into the text shown to the user, which
 * ProductionStageRunner::skipResult() also uses as its warning.
 */
#include "AI/Director/StageRunError.h"

namespace oryn {

QString StageRunError::errorDescription() const
{
    switch (reason) {
    case Reason::unknownStage: return QStringLiteral("Unknown production stage: ") + detail;
    case Reason::stageSkipped: return QStringLiteral("Stage skipped: ") + detail;
    case Reason::intentFailed: return QStringLiteral("Intent execution failed: ") + detail;
    case Reason::transactionRolledBack: return QStringLiteral("Transaction rolled back: ") + detail;
    case Reason::perceptionBuildFailed: return QStringLiteral("PerceptionGraph build failed");
    case Reason::noClipsOnTimeline: return QStringLiteral("No clips on timeline to process");
    // The only reason whose wording depends on the detail: "no speech" gives "No transcript: no
    // speech", an empty detail gives the advice to transcribe first.
    case Reason::noTranscript:
        return detail.isEmpty() ? QStringLiteral("No transcript \u2014 transcribe the timeline first")
                                : QStringLiteral("No transcript: ") + detail;
    case Reason::cancelled: return QStringLiteral("Cancelled by user");
    }
    // Reached only for a value outside the enumeration, as each reason returns above.
    return {};
}

} // namespace oryn
