#pragma once

namespace oryn {

/// What a feature command ("phase4 " and a feature id) runs: one operation of the
/// timeline agent, or one of the dispatch's own small adaptations.
enum class Phase4Operation {
    sceneSegmentation,
    transcriptLinking,
    removeFillers,
    beatSync,
    subjectReframe,
    brollSuggestions,
    captions,
    titleCards,
    audioCleanup,
    loudness,
    colorMatch,
    whiteBalance,
    duplicateClips,
    lowQualityClips,
    continuity,
    exportReadiness,
    socialCutdown,
    voiceoverTiming,
    learningEvents,
    qualityRationale,
    highlights,
    musicStyle,
    strengthenHook,
};

} // namespace oryn
