#pragma once

#include "Media/Management/MediaFingerprint.h"

#include <QString>

#include <optional>

namespace oryn {

/// One missing file the locator looks for: under `key` (an asset or entry id),
/// first at `originalPath`, then by `fileName` below the roots.
struct LocatorQuery {
    QString key;
    QString originalPath;
    QString fileName;
    std::optional<MediaFingerprint> fingerprint;
};

} // namespace oryn
