#pragma once

#include "AI/Director/TargetLanguage.h"

#include <QString>

namespace oryn {

/// One delivery of a localised version to one platform.
struct PlatformLocaleVariant {
    QString id;
    /// The platform name exactly as the caller passed it.
    QString platform;
    TargetLanguage language;
    /// "16:9" or "9:16".
    QString aspectRatio;
    /// Characters.
    qint64 maxCaptionLength = 0;
    /// "sidecar" or "burned-in".
    QString captionStyle;
    QString thumbnailTextLanguage;
    bool operator==(const PlatformLocaleVariant&) const = default;
};

} // namespace oryn
