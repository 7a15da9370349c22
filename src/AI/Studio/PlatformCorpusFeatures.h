/*
 * Holds one result of a corpus analysis as a plain value that can be compared, hashed and turned
 * to and from JSON, with a lookup that may find no platform.
 */
#pragma once

#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// The leading publishing platform, per niche and over all niches.
struct PlatformCorpusFeatures {
    QString schemaVersion;
    QString analyzedAtISO;
    qint64 sampleVideoCount = 0;
    // An absent map and an empty one are unequal under operator==.
    std::optional<QMap<QString, QString>> perNicheTopPlatform;
    std::optional<QString> globalTopPlatform;

    std::optional<QString> topPlatform(const std::optional<QString>& niche) const;

    bool operator==(const PlatformCorpusFeatures&) const = default;
};

size_t qHash(const PlatformCorpusFeatures& value, size_t seed = 0);
Json toJson(const PlatformCorpusFeatures& value);
JsonStatus fromJson(const Json& j, PlatformCorpusFeatures& out);

} // namespace oryn
