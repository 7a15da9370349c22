#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class VideoFrameGenerator;

/// Pictures of the part of a media file a clip shows, for the analyses that
/// measure a clip: times count from the clip's in point, and a time past the
/// clip's end is taken at its last frame, so no analysis looks outside the clip.
///
/// One decoder serves every request; ask in rising time order. Not thread-safe:
/// use it on the analysis's worker.
class ClipPictureSampler {
public:
    /// The file at `path`, the clip's range as seconds into the file, pictures at
    /// most `maximumSize` (aspect kept). Unusable (`isOpen()` false) when the file
    /// has no pictures or the range is empty or not finite.
    ClipPictureSampler(const QString& path, double startSeconds, double durationSeconds, QSize maximumSize);
    ~ClipPictureSampler();
    ClipPictureSampler(const ClipPictureSampler&) = delete;
    ClipPictureSampler& operator=(const ClipPictureSampler&) = delete;

    bool isOpen() const { return m_generator != nullptr; }
    double durationSeconds() const { return m_duration; }
    /// The picture `seconds` after the clip's in point (clamped into the clip); none
    /// when it cannot be decoded.
    std::optional<QImage> at(double seconds);

    /// The message every analysis shows when it could read no picture of a clip.
    static QString unreadableMessage();

private:
    std::unique_ptr<VideoFrameGenerator> m_generator;
    double m_start = 0;
    double m_duration = 0;
};

} // namespace oryn
