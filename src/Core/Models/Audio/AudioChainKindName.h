#pragma once

#include "Core/Models/Audio/AudioEffectType.h"
#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn {

/// The types of a stored effect chain's entries. A chain keeps each entry's kind
/// by its case name ("denoise", "deEsser"; see `storedKind`), which is the entry's
/// type inside the chain; the clip effect that plays the kind on its own is the
/// `audio_` type of `EffectTypeName` (`effectTypeOf`). Both come from the kind
/// itself, so neither is spelt or joined from text.
struct AudioChainKindName {
    static constexpr EffectType denoise{u"denoise"};
    /// The chain's compressor is spelt as the plain compressor effect.
    static constexpr EffectType compressor = EffectTypeName::compressor;
    static constexpr EffectType limiter{u"limiter"};
    static constexpr EffectType eq{u"eq"};
    static constexpr EffectType reverb{u"reverb"};
    static constexpr EffectType gate{u"gate"};
    static constexpr EffectType deEsser{u"deEsser"};

    /// The type of a chain entry of `kind`.
    static constexpr EffectType of(AudioEffectType kind) noexcept
    {
        switch (kind) {
        case AudioEffectType::denoise: return denoise;
        case AudioEffectType::compressor: return compressor;
        case AudioEffectType::limiter: return limiter;
        case AudioEffectType::eq: return eq;
        case AudioEffectType::reverb: return reverb;
        case AudioEffectType::gate: return gate;
        case AudioEffectType::deEsser: return deEsser;
        }
        return {};
    }

    /// The clip effect that plays `kind` (an expanded chain entry, or an effect a
    /// panel adds alone).
    static constexpr EffectType effectTypeOf(AudioEffectType kind) noexcept
    {
        switch (kind) {
        case AudioEffectType::denoise: return EffectTypeName::audioDenoise;
        case AudioEffectType::compressor: return EffectTypeName::audioCompressor;
        case AudioEffectType::limiter: return EffectTypeName::audioLimiter;
        case AudioEffectType::eq: return EffectTypeName::audioEq;
        case AudioEffectType::reverb: return EffectTypeName::audioReverb;
        case AudioEffectType::gate: return EffectTypeName::audioGate;
        case AudioEffectType::deEsser: return EffectTypeName::audioDeEsser;
        }
        return {};
    }
};

} // namespace oryn
