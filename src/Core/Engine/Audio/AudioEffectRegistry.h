#pragma once

#include "Core/Models/Effects/EffectType.h"

#include <QHash>
#include <QList>
#include <QReadWriteLock>
#include <QString>

#include <functional>
#include <memory>

namespace oryn {

class AudioProcessor;
struct Effect;

/// The sound treatments the mix knows, by effect type: each registers a factory
/// that turns a clip `Effect` (or a bus chain entry expressed as one) into an
/// `AudioProcessor`. Effects whose type nobody registered, and disabled effects,
/// become a pass-through that says so, so the caller can report what is not heard.
///
/// The shared registry knows the gain stages "audio_gain" ("gainDB", or the
/// assistant's "gain_db") and
/// "gain_staging" ("gainAdjustDB"), and the true-peak limiter "audio_limiter"
/// ("ceiling" dBTP, "release" ms; see TruePeakLimiter), the assistant's loudness
/// record "audio_normalize" (the gain it measured, "gainDB"; none measured: not
/// heard) and its duck "audio_duck" (lowers the clip by |"duckDB"|), the repair treatments
/// of RepairProcessors.h, the dynamics of DynamicsProcessors.h and the reverb,
/// effects rack and creative effects of EffectProcessors.h. Registration and lookup may happen on any
/// thread; a lookup never runs on the audio thread.
class AudioEffectRegistry {
public:
    using Factory = std::function<std::unique_ptr<AudioProcessor>(const Effect&)>;

    struct Made {
        std::unique_ptr<AudioProcessor> processor; ///< never null
        bool processed = false; ///< false: the effect passes sound through unchanged
    };

    AudioEffectRegistry();
    static AudioEffectRegistry& shared();

    /// Adds or replaces the factory of `type`.
    void add(EffectType type, Factory factory);
    bool contains(EffectType type) const;
    /// Every type with a factory, sorted.
    QList<EffectType> types() const;
    Made make(const Effect& effect) const;

private:
    mutable QReadWriteLock m_lock;
    QHash<EffectType, Factory> m_factories;
};

} // namespace oryn
