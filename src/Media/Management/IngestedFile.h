#pragma once

#include "Media/MediaProbeResult.h"

#include <QString>

#include <optional>

namespace oryn {

/// One file an ingest pass copied into the project's media folder, for the
/// editor to import: the checked copy, never the card.
struct IngestedFile {
    QString sourceID;
    QString sourcePath;
    QString path;
    /// "video", "audio" or "image", by the file's extension.
    QString kind;
    std::optional<QString> proxyPath;
    std::optional<QString> thumbnailPath;
    /// What the probe read of the copy; none when it could not read it.
    std::optional<MediaProbeResult> probe;

    bool operator==(const IngestedFile&) const = default;
};

} // namespace oryn
