#pragma once

#include "Core/Engine/Audio/AudioClipSource.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace oryn {

namespace media_detail {
class AudioSourceReader;
}

/// A media file's first audio track, decoded as it is read (rising positions
/// decode straight through; a jump seeks). A file that cannot be opened reads as
/// silence; `isOpen` tells the caller so it can say so once.
class FileAudioClipSource : public AudioClipSource {
public:
    explicit FileAudioClipSource(const QString& path);
    /// The file's channels mixed to stereo by `matrix` (given the file's channel
    /// count, 2 × n gains [left, right][channel]) instead of the standard down-mix.
    FileAudioClipSource(const QString& path, std::function<std::vector<double>(int channels)> matrix);
    ~FileAudioClipSource() override;

    bool isOpen() const { return m_reader != nullptr; }
    /// Delays the file's channels one by one (48 kHz frames, entry k for channel
    /// k + 1) before they are mixed to stereo; call it before the first read.
    void setChannelDelays(std::vector<int> frames);
    void prepare(int maxFrames) override;
    void read(qint64 position, int count, float* out) override;

private:
    std::unique_ptr<media_detail::AudioSourceReader> m_reader;
    std::vector<float> m_ones;
};

} // namespace oryn
