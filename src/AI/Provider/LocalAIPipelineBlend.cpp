// The provider blend: records the teacher's outputs in the in-house draft and, when
// the teacher leads, replaces its timeline with the teacher's proposal of the
// active milestone.

#include "AI/Provider/LocalAIPipeline.h"

#include "AI/Learning/LocalOSSTeacherVision.h"
#include "AI/Provider/LocalVisionMetrics.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QHash>

namespace oryn::LocalAIPipeline {

// Merges one teacher result into a copy of the in-house draft. Without a teacher result the draft
// comes back unchanged. With one, the teacher's outputs, the blend label and the source policy are
// recorded even when the in-house engine leads, while the timeline is replaced only when the
// teacher is primary, by the rule of the active milestone. The note and the pacing suggestions
// stay those of the in-house draft in either case.
LocalAIDraftSnapshot draftWithProviderContext(const LocalAIDraftSnapshot& inHouseDraft,
                                              const LocalVisionRuntimeConfig& runtimeConfig,
                                              PrimaryEngine providerUsedPrimary,
                                              const LocalOSSTeacherInferenceResult* teacherResult)
{
    if (!teacherResult)
        return inHouseDraft;
    const LocalVisionTeacherOutputs& outputs = teacherResult->outputs;
    LocalAIDraftSnapshot result = inHouseDraft;
    result.blendStrategy =
        rawValue(runtimeConfig.runtimeMode) + QStringLiteral("+") + rawValue(runtimeConfig.activeMilestone);

    if (providerUsedPrimary == PrimaryEngine::teacher) {
        QHash<QString, LocalAIDraftClip> byFile;
        // The first clip of a file wins, so a file that occurs twice in the timeline is looked up
        // by its earlier entry.
        for (const auto& clip : inHouseDraft.recommendedTimeline)
            if (!byFile.contains(clip.mediaFileURL))
                byFile.insert(clip.mediaFileURL, clip);
        switch (runtimeConfig.activeMilestone) {
        case LocalVisionMilestone::m1Ranking: {
            QList<LocalAIDraftClip> clips;
            // Keeps the draft about as long as the in-house one, limited by what the teacher
            // ranked: a count of 5 with 3 rankings gives 3 clips, and a count of 0 is raised to 1.
            const qsizetype count = std::min<qsizetype>(std::max<qint64>(1, inHouseDraft.summary.recommendationCount),
                                                        outputs.rankings.size());
            for (qsizetype i = 0; i < count; ++i) {
                const auto& item = outputs.rankings[i];
                const auto known = byFile.constFind(item.mediaFileURL);
                if (known != byFile.constEnd()) {
                    // A file the in-house draft already chose keeps its id, source range and lane;
                    // only the rationale and score change.
                    LocalAIDraftClip clip = known.value();
                    clip.rationale = QStringLiteral("Teacher ranking primary: ") + clip.rationale;
                    clip.draftScore = item.score;
                    clips.append(clip);
                } else {
                    // A file known only from the ranking has no range to reuse, so it gets a new
                    // id and the range 0 to 3 seconds.
                    clips.append({QUuid::createUuid(), item.mediaFileURL, item.mediaName, 0.0, 3.0,
                                  QStringLiteral("videoLane1"), QStringLiteral("Teacher ranking primary candidate."),
                                  item.score});
                }
            }
            result.recommendedTimeline = clips;
            break;
        }
        case LocalVisionMilestone::m2Trims:
            // A missing or empty list leaves the in-house timeline in place.
            if (outputs.trimSuggestions && !outputs.trimSuggestions->isEmpty()) {
                QList<LocalAIDraftClip> clips;
                for (const auto& trim : *outputs.trimSuggestions) {
                    const auto known = byFile.constFind(trim.mediaFileURL);
                    const bool has = known != byFile.constEnd();
                    // The end is held at least 0.1 s after the start, so a trim from 4.0 to 4.0
                    // becomes 4.0 to 4.1.
                    clips.append({has ? known->id : QUuid::createUuid(), trim.mediaFileURL,
                                  has ? known->mediaName : LocalVisionMetrics::mediaNameFromURLText(trim.mediaFileURL),
                                  trim.sourceStart, std::max(trim.sourceEnd, trim.sourceStart + 0.1),
                                  has ? known->laneHint : QStringLiteral("videoLane1"),
                                  QStringLiteral("Teacher trim primary proposal."), trim.confidence});
                }
                result.recommendedTimeline = clips;
            }
            break;
        case LocalVisionMilestone::m3FullDraft:
            if (outputs.fullDraft && !outputs.fullDraft->isEmpty()) {
                QList<LocalAIDraftClip> clips;
                for (const auto& clip : *outputs.fullDraft)
                    clips.append({QUuid::createUuid(), clip.mediaFileURL, clip.mediaName, clip.sourceStart,
                                  std::max(clip.sourceEnd, clip.sourceStart + 0.1), clip.laneHint,
                                  QStringLiteral("Teacher full draft primary proposal."), clip.confidence});
                result.recommendedTimeline = clips;
            }
            break;
        }
    }
    // Counted after the switch, because the timeline may have been replaced by one of another
    // length.
    result.summary.recommendationCount = result.recommendedTimeline.size();
    result.teacherOutputs = outputs;
    result.generationProvenance.sourcePolicy = QStringLiteral("local_runtime_only");
    return result;
}

} // namespace oryn::LocalAIPipeline
