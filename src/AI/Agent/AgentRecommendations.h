#pragma once

#include "Core/Models/AIEditIntent.h"
#include "Core/Models/AIEditResult.h"

namespace oryn {

class EditorStore;
struct Timeline;

/// Turns the perception graph's per-shot measures into effects on the storyline
/// clips with media: a white-balance correction for pictures that lean warm or
/// cool, a denoise and normalise chain for quiet sound, and a gain toward the
/// loudness target. Each run is one AI-marked step named after the intent, and
/// replaces the effects the same feature added to a clip before instead of
/// stacking another (a second gain would double the correction). GUI thread,
/// inside the agent's level.
namespace AgentRecommendations {

/// The feature ids that tag the effects each feature adds.
QString whiteBalanceSource();
QString audioCleanupSource();
QString loudnessSource();

/// "white_balance" with a temperature offset of -100 × the shot's warmth, for warmth of 0.18 or more either way.
AIEditResult whiteBalance(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// "audio_denoise" (and "audio_normalize" when very quiet) for clips not already loud enough.
AIEditResult audioCleanup(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// "audio_gain" toward the loudness target, within ±12 dB, for clips more than 3 dB off.
AIEditResult loudness(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);

} // namespace AgentRecommendations

} // namespace oryn
