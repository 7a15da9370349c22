#pragma once

#include <QtGlobal>

namespace oryn {

class AudioClipSource;
class ClipTimeMap;

/// The sound of a clip whose speed changes over it: each output sample plays the
/// source where the clip's time map is at that moment (pitch follows speed, as
/// tape does); where the map holds a frame, silence.
namespace MappedVoiceRead {

/// The stereo frames of scratch a voice reading through a map needs for blocks of
/// `maxBlock` frames; faster stretches read in several pieces.
int scratchFrames(int maxBlock);

/// Fills `out` with `n` interleaved stereo frames of `source` played through
/// `map`, from the clip's sample `offset`; `framesPerSample` converts samples to
/// timeline frames. `scratch` holds `scratchFrames` stereo frames. Allocates nothing.
void read(AudioClipSource& source, const ClipTimeMap& map, double framesPerSample, qint64 offset, int n, float* scratch,
          int scratchFrames, float* out);

} // namespace MappedVoiceRead

} // namespace oryn
