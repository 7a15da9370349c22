#pragma once

#include "Media/Management/MediaFingerprint.h"
#include "Media/Management/OfflineReason.h"

#include <QString>

#include <optional>

namespace oryn {

/// One offline file of the reconnect panel, standing for one project asset.
struct OfflineMedia {
    QString id;
    QString filename;
    QString originalPath;
    QString expectedFormat;
    double durationSeconds = 0;
    OfflineReason reason = OfflineReason::moved;
    std::optional<QString> relinkedPath;
    bool isSelected = false;
    std::optional<double> confidence;
    /// The project asset the entry stands for: relinks apply to it alone.
    QString assetID;
    std::optional<MediaFingerprint> fingerprint;
    /// Why the last relink of this entry was refused; empty when none was.
    QString problem;

    bool operator==(const OfflineMedia&) const = default;
};

} // namespace oryn
