#pragma once

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

// The string enumerations of a timeline's perception graph. Each is stored as its
// raw string and read back by exact, case-sensitive match; any other text fails.

/// Brightness class of a frame by its average Rec. 709 luminance.
enum class LuminanceBand { dark, lowmid, mid, highmid, bright };

template <>
struct EnumTraits<LuminanceBand> {
    static constexpr std::array<EnumCase<LuminanceBand>, 5> cases{{
        {LuminanceBand::dark, "dark"},
        {LuminanceBand::lowmid, "lowmid"},
        {LuminanceBand::mid, "mid"},
        {LuminanceBand::highmid, "highmid"},
        {LuminanceBand::bright, "bright"},
    }};
};

/// Whether picture and sound of a shot agree about someone talking.
enum class PerceptionLipSyncFlag { ok, talkingNoAudio, audioNoTalker, lowConfidenceSync };

template <>
struct EnumTraits<PerceptionLipSyncFlag> {
    static constexpr std::array<EnumCase<PerceptionLipSyncFlag>, 4> cases{{
        {PerceptionLipSyncFlag::ok, "ok"},
        {PerceptionLipSyncFlag::talkingNoAudio, "talkingNoAudio"},
        {PerceptionLipSyncFlag::audioNoTalker, "audioNoTalker"},
        {PerceptionLipSyncFlag::lowConfidenceSync, "lowConfidenceSync"},
    }};
};

/// A kind of analysis; the quality summary lists those that produced nothing.
enum class PerceptionSignal {
    transcript,
    speakers,
    shots,
    scenes,
    subjects,
    objects,
    beats,
    audioQuality,
    color,
    framing,
    pacing
};

template <>
struct EnumTraits<PerceptionSignal> {
    static constexpr std::array<EnumCase<PerceptionSignal>, 11> cases{{
        {PerceptionSignal::transcript, "transcript"},
        {PerceptionSignal::speakers, "speakers"},
        {PerceptionSignal::shots, "shots"},
        {PerceptionSignal::scenes, "scenes"},
        {PerceptionSignal::subjects, "subjects"},
        {PerceptionSignal::objects, "objects"},
        {PerceptionSignal::beats, "beats"},
        {PerceptionSignal::audioQuality, "audioQuality"},
        {PerceptionSignal::color, "color"},
        {PerceptionSignal::framing, "framing"},
        {PerceptionSignal::pacing, "pacing"},
    }};
};

/// The mood of a scene, inferred from its shots.
enum class SceneMood { melancholic, calm, neutral, energetic, tense };

template <>
struct EnumTraits<SceneMood> {
    static constexpr std::array<EnumCase<SceneMood>, 5> cases{{
        {SceneMood::melancholic, "melancholic"},
        {SceneMood::calm, "calm"},
        {SceneMood::neutral, "neutral"},
        {SceneMood::energetic, "energetic"},
        {SceneMood::tense, "tense"},
    }};
};

/// What a subject track follows.
enum class PerceptionTrackKind { face, body, object };

template <>
struct EnumTraits<PerceptionTrackKind> {
    static constexpr std::array<EnumCase<PerceptionTrackKind>, 3> cases{{
        {PerceptionTrackKind::face, "face"},
        {PerceptionTrackKind::body, "body"},
        {PerceptionTrackKind::object, "object"},
    }};
};

} // namespace oryn
