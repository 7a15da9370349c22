#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace oryn {

/// Short display texts of a media asset's technical metadata.
struct ORYNAssetMetadata {
    /// "8K", "4K", "2.5K", "1080p", "720p", "480p" by the longer side, else "W×H";
    /// empty when a dimension is missing or below 1.
    static QString resolutionLabel(std::optional<qint64> width, std::optional<qint64> height);
    /// Display name of a raw codec text ("avc1" → "H.264"); empty for none.
    static QString normalizeCodec(const std::optional<QString>& codec);
    /// The badge colour of a resolution label (exact match; anything else is secondary text).
    static QColor resolutionBadgeColor(const QString& label);
};

} // namespace oryn
