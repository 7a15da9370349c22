/*
 * Defines the parameters of each kind of AI edit and a variant that holds exactly one of them. A
 * caller fills in one parameter struct and stores it as the payload, for instance through
 * AIEditIntent::named; a reader asks for a given struct with `as` and gets null when another kind
 * is held. The kind is identified by its position in the variant, and the name table is read at
 * that same position. Everything here is a plain value with member-by-member equality, so requests
 * can be copied and compared freely.
 */
#pragma once

#include "Core/Models/AI/AIIntentGapFillMode.h"
#include "Core/Models/AI/AIIntentHighlightStyle.h"
#include "Core/Models/Animation/SpeedRampSegment.h"
#include "Core/Models/Audio/BeatSubdivision.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Effects/BlurType.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Video/ObjectFillMethod.h"
#include "Core/Models/Video/ReframeSubjectType.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>
#include <variant>

namespace oryn {

// The kinds of edit an AI request names, each with its own parameters under the
// labels callers use. Frames are timeline frames at the timeline's rate unless a
// label says seconds; ids name clips, media assets or style profiles. Nothing here
// is checked: the agent refuses values it cannot use.
namespace AIEditKinds {
struct RemoveSilentPauses {
    qint64 minDurationFrames = 0;
    bool operator==(const RemoveSilentPauses&) const = default;
};
struct InsertBRoll {
    // Two separate id lists: the assets to take footage from, and the dialogue clips to lay it
    // over. Nothing here pairs them by position or requires equal lengths.
    QList<QString> sourceAssetIDs;
    QList<QString> overDialogueClipIDs;
    bool operator==(const InsertBRoll&) const = default;
};
struct Resequence {
    // The order of the ids is the request itself, so lists with the same ids in another order
    // compare unequal.
    QList<QString> newOrderClipIDs;
    bool operator==(const Resequence&) const = default;
};
struct TrimToTargetDuration {
    // In frames, unlike HighlightReel, which takes seconds: one minute on a 30 fps timeline is
    // 1800 here and 60 there.
    qint64 targetFrames = 0;
    bool operator==(const TrimToTargetDuration&) const = default;
};
struct ApplyDraftTimeline {
    // Whole clips rather than ids, so the draft travels inside the request and does not have to
    // exist on a timeline first.
    QList<Clip> clips;
    bool operator==(const ApplyDraftTimeline&) const = default;
};
struct GenerateCaptions {
    // The words themselves, not a reference to a transcript, so the caller must have the
    // transcript before building the request.
    QList<TranscriptWord> fromTranscript;
    bool operator==(const GenerateCaptions&) const = default;
};
// One source for any number of targets. This is the request; the reviewable counterpart in a plan
// is ColorMatchOperation, a separate type with an id of its own.
struct ColorMatch {
    QString sourceClipID;
    QList<QString> targetClipIDs;
    bool operator==(const ColorMatch&) const = default;
};
struct SmartReframe {
    QList<QString> clipIDs;
    // Left to automatic unless the caller names a subject.
    ReframeSubjectType subjectType = ReframeSubjectType::automatic;
    bool operator==(const SmartReframe&) const = default;
};
struct RemoveFillersFromTranscript {
    QList<TranscriptWord> words;
    bool operator==(const RemoveFillersFromTranscript&) const = default;
};
struct NaturalLanguage {
    QString query;
    bool operator==(const NaturalLanguage&) const = default;
};
struct AudioSpeechDuck {
    // The level is in decibels and both fades are in seconds, so no frame rate is needed to fill
    // this in.
    double duckDB = 0;
    double fadeInSec = 0;
    double fadeOutSec = 0;
    bool operator==(const AudioSpeechDuck&) const = default;
};
struct ApplyCreatorColorStyle {
    QString profileID;
    bool operator==(const ApplyCreatorColorStyle&) const = default;
};
// Varies the speed within a single clip, segment by segment; SetSpeed below gives one rate to a
// list of clips.
struct SpeedRamp {
    QString clipID;
    QList<SpeedRampSegment> segments;
    bool operator==(const SpeedRamp&) const = default;
};
struct SetSpeed {
    QList<QString> clipIDs;
    // Starts at 1, where the other numeric parameters in these structs start at 0, so a caller
    // that sets only the clips does not ask for a rate of 0.
    double rate = 1;
    bool preservePitch = false;
    bool operator==(const SetSpeed&) const = default;
};
struct ExtractThumbnails {
    qint64 topN = 0;
    bool operator==(const ExtractThumbnails&) const = default;
};
struct ObjectRemoval {
    QString clipID;
    // The defaults ask for inpainting without tracking; a caller that wants the removal to follow
    // the object has to set trackAcrossFrames.
    ObjectFillMethod fillMethod = ObjectFillMethod::inpaint;
    bool trackAcrossFrames = false;
    bool operator==(const ObjectRemoval&) const = default;
};
struct SkyReplacement {
    QString clipID;
    QString preset;
    double blendStrength = 0;
    bool operator==(const SkyReplacement&) const = default;
};
// Names no clip: the place is given only by the timeline frame. The hold is in frames too, so 60
// lasts two seconds at 30 fps and one second at 60 fps.
struct FreezeFrame {
    qint64 atFrame = 0;
    qint64 durationFrames = 0;
    bool operator==(const FreezeFrame&) const = default;
};
struct SocialCutdown {
    QList<QString> platforms;
    bool operator==(const SocialCutdown&) const = default;
};
struct PortraitBlur {
    QList<QString> clipIDs;
    double blurAmount = 0;
    BlurType blurType = BlurType::gaussian;
    bool operator==(const PortraitBlur&) const = default;
};
struct FillGaps {
    AIIntentGapFillMode mode = AIIntentGapFillMode::black;
    bool operator==(const FillGaps&) const = default;
};
struct BeatSyncCuts {
    qint64 trackIndex = 0;
    BeatSubdivision subdivision = BeatSubdivision::quarter;
    bool operator==(const BeatSyncCuts&) const = default;
};
struct NormalizeAudio {
    // Both values start at 0, which cannot be told apart from a target of 0 chosen on purpose, so
    // a caller should set both.
    double targetLUFS = 0;
    double truePeak = 0;
    bool operator==(const NormalizeAudio&) const = default;
};
struct SmartDialogueEdit {
    // Without a value no speaker is named. That differs from an empty name: the two compare
    // unequal.
    std::optional<QString> isolateSpeaker;
    bool operator==(const SmartDialogueEdit&) const = default;
};
struct AutoColorHarmonize {
    // Without a value the caller has given no reference clip; ColorMatch, by contrast, always
    // carries a source id.
    std::optional<QString> referenceClipID;
    bool operator==(const AutoColorHarmonize&) const = default;
};
struct Stabilize {
    QList<QString> clipIDs;
    double strength = 0;
    bool cropCompensation = false;
    bool operator==(const Stabilize&) const = default;
};
struct HighlightReel {
    // In seconds and fractional, so 12.5 can be asked for whatever the timeline's rate.
    double targetDurationSec = 0;
    AIIntentHighlightStyle style = AIIntentHighlightStyle::balanced;
    bool operator==(const HighlightReel&) const = default;
};
struct DenoiseAudio {
    QList<QString> clipIDs;
    double aggressiveness = 0;
    bool operator==(const DenoiseAudio&) const = default;
};
struct AutoLowerThirds {
    QList<QString> speakerNames;
    bool operator==(const AutoLowerThirds&) const = default;
};
struct BenchmarkCompetitors {
    QList<QString> competitorIDs;
    bool operator==(const BenchmarkCompetitors&) const = default;
};
struct TitleABTest {
    QString currentTitle;
    bool operator==(const TitleABTest&) const = default;
};
struct EstimateRevenue {
    double avgViews = 0;
    qint64 videosPerMonth = 0;
    bool operator==(const EstimateRevenue&) const = default;
};
struct SetTransition {
    QString clipID;
    // Plain text rather than an enum, so a misspelt type still compiles and is only found when the
    // request is used.
    QString transitionType;
    qint64 durationFrames = 0;
    bool operator==(const SetTransition&) const = default;
};
struct AddTitleMotion {
    // Keys and values are both strings, so a number has to be passed as text. The map holds one
    // value per key and sorts by key, so the order of insertion does not affect equality.
    QMap<QString, QString> config;
    qint64 atFrame = 0;
    bool operator==(const AddTitleMotion&) const = default;
};
struct AddMusicTrack {
    QString mood;
    double energyLevel = 0;
    double durationSeconds = 0;
    bool operator==(const AddMusicTrack&) const = default;
};
struct ApplyStylePreset {
    QString presetID;
    bool operator==(const ApplyStylePreset&) const = default;
};
struct AutoVoiceover {
    QString script;
    QString voiceID;
    bool operator==(const AutoVoiceover&) const = default;
};
struct OptimizeForPlatform {
    QString platform;
    bool operator==(const OptimizeForPlatform&) const = default;
};
struct VideoAgentEdit {
    QString goal;
    QString platform;
    // Both limits are optional: leaving one out states no limit, which is different from a stated
    // 0 or an empty string.
    std::optional<qint64> maxDuration;
    std::optional<QString> aspectRatio;
    bool operator==(const VideoAgentEdit&) const = default;
};
// From here to UploadTiming the kinds have no parameters; choosing the type is the whole request.
// Each still needs operator==, because the variant's comparison requires it of every alternative,
// and each must stay a separate type so that `as` can tell them apart.
struct AutoChapters {
    bool operator==(const AutoChapters&) const = default;
};
struct FindShortsSegments {
    bool operator==(const FindShortsSegments&) const = default;
};
struct PredictEngagement {
    bool operator==(const PredictEngagement&) const = default;
};
struct SuggestABTests {
    bool operator==(const SuggestABTests&) const = default;
};
struct AnalyzeContentStructure {
    bool operator==(const AnalyzeContentStructure&) const = default;
};
struct ModelAudience {
    bool operator==(const ModelAudience&) const = default;
};
struct CheckTrendAlignment {
    bool operator==(const CheckTrendAlignment&) const = default;
};
struct ScoreThumbnails {
    bool operator==(const ScoreThumbnails&) const = default;
};
struct UploadTiming {
    bool operator==(const UploadTiming&) const = default;
};
} // namespace AIEditKinds

/// One kind of AI edit and its parameters: one of 48 cases, in a fixed order.
struct AIEditType {
    using Payload =
        std::variant<AIEditKinds::RemoveSilentPauses, AIEditKinds::InsertBRoll, AIEditKinds::Resequence,
                     AIEditKinds::TrimToTargetDuration, AIEditKinds::ApplyDraftTimeline, AIEditKinds::GenerateCaptions,
                     AIEditKinds::ColorMatch, AIEditKinds::SmartReframe, AIEditKinds::RemoveFillersFromTranscript,
                     AIEditKinds::NaturalLanguage, AIEditKinds::AudioSpeechDuck, AIEditKinds::ApplyCreatorColorStyle,
                     AIEditKinds::SpeedRamp, AIEditKinds::SetSpeed, AIEditKinds::ExtractThumbnails,
                     AIEditKinds::ObjectRemoval, AIEditKinds::SkyReplacement, AIEditKinds::FreezeFrame,
                     AIEditKinds::SocialCutdown, AIEditKinds::PortraitBlur, AIEditKinds::FillGaps,
                     AIEditKinds::BeatSyncCuts, AIEditKinds::NormalizeAudio, AIEditKinds::SmartDialogueEdit,
                     AIEditKinds::AutoColorHarmonize, AIEditKinds::Stabilize, AIEditKinds::HighlightReel,
                     AIEditKinds::DenoiseAudio, AIEditKinds::AutoLowerThirds, AIEditKinds::BenchmarkCompetitors,
                     AIEditKinds::TitleABTest, AIEditKinds::EstimateRevenue, AIEditKinds::SetTransition,
                     AIEditKinds::AddTitleMotion, AIEditKinds::AddMusicTrack, AIEditKinds::ApplyStylePreset,
                     AIEditKinds::AutoVoiceover, AIEditKinds::OptimizeForPlatform, AIEditKinds::VideoAgentEdit,
                     AIEditKinds::AutoChapters, AIEditKinds::FindShortsSegments, AIEditKinds::PredictEngagement,
                     AIEditKinds::SuggestABTests, AIEditKinds::AnalyzeContentStructure, AIEditKinds::ModelAudience,
                     AIEditKinds::CheckTrendAlignment, AIEditKinds::ScoreThumbnails, AIEditKinds::UploadTiming>;
    // Has to equal both the number of Payload alternatives and the number of names below. Names
    // are matched to types by position only, and some differ from the struct's: position 29 is
    // BenchmarkCompetitors but "competitorBenchmark". More names than this would not compile;
    // fewer would leave null pointers at the end.
    static constexpr qsizetype kCaseCount = 48;
    /// The cases' names, in order.
    static constexpr std::array<const char*, kCaseCount> kCaseNames{
        "removeSilentPauses",
        "insertBRoll",
        "resequence",
        "trimToTargetDuration",
        "applyDraftTimeline",
        "generateCaptions",
        "colorMatch",
        "smartReframe",
        "removeFillersFromTranscript",
        "naturalLanguage",
        "audioSpeechDuck",
        "applyCreatorColorStyle",
        "speedRamp",
        "setSpeed",
        "extractThumbnails",
        "objectRemoval",
        "skyReplacement",
        "freezeFrame",
        "socialCutdown",
        "portraitBlur",
        "fillGaps",
        "beatSyncCuts",
        "normalizeAudio",
        "smartDialogueEdit",
        "autoColorHarmonize",
        "stabilize",
        "highlightReel",
        "denoiseAudio",
        "autoLowerThirds",
        "competitorBenchmark",
        "titleABTest",
        "revenueEstimate",
        "setTransition",
        "addTitleMotion",
        "addMusicTrack",
        "applyStylePreset",
        "autoVoiceover",
        "optimizeForPlatform",
        "videoAgentEdit",
        "autoChapters",
        "findShortsSegments",
        "predictEngagement",
        "suggestABTests",
        "analyzeContentStructure",
        "modelAudience",
        "trendAlignment",
        "thumbnailScore",
        "uploadTiming",
    };

    // Default construction picks the first alternative, so an AIEditType that was never set reads
    // as removeSilentPauses with a minimum of 0 frames, not as empty.
    Payload payload;

    // P must be one of the Payload types, otherwise the call does not compile. The pointer refers
    // into this object, so it must not be used after the payload changes kind or the object is
    // gone.
    template <class P>
    const P* as() const
    {
        return std::get_if<P>(&payload);
    }
    /// The position of the case, 0…47.
    qsizetype caseIndex() const { return qsizetype(payload.index()); }
    /// The case's name ("removeSilentPauses", …).
    QString caseName() const { return QString::fromLatin1(kCaseNames[payload.index()]); }
    // Compares the kind before the parameters: AutoChapters and FindShortsSegments have no
    // members, yet they are unequal because their positions, 39 and 40, differ.
    bool operator==(const AIEditType&) const = default;
};

} // namespace oryn
