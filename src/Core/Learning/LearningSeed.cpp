// The shipped module catalogue. Every value and text here is what users of a
// module see and what adaptation starts from: change it only on purpose.

#include "Core/Learning/LearningSeed.h"

#include <initializer_list>
#include <utility>

namespace oryn {

namespace {

using SeedEvent = LearningModule::SeedEvent;
using Adjustments = std::initializer_list<std::pair<const char*, double>>;

// Builds one seed event from literals, copying the text and deltas so that nothing refers to the
// arguments afterwards. The four wrappers below fix the kind and pass the deltas on as written.
// Since adaptation does not read the kind, a rejection is not negated on the way: its deltas must
// already point the way the thresholds should move.
SeedEvent event(const char* kind, const char* summary, Adjustments adjustments)
{
    SeedEvent e;
    // Kinds and field names are plain ASCII, where Latin-1 and UTF-8 agree.
    e.kind = QString::fromLatin1(kind);
    // Summaries are read as UTF-8 because they may hold characters beyond Latin-1, such as the
    // arrow in the Music Video speed-ramp text. Read as Latin-1, that one character would turn
    // into several wrong ones.
    e.summary = QString::fromUtf8(summary);
    // Copies the deltas out of the initializer list, which does not own its elements and must not
    // be kept beyond the call. Field names are plain strings here, so a misspelt one compiles and
    // is then ignored when the deltas are applied. A field named twice in one event keeps the last
    // delta, since insert replaces the earlier value.
    for (const auto& [field, delta] : adjustments)
        e.thresholdAdjustments.insert(QString::fromLatin1(field), delta);
    return e;
}

// Without adjustments an event is history to read and leaves the thresholds alone. It does not
// enter any average either, so it does not weaken the events that do name a field.
SeedEvent applied(const char* summary, Adjustments adjustments = {})
{
    return event("draft_applied", summary, adjustments);
}
// The deltas state the lesson of the rejection, not the setting that was rejected: the Sports
// event that turns down slow pacing carries +5 cuts a minute and +0.06 on the pacing multiplier.
SeedEvent rejected(const char* summary, Adjustments adjustments = {})
{
    return event("draft_rejected", summary, adjustments);
}
// A correction weighs as much as an event of another kind. In Cinematic the corrected saturation
// delta of -1 and the applied one of -0.8 simply average to -0.9.
SeedEvent corrected(const char* summary, Adjustments adjustments = {})
{
    return event("corrected", summary, adjustments);
}
// Exports mostly come without deltas, but one that has them counts in full. The Cinematic export
// with +0.05 on music presence is averaged with the applied +0.03, so the base of 0.85 moves by
// 0.04 to 0.89 before clamping.
SeedEvent exported(const char* summary, Adjustments adjustments = {})
{
    return event("exported", summary, adjustments);
}

// Turns the literals of one catalogue entry into a module. The key is the identity the rest of the
// program uses: the store saves it as the active key and looks modules up by it, so a changed key
// no longer matches what a user's settings hold. Thresholds and events come in by value and are
// moved on, which spares a second copy.
LearningModule module(const char* key, const char* displayName, const char* icon, const char* description,
                      LearningThresholds thresholds, QList<SeedEvent> seedEvents)
{
    // Aggregate initialisation goes by position, so the values have to follow the member order of
    // LearningModule. The first four members are all strings, and swapping two of them would
    // compile and put text into the wrong field.
    return LearningModule{QString::fromLatin1(key),       QString::fromUtf8(displayName), QString::fromLatin1(icon),
                          QString::fromUtf8(description), std::move(thresholds),          std::move(seedEvents)};
}

/// The Vlog module: its thresholds and the events it starts from.
LearningModule vlogModule()
{
    // Designated initialisers have to follow the declaration order of LearningThresholds, and a
    // field left out would silently take its default. Adaptation adds to each base value the mean
    // of the deltas that name it. Cuts a minute get (5 + 3) / 2 = 4, so 40 becomes 44; the hook
    // gets (-5 + 0.5) / 2 = -2.25, so 10 seconds become 7.75, both before clamping. No event names
    // highlightMinConfidence, so it stays at 0.6.
    return module(
        "vlog", "Vlog", "video.fill", "Punchy, bright, conversational. Faces matter; pacing leans fast.",
        LearningThresholds{
            .audioDenoiseFloorDB = -42,
            .loudnessTargetDB = -16,
            .silenceDBThreshold = -35,
            .speechDuckLevelDB = -14,
            .pacingTargetMultiplier = 1.1,
            .cutsPerMinute = 40,
            .minClipLengthSecs = 0.4,
            .hookDurationSecs = 10,
            .exposureBoostMax = 6,
            .saturationBoostMax = 10,
            .skinToneDampening = 0.55,
            .contrastUnderMotion = 0.7,
            .colorWarmthBias = 0.25,
            .brollCoverageRatio = 0.55,
            .titleCardFrequency = 1.2,
            .musicPresenceTarget = 0.75,
            .highlightMinConfidence = 0.6,
            .preferredTransition = QStringLiteral("cut"),
            .captionStyle = QStringLiteral("center"),
        },
        {
            applied("kept Vlog grade on talking-head clip with face",
                    {{"skinToneDampening", 0.03}, {"colorWarmthBias", 0.05}}),
            applied("accepted snappy 1.2x pacing on B-roll cuts",
                    {{"cutsPerMinute", 5}, {"pacingTargetMultiplier", 0.07}}),
            corrected("reduced saturation on skin tone after auto WB",
                      {{"saturationBoostMax", -1.5}, {"skinToneDampening", 0.04}}),
            rejected("rejected music-video flash transition for vlog", {{"titleCardFrequency", -0.2}}),
            applied("kept loudness normalize at -16 LUFS on dialog", {{"loudnessTargetDB", 1}}),
            exported("exported 9:16 social cut with denoise + caption styling"),
            applied("kept warm-balance correction on lifestyle B-roll", {{"colorWarmthBias", 0.1}}),
            corrected("extended title duration from 1.5s to 2.0s", {{"titleCardFrequency", -0.15}}),
            applied("kept beat-synced cuts on hook intro", {{"cutsPerMinute", 3}, {"hookDurationSecs", -5}}),
            exported("exported 16:9 landscape master with vlog grade"),
            applied("kept speech-ducked background music at -14dB under dialog",
                    {{"speechDuckLevelDB", 0.5}, {"musicPresenceTarget", 0.03}}),
            corrected("shortened silence gap from 2.5s to 1.0s in mid-section", {{"silenceDBThreshold", 2}}),
            applied("kept B-roll insert at 55% coverage over talking-head", {{"brollCoverageRatio", 0.05}}),
            rejected("rejected slow-motion effect on casual walking shot", {{"pacingTargetMultiplier", 0.02}}),
            applied("kept center-aligned caption with shadow on outdoor footage"),
            corrected("increased exposure on backlit indoor talking-head", {{"exposureBoostMax", 1.5}}),
            applied("kept denoise floor at -42dB for outdoor location audio", {{"audioDenoiseFloorDB", 1}}),
            exported("exported Shorts vertical cut with auto-caption timing"),
            applied("kept hook duration at 10s for topic-reveal opener", {{"hookDurationSecs", 0.5}}),
            corrected("reduced contrast under motion to prevent artifact on handheld",
                      {{"contrastUnderMotion", -0.05}}),
            applied("kept minimum clip length at 0.4s for rapid montage", {{"minClipLengthSecs", -0.05}}),
            exported("exported TikTok repurpose with vlog grade and captions"),
        });
}

/// The Cinematic module: its thresholds and the events it starts from.
LearningModule cinematicModule()
{
    // Opposite deltas can cancel: exposure has +0.5 and -0.5, a mean of 0, so the base of 4 stands
    // although two events name it. Colour warmth comes close to that, with +0.08 and -0.06 moving
    // -0.1 to -0.09. Cuts a minute get (-4 - 3) / 2 = -3.5, from 12 to 8.5 before clamping. No
    // event names the loudness or silence thresholds, so they keep -20 and -48. A further event
    // for a field changes the divisor as well as the sum.
    return module(
        "cinematic", "Cinematic", "film.fill", "Film-contrast, slower pacing, sparse cuts. Preserve shadow detail.",
        LearningThresholds{
            .audioDenoiseFloorDB = -48,
            .loudnessTargetDB = -20,
            .silenceDBThreshold = -48,
            .speechDuckLevelDB = -20,
            .pacingTargetMultiplier = 0.85,
            .cutsPerMinute = 12,
            .minClipLengthSecs = 2,
            .hookDurationSecs = 60,
            .exposureBoostMax = 4,
            .saturationBoostMax = 4,
            .skinToneDampening = 0.65,
            .contrastUnderMotion = 0.55,
            .colorWarmthBias = -0.1,
            .brollCoverageRatio = 0.25,
            .titleCardFrequency = 0.1,
            .musicPresenceTarget = 0.85,
            .highlightMinConfidence = 0.6,
            .preferredTransition = QStringLiteral("crossfade"),
            .captionStyle = QStringLiteral("lower-third"),
        },
        {
            applied("kept cinematic grade with reduced contrast on dark scene",
                    {{"saturationBoostMax", -0.8}, {"contrastUnderMotion", -0.06}}),
            rejected("rejected vlog-style snappy pacing", {{"cutsPerMinute", -4}, {"pacingTargetMultiplier", -0.06}}),
            corrected("lowered saturation push to keep film desaturation", {{"saturationBoostMax", -1}}),
            applied("kept crossfade transitions instead of cuts", {{"minClipLengthSecs", 0.2}}),
            applied("kept LUT 'film_a' on golden hour exterior",
                    {{"colorWarmthBias", 0.08}, {"contrastUnderMotion", -0.04}}),
            exported("exported 2.35:1 letterboxed master with film grain"),
            applied("kept slow shutter motion blur with reduced contrast",
                    {{"contrastUnderMotion", -0.05}, {"minClipLengthSecs", 0.2}}),
            corrected("added shadow lift on dark interior scene", {{"exposureBoostMax", 0.5}}),
            applied("kept 24fps pacing model for dialog scenes", {{"cutsPerMinute", -3}, {"minClipLengthSecs", 0.3}}),
            exported("exported with music + sparse ambient mix", {{"musicPresenceTarget", 0.05}}),
            applied("kept music bed at 85% timeline presence under dialog",
                    {{"musicPresenceTarget", 0.03}, {"speechDuckLevelDB", -1}}),
            corrected("deepened shadow crush for noir-lit interview scene",
                      {{"contrastUnderMotion", -0.04}, {"exposureBoostMax", -0.5}}),
            applied("kept 2-second minimum clip length on landscape pans", {{"minClipLengthSecs", 0.3}}),
            rejected("rejected flash transition on quiet dialog beat", {{"titleCardFrequency", -0.05}}),
            applied("kept cool color bias on overcast exterior wide", {{"colorWarmthBias", -0.06}}),
            corrected("reduced skin tone dampening on warm-lit close-up", {{"skinToneDampening", -0.04}}),
            applied("kept denoise floor at -48dB preserving room ambience", {{"audioDenoiseFloorDB", -1}}),
            applied("kept B-roll coverage at 25% to maintain focus on primary", {{"brollCoverageRatio", -0.02}}),
            corrected("widened hook duration to 60s for slow-build opener", {{"hookDurationSecs", 5}}),
            exported("exported DCI-P3 wide gamut master for theatrical preview"),
            applied("kept lower-third caption placement for letterbox clearance"),
            exported("exported high-quality master for post-production with film grain overlay"),
        });
}

/// The Documentary module: its thresholds and the events it starts from.
LearningModule documentaryModule()
{
    // Three events name saturation, two of them rejections, and they count alike: (-0.5 - 1 - 0.8)
    // / 3 is about -0.77, taking 4 to about 3.23. Loudness is named twice with -0.5 and moves by
    // -0.5, not -1, because deltas are averaged; -19 becomes -19.5. rankModules works on such
    // adapted figures: (-8 + 19.5) / 18 is about 0.64 on its loudness axis. No event names the
    // pacing multiplier, which stays at 0.95, while cuts a minute rise from 20 to 23. Figures are
    // before clamping.
    return module(
        "documentary", "Documentary", "doc.text.fill", "Truthful, neutral grade. Dialog clarity above all.",
        LearningThresholds{
            .audioDenoiseFloorDB = -50,
            .loudnessTargetDB = -19,
            .silenceDBThreshold = -50,
            .speechDuckLevelDB = -22,
            .pacingTargetMultiplier = 0.95,
            .cutsPerMinute = 20,
            .minClipLengthSecs = 1.2,
            .hookDurationSecs = 30,
            .exposureBoostMax = 3,
            .saturationBoostMax = 4,
            .skinToneDampening = 0.6,
            .contrastUnderMotion = 0.75,
            .colorWarmthBias = 0,
            .brollCoverageRatio = 0.4,
            .titleCardFrequency = 0.3,
            .musicPresenceTarget = 0.5,
            .highlightMinConfidence = 0.6,
            .preferredTransition = QStringLiteral("cut"),
            .captionStyle = QStringLiteral("lower-third"),
        },
        {
            applied("kept neutral grade on interview B-roll",
                    {{"saturationBoostMax", -0.5}, {"colorWarmthBias", -0.02}}),
            applied("kept full denoise on field-recorded dialog",
                    {{"audioDenoiseFloorDB", -2}, {"loudnessTargetDB", -0.5}}),
            corrected("tightened pacing on archival photo montage", {{"cutsPerMinute", 3}}),
            rejected("rejected horror grade on interview footage",
                     {{"saturationBoostMax", -1}, {"colorWarmthBias", 0.05}}),
            applied("kept caption styling at safe area 95%", {{"titleCardFrequency", 0.1}}),
            exported("exported with subtitle burn-in for festival cut"),
            applied("kept narration mix below -23 LUFS", {{"speechDuckLevelDB", -1}, {"loudnessTargetDB", -0.5}}),
            corrected("rebalanced WB on mixed-temperature room", {{"skinToneDampening", 0.03}}),
            applied("kept ambient bed under interview audio", {{"musicPresenceTarget", 0.05}}),
            exported("exported broadcast master at -23 LUFS"),
            applied("kept B-roll coverage at 40% for subject-cutaway rhythm", {{"brollCoverageRatio", 0.03}}),
            corrected("lowered silence threshold to -50dB preserving room tone", {{"silenceDBThreshold", -2}}),
            applied("kept crossfade-free editing for verite authenticity"),
            rejected("rejected high-saturation grade on archival footage", {{"saturationBoostMax", -0.8}}),
            applied("kept 1.2-second minimum clip on talking-head sequence", {{"minClipLengthSecs", 0.1}}),
            corrected("boosted exposure on underlit field interview", {{"exposureBoostMax", 0.6}}),
            applied("kept chapter markers aligned to narrative sections", {{"titleCardFrequency", 0.05}}),
            applied("kept music duck at -22dB under witness testimony", {{"speechDuckLevelDB", -0.5}}),
            corrected("matched contrast across multi-camera interview setup", {{"contrastUnderMotion", 0.03}}),
            applied("kept hook at 30s with archival montage before narration", {{"hookDurationSecs", 2}}),
            exported("exported closed-caption SRT alongside broadcast master"),
            exported("exported festival submission cut at -24 LUFS with leader"),
        });
}

/// The Music Video module: its thresholds and the events it starts from.
LearningModule musicVideoModule()
{
    // Music presence starts at 1 and its deltas average (0.03 + 0.02) / 2 = 0.025, so the sum is
    // 1.025 before the engine's clamping step, which settles the final value. Cuts a minute get (5
    // + 10 + 4) / 3, about 6.33, taking 80 to about 86.3; unless clamped, rankModules divides that
    // by 120 for a pacing of about 0.72. The key has to stay equal to the one in the store's name
    // patterns, or a project named after a concert would get no suggestion.
    return module(
        "music_video", "Music Video", "music.note", "High contrast, saturated, beat-synced cuts. Energy over realism.",
        LearningThresholds{
            .audioDenoiseFloorDB = -40,
            .loudnessTargetDB = -10,
            .silenceDBThreshold = -30,
            .speechDuckLevelDB = -6,
            .pacingTargetMultiplier = 1.4,
            .cutsPerMinute = 80,
            .minClipLengthSecs = 0.25,
            .hookDurationSecs = 8,
            .exposureBoostMax = 8,
            .saturationBoostMax = 18,
            .skinToneDampening = 0.3,
            .contrastUnderMotion = 0.85,
            .colorWarmthBias = -0.3,
            .brollCoverageRatio = 0.2,
            .titleCardFrequency = 0.5,
            .musicPresenceTarget = 1,
            .highlightMinConfidence = 0.6,
            .preferredTransition = QStringLiteral("flash"),
            .captionStyle = QStringLiteral("center"),
        },
        {
            applied("kept beat-synced cuts at 1/8 note division",
                    {{"cutsPerMinute", 5}, {"pacingTargetMultiplier", 0.08}}),
            applied("kept saturation push on neon scene", {{"saturationBoostMax", 1.2}, {"colorWarmthBias", -0.08}}),
            rejected("rejected documentary-style neutral grade",
                     {{"saturationBoostMax", 2}, {"contrastUnderMotion", 0.05}}),
            corrected("added flash transitions on drop", {{"cutsPerMinute", 10}, {"titleCardFrequency", 0.2}}),
            applied("kept music as primary bed at -10 LUFS", {{"loudnessTargetDB", 1}, {"musicPresenceTarget", 0.03}}),
            exported("exported with hard limiter at -1 dBTP"),
            applied("kept teal/orange LUT on cool exterior", {{"colorWarmthBias", -0.1}, {"saturationBoostMax", 0.8}}),
            applied("kept 1.4x pacing speed-up on chorus",
                    {{"pacingTargetMultiplier", 0.09}, {"minClipLengthSecs", -0.05}}),
            corrected("boosted contrast 20% on under-exposed verse",
                      {{"contrastUnderMotion", 0.06}, {"exposureBoostMax", 0.8}}),
            exported("exported 16:9 + 9:16 social cut from same edit"),
            applied("kept 0.25s minimum clip for rapid strobe-cut sequence", {{"minClipLengthSecs", -0.03}}),
            corrected("reduced denoise floor to -40dB preserving reverb tail", {{"audioDenoiseFloorDB", 1.5}}),
            applied("kept 100% music timeline presence with no silence gaps", {{"musicPresenceTarget", 0.02}}),
            rejected("rejected crossfade transition on high-energy chorus", {{"cutsPerMinute", 4}}),
            applied("kept high exposure boost for blown-out artistic look", {{"exposureBoostMax", 0.6}}),
            corrected("increased saturation push on smoke-machine haze shot", {{"saturationBoostMax", 1.5}}),
            applied("kept beat-aligned caption pop-in on hook lyrics"),
            applied("kept 8-second hook with immediate visual hit", {{"hookDurationSecs", -1}}),
            corrected("pulled back skin tone dampening for stylized performer look", {{"skinToneDampening", -0.04}}),
            applied("kept speed ramp 50%→200% synced to bass drop", {{"pacingTargetMultiplier", 0.05}}),
            exported("exported spatial audio mix for streaming release"),
            exported("exported vertical lyric video variant with kinetic text"),
        });
}

/// The Wedding module: its thresholds and the events it starts from.
LearningModule weddingModule()
{
    // Colour warmth gets (0.08 + 0.12 + 0.1) / 3 = 0.1 and goes from 0.4 to 0.5, which rankModules
    // maps to (0.5 + 1) * 0.5 = 0.75 on its warmth axis. Four skin-tone deltas add up to 0.16 but
    // move the base by their mean of 0.04, from 0.7 to 0.74. The minimum clip length gets (0.2 +
    // 0.3 + 0.15) / 3, about 0.22, and rises from 1.5 to about 1.72 seconds. Figures are before
    // clamping. Loudness and silence have no deltas here and keep -18 and -42.
    return module(
        "wedding", "Wedding", "heart.fill", "Soft, warm, romantic. Faces dominate; emotional pacing.",
        LearningThresholds{
            .audioDenoiseFloorDB = -45,
            .loudnessTargetDB = -18,
            .silenceDBThreshold = -42,
            .speechDuckLevelDB = -16,
            .pacingTargetMultiplier = 0.85,
            .cutsPerMinute = 18,
            .minClipLengthSecs = 1.5,
            .hookDurationSecs = 20,
            .exposureBoostMax = 5,
            .saturationBoostMax = 6,
            .skinToneDampening = 0.7,
            .contrastUnderMotion = 0.6,
            .colorWarmthBias = 0.4,
            .brollCoverageRatio = 0.45,
            .titleCardFrequency = 0.4,
            .musicPresenceTarget = 0.9,
            .highlightMinConfidence = 0.6,
            .preferredTransition = QStringLiteral("crossfade"),
            .captionStyle = QStringLiteral("lower-third"),
        },
        {
            applied("kept soft-glow grade on ceremony close-ups",
                    {{"colorWarmthBias", 0.08}, {"skinToneDampening", 0.04}}),
            applied("kept crossfade transitions on montage", {{"cutsPerMinute", -2}, {"minClipLengthSecs", 0.2}}),
            rejected("rejected horror grade on reception scene",
                     {{"saturationBoostMax", -1}, {"contrastUnderMotion", -0.05}}),
            corrected("warmed WB on dim church interior", {{"colorWarmthBias", 0.12}, {"exposureBoostMax", 0.5}}),
            applied("kept music + speech mix balance", {{"speechDuckLevelDB", 1}, {"musicPresenceTarget", 0.04}}),
            exported("exported 4K master + 720p web edit"),
            applied("kept slow-motion on first dance", {{"pacingTargetMultiplier", -0.05}, {"minClipLengthSecs", 0.3}}),
            applied("kept lifted shadows on garden photoshoot",
                    {{"exposureBoostMax", 0.8}, {"skinToneDampening", 0.03}}),
            corrected("reduced saturation push to keep skin natural",
                      {{"saturationBoostMax", -1}, {"skinToneDampening", 0.05}}),
            exported("exported with speech ducking under music"),
            applied("kept 90% music presence for emotional continuity", {{"musicPresenceTarget", 0.03}}),
            corrected("increased warm bias on sunset golden-hour sequence", {{"colorWarmthBias", 0.1}}),
            applied("kept 1.5s minimum clip for graceful pacing on vows", {{"minClipLengthSecs", 0.15}}),
            rejected("rejected flash transition on ceremony footage", {{"cutsPerMinute", -1.5}}),
            applied("kept B-roll of venue details at 45% coverage", {{"brollCoverageRatio", 0.03}}),
            corrected("boosted denoise on outdoor ceremony with wind noise", {{"audioDenoiseFloorDB", 2}}),
            applied("kept high skin-tone protection on bridal close-ups", {{"skinToneDampening", 0.04}}),
            applied("kept 20s hook with pre-ceremony preparation montage", {{"hookDurationSecs", 2}}),
            corrected("matched exposure across indoor/outdoor ceremony transition",
                      {{"exposureBoostMax", 0.4}, {"contrastUnderMotion", -0.03}}),
            applied("kept lower-third captions for toast transcriptions"),
            exported("exported highlight reel with title card and date overlay"),
            exported("exported Instagram Reels cut with warm grade and captions"),
        });
}

/// The Sports module: its thresholds and the events it starts from.
LearningModule sportsModule()
{
    // The store suggests this module by name and also for landscape or square projects shorter
    // than 90 seconds. Cuts a minute get (6 + 5 + 4 + 3) / 4 = 4.5, from 60 to 64.5. The last of
    // these asks for more cuts yet lowers the result, because without it the mean would be 5. The
    // denoise floor gets (2 + 1.5) / 2 = 1.75 and moves from -38 to -36.25: a positive delta on a
    // negative decibel value brings it nearer to 0. Figures are before clamping.
    return module(
        "sports", "Sports", "figure.run", "Fast, punchy, broadcast feel. High motion, energetic mix.",
        LearningThresholds{
            .audioDenoiseFloorDB = -38,
            .loudnessTargetDB = -14,
            .silenceDBThreshold = -35,
            .speechDuckLevelDB = -12,
            .pacingTargetMultiplier = 1.35,
            .cutsPerMinute = 60,
            .minClipLengthSecs = 0.3,
            .hookDurationSecs = 5,
            .exposureBoostMax = 7,
            .saturationBoostMax = 14,
            .skinToneDampening = 0.35,
            .contrastUnderMotion = 0.75,
            .colorWarmthBias = 0.1,
            .brollCoverageRatio = 0.15,
            .titleCardFrequency = 1,
            .musicPresenceTarget = 0.65,
            .highlightMinConfidence = 0.6,
            .preferredTransition = QStringLiteral("flash"),
            .captionStyle = QStringLiteral("top"),
        },
        {
            applied("kept punchy contrast on action highlight",
                    {{"saturationBoostMax", 1}, {"contrastUnderMotion", 0.04}}),
            applied("kept 1.35x pacing model on highlight reel",
                    {{"cutsPerMinute", 6}, {"pacingTargetMultiplier", 0.07}}),
            rejected("rejected slow cinematic pacing on game footage",
                     {{"cutsPerMinute", 5}, {"pacingTargetMultiplier", 0.06}}),
            corrected("boosted commentator audio +3 dB", {{"loudnessTargetDB", 1.5}, {"audioDenoiseFloorDB", 2}}),
            applied("kept slow-mo replay at 30%", {{"minClipLengthSecs", -0.05}}),
            exported("exported broadcast master at -23 LUFS"),
            applied("kept HDR-V LUT on stadium lighting", {{"saturationBoostMax", 1.5}, {"exposureBoostMax", 0.8}}),
            applied("kept flash transitions on score moments", {{"cutsPerMinute", 4}, {"titleCardFrequency", 0.2}}),
            corrected("denoised crowd ambience under commentary", {{"audioDenoiseFloorDB", 1.5}}),
            exported("exported 9:16 social cut with caption overlays"),
            applied("kept 0.3s minimum clip for rapid highlight montage", {{"minClipLengthSecs", -0.02}}),
            corrected("increased exposure on night-game stadium footage", {{"exposureBoostMax", 1}}),
            applied("kept top-aligned captions for scoreboard clearance"),
            rejected("rejected crossfade transition on fast-break sequence", {{"cutsPerMinute", 3}}),
            applied("kept 5-second hook with immediate action replay", {{"hookDurationSecs", -0.5}}),
            corrected("reduced music duck to -12dB keeping energy under commentary", {{"speechDuckLevelDB", 0.5}}),
            applied("kept B-roll at 15% for scoreboard and crowd reaction", {{"brollCoverageRatio", 0.02}}),
            applied("kept warm color bias for indoor gymnasium lighting", {{"colorWarmthBias", 0.04}}),
            corrected("boosted contrast under high-motion play for clarity", {{"contrastUnderMotion", 0.03}}),
            applied("kept title card frequency at 1/min for stat overlays", {{"titleCardFrequency", 0.08}}),
            exported("exported Shorts vertical cut with slow-mo replay inserts"),
            exported("exported team highlight reel with logo bug and intro slate"),
        });
}

/// The Corporate module: its thresholds and the events it starts from.
LearningModule corporateModule()
{
    // The two deltas for cuts a minute, -2 and +2, cancel, so 20 stands. Documentary starts from
    // the same 20 and the same pacing of 0.95, but its single +3 takes it to 23. Colour warmth has
    // four deltas, -0.03, +0.02, -0.04 and -0.03, with a mean of -0.02, so -0.05 becomes -0.07.
    // Music presence gets (-0.04 + 0.02) / 2 = -0.01 and drops from 0.4 to 0.39. Figures are
    // before clamping. No event names loudness, which stays at -18.
    return module(
        "corporate", "Corporate", "briefcase.fill", "Clean, trustworthy, professional. Steady pacing, dialog-first.",
        LearningThresholds{
            .audioDenoiseFloorDB = -50,
            .loudnessTargetDB = -18,
            .silenceDBThreshold = -50,
            .speechDuckLevelDB = -24,
            .pacingTargetMultiplier = 0.95,
            .cutsPerMinute = 20,
            .minClipLengthSecs = 1.5,
            .hookDurationSecs = 30,
            .exposureBoostMax = 3,
            .saturationBoostMax = 5,
            .skinToneDampening = 0.65,
            .contrastUnderMotion = 0.8,
            .colorWarmthBias = -0.05,
            .brollCoverageRatio = 0.35,
            .titleCardFrequency = 0.6,
            .musicPresenceTarget = 0.4,
            .highlightMinConfidence = 0.6,
            .preferredTransition = QStringLiteral("crossfade"),
            .captionStyle = QStringLiteral("lower-third"),
        },
        {
            applied("kept neutral grade with slight lift on office interior",
                    {{"colorWarmthBias", -0.03}, {"exposureBoostMax", 0.3}}),
            applied("kept steady 0.95x pacing on testimonial",
                    {{"cutsPerMinute", -2}, {"pacingTargetMultiplier", -0.04}}),
            rejected("rejected horror grade on training video",
                     {{"saturationBoostMax", -1}, {"colorWarmthBias", 0.02}}),
            corrected("tightened pacing on B-roll montage", {{"cutsPerMinute", 2}, {"brollCoverageRatio", 0.04}}),
            applied("kept lower-third title styling consistent", {{"titleCardFrequency", 0.1}}),
            exported("exported with caption track for accessibility"),
            applied("kept crossfade between speaker shots", {{"minClipLengthSecs", 0.15}}),
            applied("kept music bed at -22 LUFS under speech",
                    {{"speechDuckLevelDB", -2}, {"musicPresenceTarget", -0.04}}),
            corrected("matched WB across two-camera interview",
                      {{"skinToneDampening", 0.03}, {"colorWarmthBias", -0.04}}),
            exported("exported with logo bug + brand color tint"),
            applied("kept 40% music presence for subtle background ambience", {{"musicPresenceTarget", 0.02}}),
            corrected("increased denoise floor to -50dB for clean boardroom audio", {{"audioDenoiseFloorDB", -1}}),
            applied("kept 1.5s minimum clip for professional pacing on exec interview", {{"minClipLengthSecs", 0.1}}),
            rejected("rejected high-saturation stylized grade on product demo", {{"saturationBoostMax", -0.8}}),
            applied("kept B-roll coverage at 35% for product shots between talking heads",
                    {{"brollCoverageRatio", 0.02}}),
            corrected("standardized exposure across multi-location shoot",
                      {{"exposureBoostMax", 0.3}, {"contrastUnderMotion", 0.02}}),
            applied("kept silence threshold at -50dB removing only dead air", {{"silenceDBThreshold", -1}}),
            applied("kept 30s hook with brand intro and value proposition", {{"hookDurationSecs", 1}}),
            corrected("increased skin tone protection on exec close-ups", {{"skinToneDampening", 0.03}}),
            applied("kept cool color bias for modern tech brand aesthetic", {{"colorWarmthBias", -0.03}}),
            exported("exported with branded lower-thirds and chapter markers"),
            exported("exported LinkedIn-optimized 1:1 cut with caption burn-in"),
        });
}

// Each call builds all modules anew, so callers go through bundled, which runs it once. Keys must
// differ between entries: the store's lookups take the first module with a given key, and a second
// one under the same key could not be reached by it.
QList<LearningModule> makeCatalogue()
{
    // The order has effects. The first entry is what activeModule falls back to when the active
    // key names no module, and rankModules lists equal scores in this order. Taking an entry out
    // would also leave the store's suggestions for its key without a result.
    return {vlogModule(),    cinematicModule(), documentaryModule(), musicVideoModule(),
            weddingModule(), sportsModule(),    corporateModule()};
}

} // namespace

// Returns a reference to one list shared by all callers for the life of the process. The store
// starts from a copy of it; QList shares its data until one side is modified, so appending an
// imported module detaches the store's copy and leaves this catalogue as it was.
const QList<LearningModule>& LearningSeed::bundled()
{
    // Built on the first call, and the language guarantees a single initialisation even when
    // several threads arrive together. Being local to the function, it also does not depend on the
    // order in which globals of other source files are set up.
    static const QList<LearningModule> catalogue = makeCatalogue();
    return catalogue;
}

} // namespace oryn
