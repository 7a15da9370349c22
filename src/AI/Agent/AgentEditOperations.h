#pragma once

#include "AI/Agent/AgentOperations.h"
#include "AI/Agent/Phase4Operation.h"
#include "Core/Models/Export/SocialPlatform.h"

namespace oryn {

class VideoAgentClient;

/// The agent's edit operations: cutting (pauses, fillers, trim, resequence,
/// drafts), overlays (B-roll, captions), colour match and reframe, ducking and
/// speed, clip looks and freeze frames, harmonise, stabilise, titles and style
/// presets, transitions, gap filling and beat-grid cuts, sound records, the
/// highlight reel and generated clips, and the channel learner's reports and
/// publishing markers. Each checks the parameters it is given and refuses,
/// with a readable message, numbers that are not finite, overflow or lie outside
/// what the edit can use. A case not listed here answers that this build cannot make that edit.
class AgentEditOperations : public AgentOperations {
public:
    using AgentOperations::prepare;

    // Cuts (AgentCutOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::RemoveSilentPauses& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::RemoveFillersFromTranscript& edit,
                                const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::TrimToTargetDuration& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::Resequence& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::ApplyDraftTimeline& edit, const AgentRequest& request) override;

    // Overlays (AgentOverlayOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::InsertBRoll& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::GenerateCaptions& edit, const AgentRequest& request) override;
    /// Placeholder titles where B-roll would suit (no intent case of its own: the
    /// feature commands ask for it).
    QFuture<AgentApply> prepareBRollSuggestions(const AgentRequest& request);

    // Media analyses (AgentMediaOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::ColorMatch& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::SmartReframe& edit, const AgentRequest& request) override;

    // Ducking and speed (AgentSpeedOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::AudioSpeechDuck& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::SpeedRamp& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::SetSpeed& edit, const AgentRequest& request) override;

    // Looks and freeze frames (AgentLookOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::ApplyCreatorColorStyle& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::ObjectRemoval& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::SkyReplacement& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::PortraitBlur& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::FreezeFrame& edit, const AgentRequest& request) override;

    // Harmonise, stabilise, titles, presets, transitions (AgentVisualOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::AutoColorHarmonize& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::Stabilize& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::AutoLowerThirds& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::AddTitleMotion& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::ApplyStylePreset& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::SetTransition& edit, const AgentRequest& request) override;

    // Gap filling and beat-grid cuts of the storyline (AgentStorylineOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::FillGaps& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::BeatSyncCuts& edit, const AgentRequest& request) override;

    // Loudness, denoise and dialogue ducking records (AgentAudioOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::NormalizeAudio& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::DenoiseAudio& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::SmartDialogueEdit& edit, const AgentRequest& request) override;

    // Highlight reel, generated music and voice-over, platform checks (AgentAssemblyOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::HighlightReel& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::AddMusicTrack& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::AutoVoiceover& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::OptimizeForPlatform& edit, const AgentRequest& request) override;

    // The whole goal handed to the protected-AI service as a job (AgentVideoAgentOperation.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::VideoAgentEdit& edit, const AgentRequest& request) override;
    /// Where video-agent jobs go (the shared client by default; not owned).
    void setVideoAgent(VideoAgentClient* client) { m_videoAgent = client; }

    // Free text through the keyword router (AgentRouterOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::NaturalLanguage& edit, const AgentRequest& request) override;
    /// Runs `fresh`'s operation in place of the request's intent: its name, its
    /// protection of protected ranges and its parameters.
    QFuture<AgentApply> prepareFresh(const AIEditIntent& fresh, const AgentRequest& request);
    /// `request` as it would be for `fresh`: that intent, on the store's current
    /// timeline (the request's without one) protected as `fresh` asks.
    static AgentRequest requestFor(const AIEditIntent& fresh, const AgentRequest& request);
    /// `part`, applied to the store's timeline protected as `fresh` asks.
    static QFuture<AgentApply> appliedAs(const AIEditIntent& fresh, QFuture<AgentApply> part);
    /// Matches the colour of the clips in `source`'s scene (else of every other
    /// storyline clip) to it.
    QFuture<AgentApply> sceneColorMatch(const QString& source, const QString& query, const AgentRequest& request);

    // Feature commands (AgentPhase4Operations.cpp)
    /// The feature `featureID` (compared exactly) under its own intent, every
    /// feature in turn for "all features" / "all_features", or the unknown-feature
    /// failure.
    QFuture<AgentApply> preparePhase4(const QString& featureID, const AgentRequest& request);
    /// One feature's operation; `request.intent` is the feature's intent.
    virtual QFuture<AgentApply> preparePhase4Operation(Phase4Operation operation, const AgentRequest& request);
    /// Every feature in list order, each on the store's timeline as the ones before
    /// left it and applied as a step of its own (a failing one rolls back alone),
    /// each on a later turn of the event loop; the answer counts the clips they affected.
    QFuture<AgentApply> prepareAllPhase4(const AgentRequest& request);
    /// Trims the cut to the platform's usual length (Instagram 30 s, LinkedIn 90 s, others 60 s).
    QFuture<AgentApply> prepareSocialCutdown(SocialPlatform platform, const AgentRequest& request);

    // Channel reports on the perception graph (AgentReportOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::PredictEngagement& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::SuggestABTests& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::AnalyzeContentStructure& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::SocialCutdown& edit, const AgentRequest& request) override;

    // Chapter, thumbnail and Shorts markers from the channel learner (AgentReportOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::AutoChapters& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::ExtractThumbnails& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::FindShortsSegments& edit, const AgentRequest& request) override;

    // Channel analytics (AgentReportOperations.cpp)
    QFuture<AgentApply> prepare(const AIEditKinds::ModelAudience& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::CheckTrendAlignment& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::BenchmarkCompetitors& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::ScoreThumbnails& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::TitleABTest& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::UploadTiming& edit, const AgentRequest& request) override;
    QFuture<AgentApply> prepare(const AIEditKinds::EstimateRevenue& edit, const AgentRequest& request) override;

private:
    VideoAgentClient* m_videoAgent = nullptr;
};

} // namespace oryn
