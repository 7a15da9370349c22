#pragma once
// Private to the media layer.

#include "Platform/Media/MediaError.h"

#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <vector>

namespace oryn::media_detail {

/// Random access to a file's first audio track as 48 kHz stereo float. Mono feeds
/// both sides at unity, stereo passes as it is, and wider layouts (5.1, 7.1, …) are
/// folded to stereo with libswresample's standard down-mix matrix.
/// Reads in rising order decode straight on; a jump back (or far ahead) seeks.
class AudioSourceReader {
public:
    static constexpr int kSampleRate = 48000;

    static std::expected<std::unique_ptr<AudioSourceReader>, MediaError> open(const QString& path);
    ~AudioSourceReader();

    /// Replaces the down-mix by a matrix of the caller's: given the track's channel
    /// count n it returns 2 × n gains, row-major [left, right][input channel]. Takes
    /// effect from the next decoded frame (call it before the first read).
    void setChannelMatrix(std::function<std::vector<double>(int inputChannels)> matrix);

    /// Delays each input channel by its own number of 48 kHz frames (entry k for
    /// channel k + 1; channels past the list, and negative entries, are not
    /// delayed) before the channels are mixed to stereo, so a channel recorded
    /// early is heard in line with the others. Call it before the first read.
    void setChannelDelays(std::vector<int> frames);

    /// Adds `gain` × the `count` stereo frames starting at frame `position` (48 kHz,
    /// from the start of the file) to `out` (interleaved L R). Frames outside the
    /// track add nothing.
    void mixInto(qint64 position, int count, float* out, const float* gain);

private:
    struct State;
    explicit AudioSourceReader(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn::media_detail
