#pragma once

namespace oryn {

/// A sound treatment that listens to another sound than its own: the mix hands it
/// the key for each block before treating it (for a clip's ducker: the sum of the
/// timeline's dialogue at the same place). `key` holds `frames` interleaved stereo
/// frames and stays valid for that block only; frames beyond them count as silence.
class KeyedEffect {
public:
    virtual ~KeyedEffect() = default;
    virtual void setKey(const float* key, int frames) = 0;
};

} // namespace oryn
