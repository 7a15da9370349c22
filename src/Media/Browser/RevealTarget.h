#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace oryn {

struct MediaAsset;

/// Which file "Reveal in Finder" may show. Asset paths come from project files,
/// which may have been written elsewhere, so a path is revealed only when it is an
/// absolute local path to an existing regular file: no URL schemes, no relative
/// paths, no folders, devices or FIFOs, nothing that does not exist.
struct RevealTarget {
    /// The file URL to reveal for the first asset with `assetID`, or none.
    static std::optional<QUrl> forAsset(const QList<MediaAsset>& assets, const QString& assetID);
    /// The file URL to reveal for a path, or none.
    static std::optional<QUrl> forPath(const QString& path);
};

} // namespace oryn
