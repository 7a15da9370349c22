/*
 * Reads a media file as interleaved stereo through a reader that exists only if opening succeeded.
 * Every use of the reader checks for it first, so a failed open leaves a source that delivers
 * zeros.
 */
#include "Core/Engine/Audio/FileAudioClipSource.h"

#include "Platform/Media/detail/AudioSourceReader.h"

#include <algorithm>

namespace oryn {

FileAudioClipSource::FileAudioClipSource(const QString& path)
{
    if (auto opened = media_detail::AudioSourceReader::open(path))
        m_reader = std::move(*opened);
}

FileAudioClipSource::FileAudioClipSource(const QString& path, std::function<std::vector<double>(int)> matrix)
    : FileAudioClipSource(path)
{
    if (m_reader && matrix)
        m_reader->setChannelMatrix(std::move(matrix));
}

FileAudioClipSource::~FileAudioClipSource() = default;

void FileAudioClipSource::setChannelDelays(std::vector<int> frames)
{
    if (m_reader)
        m_reader->setChannelDelays(std::move(frames));
}

void FileAudioClipSource::prepare(int maxFrames)
{
    m_ones.assign(size_t(std::max(maxFrames, 1)), 1.0f);
}

void FileAudioClipSource::read(qint64 position, int count, float* out)
{
    // Cleared before the early return, so silence is written even without a reader.
    std::fill(out, out + qsizetype(count) * 2, 0.0f);
    if (!m_reader || count <= 0)
        return;
    // A block longer than prepare announced grows the buffer here, which allocates during the
    // read.
    if (m_ones.size() < size_t(count))
        m_ones.assign(size_t(count), 1.0f);
    m_reader->mixInto(position, count, out, m_ones.data());
}

} // namespace oryn
