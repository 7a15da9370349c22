#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace oryn {

/// What an effect that works on the clip's time sees of its clip: its length, where
/// the block being treated starts, the timeline's tempo, and the clip's sound at any
/// place (for sound from later or earlier in the clip than the block).
///
/// `read` writes the clip's interleaved stereo sound at clip frames
/// [offset, offset + frames) as the clip plays it (speed, direction, channels,
/// level and pan; not its fades and keyframes), silence outside the clip. It runs
/// on the mixing thread and neither allocates nor locks.
struct ClipSoundWindow {
    qint64 length = 0; ///< frames
    double tempoBPM = 0.0; ///< 0: the timeline has no tempo
    std::shared_ptr<const qint64> blockStart; ///< the clip frame the block starts at
    std::function<void(qint64 offset, int frames, float* out)> read;
};

} // namespace oryn
