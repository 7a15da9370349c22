#pragma once

#include <QtGlobal>

namespace oryn {

/// The sound of one source file as 48 kHz stereo, read by sample frame from the
/// start of the file. Whatever the file holds (another rate, one channel, eight)
/// arrives converted.
///
/// `read` runs on the mixing thread; an in-memory source never allocates there.
class AudioClipSource {
public:
    static constexpr int kSampleRate = 48000;

    virtual ~AudioClipSource() = default;
    /// Writes `count` interleaved stereo frames from `position` into `out`;
    /// frames outside the file are silence.
    virtual void read(qint64 position, int count, float* out) = 0;
    /// Called once before reading, off the mixing thread, with the longest read.
    virtual void prepare(int maxFrames) { Q_UNUSED(maxFrames); }
};

} // namespace oryn
