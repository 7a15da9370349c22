#pragma once

#include "Media/MediaProbeResult.h"
#include "Platform/Media/MediaError.h"

#include <QFuture>
#include <QStringList>
#include <QUrl>

#include <expected>

namespace oryn {

/// Reads a media file's duration, first video track's rate, size and codec, and
/// first audio track's channel count at import time. Stateless.
class MediaProbe {
public:
    MediaProbe() = delete;

    /// Extensions answered as stills (5 s, frame rate 0) without opening the file.
    static const QStringList& stillImageExtensions();

    using Result = std::expected<MediaProbeResult, MediaError>;

    /// Probes on the media pool. A failure says why: `noDuration` when the file
    /// opens but its length is unavailable (zero or not finite), `stillImage` for a
    /// picture named like a movie, otherwise why the file could not be read.
    static QFuture<Result> probe(const QUrl& url);

    /// The same, on the calling thread.
    static Result probeNow(const QUrl& url);
};

} // namespace oryn
