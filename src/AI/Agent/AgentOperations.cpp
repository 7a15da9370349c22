#include "AI/Agent/AgentOperations.h"

#include "AI/Agent/AgentResults.h"

namespace oryn {

AgentOperations::~AgentOperations() = default;

QFuture<AgentApply> AgentOperations::notAvailable()
{
    return AgentResults::ready(AgentResults::failure(QStringLiteral("This build cannot make this AI edit.")));
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::RemoveSilentPauses&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::InsertBRoll&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::Resequence&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::TrimToTargetDuration&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::ApplyDraftTimeline&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::GenerateCaptions&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::ColorMatch&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::SmartReframe&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::RemoveFillersFromTranscript&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::NaturalLanguage&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::AudioSpeechDuck&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::ApplyCreatorColorStyle&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::SpeedRamp&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::SetSpeed&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::ExtractThumbnails&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::ObjectRemoval&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::SkyReplacement&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::FreezeFrame&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::SocialCutdown&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::PortraitBlur&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::FillGaps&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::BeatSyncCuts&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::NormalizeAudio&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::SmartDialogueEdit&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::AutoColorHarmonize&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::Stabilize&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::HighlightReel&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::DenoiseAudio&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::AutoLowerThirds&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::BenchmarkCompetitors&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::TitleABTest&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::EstimateRevenue&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::SetTransition&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::AddTitleMotion&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::AddMusicTrack&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::ApplyStylePreset&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::AutoVoiceover&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::OptimizeForPlatform&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::VideoAgentEdit&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::AutoChapters&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::FindShortsSegments&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::PredictEngagement&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::SuggestABTests&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::AnalyzeContentStructure&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::ModelAudience&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::CheckTrendAlignment&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::ScoreThumbnails&, const AgentRequest&)
{
    return notAvailable();
}

QFuture<AgentApply> AgentOperations::prepare(const AIEditKinds::UploadTiming&, const AgentRequest&)
{
    return notAvailable();
}

} // namespace oryn
