#pragma once

#include "Media/Management/MediaFileStatus.h"

#include <QString>

#include <optional>

namespace oryn {

/// One media file of the project as the consolidator lists it.
struct MediaFileReport {
    QString id;
    QString assetName;
    QString filePath;
    MediaFileStatus status = MediaFileStatus::missing;
    std::optional<qint64> fileSizeBytes;
    bool willCopy = true;

    /// "?" without a size; else the size as ByteCountText writes it ("12 KB", "123.5 MB", "2.5 GB").
    QString sizeString() const;
    bool operator==(const MediaFileReport&) const = default;
};

} // namespace oryn
