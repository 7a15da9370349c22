#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// Hook kinds ranked best first, per niche and over all niches, from a sample of videos.
struct HookCorpusFeatures {
    QString schemaVersion;
    QString analyzedAtISO;
    qint64 sampleVideoCount = 0;
    std::optional<QMap<QString, QList<QString>>> perNicheRankedKindRawValues;
    std::optional<QList<QString>> globalRankedKindRawValues;

    /// The niche's best hook kind (the niche lower-cased, map keys taken as written),
    /// else the best one over all niches.
    std::optional<QString> topKindRawValue(const std::optional<QString>& niche) const;

    bool operator==(const HookCorpusFeatures&) const = default;
};

size_t qHash(const HookCorpusFeatures& value, size_t seed = 0);
Json toJson(const HookCorpusFeatures& value);
/// The three header keys are required; the rest may be missing or null.
JsonStatus fromJson(const Json& j, HookCorpusFeatures& out);

} // namespace oryn
