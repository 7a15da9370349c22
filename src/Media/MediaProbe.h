#pragma once

#include "Media/MediaProbeResult.h"

#include <QFuture>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace oryn {

/// Reads a media file's duration, first video track's rate, size and codec, and
/// first audio track's channel count at import time. Stateless.
class MediaProbe {
public:
    MediaProbe() = delete;

    /// Extensions answered as stills (5 s, frame rate 0) without opening the file.
    static const QStringList& stillImageExtensions();

    /// Probes on the media pool. Nothing means exactly: the duration is unavailable
    /// (unreadable file, not a local file, zero or non-finite length).
    static QFuture<std::optional<MediaProbeResult>> probe(const QUrl& url);

    /// The same, on the calling thread.
    static std::optional<MediaProbeResult> probeNow(const QUrl& url);
};

} // namespace oryn
