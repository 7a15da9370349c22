#pragma once

#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// The median average clip length in seconds, over all niches and per niche. Without a
/// niche entry the lookup gives none: the global median is not put in its place.
struct PacingCorpusFeatures {
    QString schemaVersion;
    QString analyzedAtISO;
    qint64 sampleVideoCount = 0;
    double globalMedianAvgDurationSeconds = 0;
    std::optional<QMap<QString, double>> perNicheMedianAvgDurationSeconds;

    std::optional<double> medianAvgDurationSeconds(const std::optional<QString>& niche) const;

    bool operator==(const PacingCorpusFeatures&) const = default;
};

size_t qHash(const PacingCorpusFeatures& value, size_t seed = 0);
Json toJson(const PacingCorpusFeatures& value);
JsonStatus fromJson(const Json& j, PacingCorpusFeatures& out);

} // namespace oryn
