#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

struct MediaAsset;
struct Timeline;

/// Renders stills of a timeline as `TimelineStill::render` does, keeping each media
/// file open between renders, so the stills of many times in order cost about one
/// pass over each file instead of one opening per still. Blocking and not
/// thread-safe: one session per worker.
class TimelineStillSession {
public:
    TimelineStillSession();
    ~TimelineStillSession();
    TimelineStillSession(const TimelineStillSession&) = delete;
    TimelineStillSession& operator=(const TimelineStillSession&) = delete;

    /// Answers with a key frame when one lies within the half second of tolerance:
    /// for measurements, which then decode a frame or two per still.
    void setPrefersKeyFrames(bool prefers);

    std::optional<QImage> render(const Timeline& timeline, const QHash<QString, MediaAsset>& assets, double timeSeconds,
                                 QSize maximumSize);

private:
    struct OpenFiles;
    std::unique_ptr<OpenFiles> m_files;
    bool m_prefersKeyFrames = false;
};

} // namespace oryn
