#pragma once

namespace oryn {

/// The channels a mix is written in.
///
/// - stereo: L R.
/// - mono: one channel, (L + R) / 2 of the stereo mix.
/// - surround51: FL FR C LFE SL SR, by a fixed role map: sound of the dialogue and
///   narration roles (a bus that gathers either, or such a clip sent straight to the
///   master) goes to the centre as (L + R) / 2; ambience-only buses and clips go to
///   the surrounds; everything else to the front pair; the LFE stays silent.
enum class MixOutputLayout { stereo, mono, surround51 };

inline int channelCount(MixOutputLayout layout)
{
    switch (layout) {
    case MixOutputLayout::stereo: return 2;
    case MixOutputLayout::mono: return 1;
    case MixOutputLayout::surround51: return 6;
    }
    return 2;
}

} // namespace oryn
