#pragma once

#include "Core/Models/Media/MediaAsset.h"

#include <QFuture>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

/// A file a panel produced or picked (a cloned voice, a library sound, a recorded
/// take) as a media asset of the project, probed as the media import probes. A
/// file that is not there, not a regular file, not of the kind asked for or not
/// readable as media is refused with a sentence that names it.
struct PanelMediaFile {
    using Result = std::expected<MediaAsset, QString>;

    /// Checks and probes on the media pool; the result arrives with `FutureThen::on`.
    static QFuture<Result> assetFor(const QString& path, std::optional<NLEMediaAssetType> kind);
    /// The same on the calling thread (a worker's).
    static Result assetForNow(const QString& path, std::optional<NLEMediaAssetType> kind);
};

} // namespace oryn
