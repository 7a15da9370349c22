#pragma once

#include "AI/Agent/AgentRequest.h"
#include "Core/Models/AI/AIEditType.h"

#include <QFuture>

#include <memory>

namespace oryn {

/// The timeline agent's operations, one per kind of AI edit. Each takes its
/// case's parameters as the caller gave them and the request, and answers with
/// the edit to apply: whatever it must analyse first (media, beats) it does off the
/// GUI thread before the answer arrives, with no transaction open; the apply part
/// then runs on the GUI thread inside the agent's own transaction level.
///
/// Every operation here answers that this build cannot make the edit until a
/// subclass provides it (AgentEditOperations holds the real ones).
/// Held by shared pointer (the agent's), so an operation that goes on over several
/// turns of the event loop keeps itself alive.
class AgentOperations : public std::enable_shared_from_this<AgentOperations> {
public:
    virtual ~AgentOperations();

    /// The failure every case answers that has no operation yet.
    static QFuture<AgentApply> notAvailable();

    virtual QFuture<AgentApply> prepare(const AIEditKinds::RemoveSilentPauses& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::InsertBRoll& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::Resequence& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::TrimToTargetDuration& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::ApplyDraftTimeline& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::GenerateCaptions& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::ColorMatch& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::SmartReframe& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::RemoveFillersFromTranscript& edit,
                                        const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::NaturalLanguage& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::AudioSpeechDuck& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::ApplyCreatorColorStyle& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::SpeedRamp& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::SetSpeed& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::ExtractThumbnails& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::ObjectRemoval& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::SkyReplacement& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::FreezeFrame& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::SocialCutdown& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::PortraitBlur& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::FillGaps& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::BeatSyncCuts& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::NormalizeAudio& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::SmartDialogueEdit& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::AutoColorHarmonize& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::Stabilize& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::HighlightReel& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::DenoiseAudio& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::AutoLowerThirds& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::BenchmarkCompetitors& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::TitleABTest& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::EstimateRevenue& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::SetTransition& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::AddTitleMotion& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::AddMusicTrack& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::ApplyStylePreset& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::AutoVoiceover& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::OptimizeForPlatform& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::VideoAgentEdit& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::AutoChapters& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::FindShortsSegments& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::PredictEngagement& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::SuggestABTests& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::AnalyzeContentStructure& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::ModelAudience& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::CheckTrendAlignment& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::ScoreThumbnails& edit, const AgentRequest& request);
    virtual QFuture<AgentApply> prepare(const AIEditKinds::UploadTiming& edit, const AgentRequest& request);
};

} // namespace oryn
