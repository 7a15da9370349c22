#include "Milestones/RoadmapFeatureMeta.h"

#include "Core/Style/ZODColor.h"

#include <array>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace oryn {

namespace {
struct StatusLook {
    const char16_t* status;
    const char16_t* icon;
    bool live;
};

// The status text decides its symbol and colour.
constexpr std::array<StatusLook, 8> kStatuses{{
    {u"Live in closed beta", u"checkmark.seal.fill", true},
    {u"Requires cloud render queue", u"cloud.fill", false},
    {u"Closed-beta text-only", u"mic.slash", false},
    {u"Stub queue simulation", u"cloud.fill", false},
    {u"Stub session", u"person.2", false},
    {u"Stub team module", u"person.3", false},
    {u"Awaiting transport", u"iphone.slash", false},
    {u"Closed-beta simulated", u"chart.line.uptrend.xyaxis", false},
}};

QString quarterTag(int month)
{
    const int quarter = (month - 1) / 3 + 1;
    return u"MONTH %1 \u00B7 Q%2"_s.arg(month).arg(quarter);
}

RoadmapFeatureMeta make(const QString& title, int month, const QString& icon, const QString& status,
                        const QString& description, QStringList bullets)
{
    RoadmapFeatureMeta meta;
    meta.title = title;
    meta.month = quarterTag(month);
    meta.icon = icon;
    meta.description = description;
    meta.bullets = std::move(bullets);
    meta.status = status;
    for (const StatusLook& look : kStatuses) {
        if (status == QStringView(look.status)) {
            meta.statusIcon = QString::fromUtf16(look.icon);
            meta.statusColor = look.live ? ZODColor::primary() : ZODColor::warning();
        }
    }
    return meta;
}

// The features of the roadmap's first six months.
std::optional<RoadmapFeatureMeta> firstHalfFeature(RoadmapFeatureKey key)
{
    using K = RoadmapFeatureKey;
    switch (key) {
    case K::m35_sceneMood:
        return make(u"Scene mood inference"_s, 3, u"theatermasks.fill"_s, u"Live in closed beta"_s,
                    u"Reads each scene's shots and infers a mood — calm, melancholic, neutral, energetic, or tense."_s,
                    {u"Combines luminance + warmth + motion + RMS variance"_s,
                     u"Populates PerceptionScene.mood — already wired into the graph"_s,
                     u"Used by Story-mode montage to score clips"_s});
    case K::m36_tensionCurve:
        return make(
            u"Pacing-vs-tension curve"_s, 3, u"waveform.path.ecg"_s, u"Live in closed beta"_s,
            u"Per-scene tension score 0–1 derived from cut rate, motion, audio dynamism, and subject density."_s,
            {u"Curve attaches to PerceptionGraph.tensionCurve"_s, u"Available to Story-mode + Predictive suggestions"_s,
             u"Closed-beta heuristic; ML scorer lands in Q3"_s});
    case K::m47_brollStyleMatch:
        return make(u"Generative B-roll (style match)"_s, 4, u"wand.and.stars"_s, u"Requires cloud render queue"_s,
                    u"B-roll output is conditioned on the reference clip's grade + warmth so it cuts in naturally."_s,
                    {u"BRollStyleMatcher captures grade + luminance band"_s,
                     u"Generator request includes the style reference"_s,
                     u"Final render via Cloud Render Queue (M10)"_s});
    case K::m48_voiceover:
        return make(u"AI voiceover library"_s, 4, u"waveform.and.mic"_s, u"Requires cloud render queue"_s,
                    u"10 voice personas spanning gender × age × accent. Sentence-level intonation overrides."_s,
                    {u"VoiceLibrary.voices — Dawn, Atlas, Rumi, Bea, Kai, Mira, Kell, Lior, Zoe, Nox"_s,
                     u"VoiceoverComposer plans duration from word count × persona rate"_s, u"Synthesis cloud-gated"_s});
    case K::m59_musicCompose:
        return make(
            u"Background music auto-compose"_s, 5, u"music.note.list"_s, u"Requires cloud render queue"_s,
            u"Genre + tempo bias + duration → playable score plan with section markers, key, and instrument bed."_s,
            {u"10 genres × BPM ranges baked into the planner"_s, u"MoodHint (M3.5) drives key + instrumentation"_s,
             u"Final audio render cloud-gated"_s});
    case K::m510_lowerThird:
        return make(u"Lower-third generator"_s, 5, u"rectangle.bottomthird.inset.filled"_s, u"Live in closed beta"_s,
                    u"Animated, brand-styled lower-thirds proposed automatically from speaker diarization."_s,
                    {u"5 animation types (slide-in, fade-in, swipe, scale-in, typewriter)"_s,
                     u"Uses M1.1 speaker segments as anchors"_s, u"BrandPack (color + font) per project"_s});
    case K::m611_variantExport:
        return make(u"Variant export"_s, 6, u"rectangle.split.3x1.fill"_s, u"Live in closed beta"_s,
                    u"One master timeline → 16:9 / 9:16 / 1:1 / 2.35:1 variants via subject-aware reframe."_s,
                    {u"Each variant picks its own reframe strategy"_s, u"Captions auto-included on social aspects"_s,
                     u"Lower-thirds auto-included on cinematic aspects"_s});
    case K::m612_storyMode:
        return make(
            u"Story-mode AI montage"_s, 6, u"sparkles.rectangle.stack"_s, u"Live in closed beta"_s,
            u"Give a brief; AI selects clips, arranges them as hook → build → peak → release → outro, and adds music + optional VO."_s,
            {u"Reads M3.6 tension curve to pick peaks"_s, u"Reads M1.2 subject tracks to keep continuity"_s,
             u"Composes via M5.9 music + M4.8 voiceover"_s});
    default: return std::nullopt;
    }
}

// The features of the roadmap's last six months.
std::optional<RoadmapFeatureMeta> secondHalfFeature(RoadmapFeatureKey key)
{
    using K = RoadmapFeatureKey;
    switch (key) {
    case K::m713_marketplace:
        return make(u"Learning module marketplace"_s, 7, u"bag.fill"_s, u"Live in closed beta"_s,
                    u"Community-shared LearningModules you can import into your own AI Behavior settings."_s,
                    {u"Launch catalog: Nomad Vlog · Noir Cinema · Docu Balanced · Shorts Hype · Wedding Soft"_s,
                     u"Imported modules merge into LearningModuleStore"_s,
                     u"Closed-beta: bundled catalog; production fetches from modules.oryn.app"_s});
    case K::m714_styleClone:
        return make(
            u"Style clone"_s, 7, u"person.crop.square.filled.and.at.rectangle"_s, u"Live in closed beta"_s,
            u"Analyze your last N exports to derive a personalized LearningModule. Compounds with consent-gated event log."_s,
            {u"Averages pacing, exposure, saturation, loudness from past edits"_s,
             u"Most-frequent transition becomes the new default"_s, u"Activate from Settings → AI Behavior"_s});
    case K::m815_predictive:
        return make(u"Predictive editing suggestions"_s, 8, u"bolt.brakesignal"_s, u"Live in closed beta"_s,
                    u"Anticipates the next op you'll take based on session history."_s,
                    {u"Frequency-based suggestions from Activity Center events"_s,
                     u"Cold-start defaults: Check + Re-layer"_s, u"Confidence + rationale shown alongside"_s});
    case K::m816_pacingModel:
        return make(
            u"Per-user pacing model"_s, 8, u"speedometer"_s, u"Live in closed beta"_s,
            u"Learned pacing curve from your accept/reject decisions. Replaces global LearningModule thresholds once it has enough signal."_s,
            {u"Activates after ≥ 12 sampled events"_s, u"Bounds: 0.85× — 1.20× of active module multiplier"_s,
             u"Apply / Reject feeds the model automatically"_s});
    case K::m917_voiceAssistant:
        return make(
            u"Voice-trained AI assistant"_s, 9, u"mic.fill"_s, u"Closed-beta text-only"_s,
            u"Speak commands like \"trim the silences in the interview clip\" — recognized text routes through the same dispatcher as the AI bar."_s,
            {u"Rule-based intent router (>= 12 intents)"_s,
             u"Disambiguates ambiguous utterances with top-3 candidates"_s,
             u"Cloud STT lands when permissions wired"_s});
    case K::m918_habitFAB:
        return make(u"Habit-aware quick actions"_s, 9, u"circle.grid.3x3.fill"_s, u"Live in closed beta"_s,
                    u"Bottom-right FAB radial menu adapts to the 6 actions you use most."_s,
                    {u"Sources from Activity Center frequency table"_s,
                     u"Cold-start defaults: Check · Fix audio · Apply style · Variants · Re-layer · Export"_s,
                     u"Refreshes after every action"_s});
    case K::m1019_cloudQueue:
        return make(
            u"Cloud render queue"_s, 10, u"cloud.bolt.fill"_s, u"Stub queue simulation"_s,
            u"Heavy export, generative B-roll, voiceover, and music jobs offload to a backend queue. Status surfaces in the editor toolbar."_s,
            {u"7 job kinds (export, B-roll, voiceover, music, lower-third, variants, story-mode)"_s,
             u"Closed-beta: in-memory simulation with progress ticks"_s,
             u"Real backend dispatch lives at backend/cloud-render/ (STUB)"_s});
    case K::m1020_collabCursor:
        return make(u"Real-time collab cursor"_s, 10, u"person.2.circle"_s, u"Stub session"_s,
                    u"See teammates' playheads and selections on your timeline in real time."_s,
                    {u"CollabUser + CollabCursor types over WebSocket"_s,
                     u"Closed-beta: 2 simulated reviewers for design walkthrough"_s,
                     u"Real session at backend/collab/ (STUB)"_s});
    case K::m1121_branching:
        return make(
            u"Version branching + merge"_s, 11, u"arrow.triangle.branch"_s, u"Live in closed beta"_s,
            u"Git-style branches on the timeline. Conflict-aware merge for startFrame / layerIndex / duration changes."_s,
            {u"TimelineBranchManager.branch + merge — in-memory"_s,
             u"Detects clean fast-forwards vs. user-required resolution"_s,
             u"Disk-persisted under ~/.local/share/ORYN/branches/ (planned)"_s});
    case K::m1122_teamLearning:
        return make(u"Shared team learning"_s, 11, u"person.3.fill"_s, u"Stub team module"_s,
                    u"Org-scoped LearningModule synced across your team. Everyone's edits feed the team house style."_s,
                    {u"TeamLearningSync.connect(orgID:) — seeds a demo team module"_s,
                     u"Closed-beta: in-memory stub; production POSTs aggregated events"_s,
                     u"Consent-gated like personal learning"_s});
    case K::m1223_mobileHandoff:
        return make(
            u"Mobile capture handoff"_s, 12, u"iphone.gen3"_s, u"Awaiting transport"_s,
            u"iPhone records footage → drops onto your desktop timeline automatically when both apps are signed in."_s,
            {u"MobileCaptureReceiver.ingest builds MediaAssets"_s, u"Includes per-asset SHA-256 for integrity check"_s,
             u"Real transport lands when mobile app + cloud relay ship"_s});
    case K::m1224_publish:
        return make(
            u"Public publish + analytics"_s, 12, u"antenna.radiowaves.left.and.right"_s, u"Closed-beta simulated"_s,
            u"Export to ORYN-hosted player with watch-time, retention curve, drop-off moments, and referrer breakdown."_s,
            {u"PublishManager.publish → CloudRenderQueue export job"_s, u"PublishAnalytics with per-frame retention"_s,
             u"URL pattern: https://watch.oryn.app/v/<short-id>"_s});
    default: return std::nullopt;
    }
}

} // namespace

QString RoadmapFeatureMeta::liveStatus()
{
    return QString::fromUtf16(kStatuses[0].status);
}

RoadmapFeatureMeta RoadmapFeatureMeta::lookup(RoadmapFeatureKey key)
{
    if (std::optional<RoadmapFeatureMeta> meta = firstHalfFeature(key))
        return *std::move(meta);
    if (std::optional<RoadmapFeatureMeta> meta = secondHalfFeature(key))
        return *std::move(meta);
    return make({}, 1, {}, {}, {}, {});
}

} // namespace oryn
