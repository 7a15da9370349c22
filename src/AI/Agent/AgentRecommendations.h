#pragma once

#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"

namespace oryn {

class EditorStore;
struct Timeline;

/// Turns the perception graph's per-shot measures into effects on the storyline
/// clips with media: a white-balance correction for pictures that lean warm or
/// cool, a denoise and normalise chain for quiet sound (planned here, measured and
/// applied by AgentAudioCleanup), and a gain toward the loudness target. Each run is one AI-marked step named after the
/// intent, and replaces the effects the same feature added to a clip before instead of stacking another (a second gain
/// would double the correction). GUI thread, inside the agent's level.
namespace AgentRecommendations {

/// The feature ids that tag the effects each feature adds.
QString whiteBalanceSource();
QString audioCleanupSource();
QString loudnessSource();

/// "white_balance" with a temperature offset of -100 × the shot's warmth, for warmth of 0.18 or more either way.
AIEditResult whiteBalance(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// Which clips the clean-up chain treats: those not already loud enough get a
/// denoise, the very quiet ones a loudness normalisation after it.
struct CleanupPlan {
    struct Entry {
        QString clipID;
        bool normalise = false;
        bool operator==(const Entry&) const = default;
    };
    QList<Entry> cleaned; ///< storyline order
    QList<QString> skipped; ///< the silent and already-clean ids, storyline order
    qsizetype silent = 0;
    qsizetype clean = 0;
};
CleanupPlan audioCleanupPlan(const EditorStore& store, const Timeline& timeline);
/// What the clean-up says when `cleaned` clips changed and the others were
/// skipped as silent or already clean.
QString cleanupMessage(qsizetype cleaned, qsizetype silent, qsizetype clean);
/// "audio_gain" toward the loudness target, within ±12 dB, for clips more than 3 dB off.
AIEditResult loudness(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);

} // namespace AgentRecommendations

} // namespace oryn
