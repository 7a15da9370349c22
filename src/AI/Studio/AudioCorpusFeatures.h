/*
 * Holds a snapshot of audio figures that can be compared, hashed and stored as JSON. Both lookups
 * try the niche's own entry first and then fall back to the global value, which may itself be
 * absent.
 */
#pragma once

#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// The leading music genre and loudness target, per niche and over all niches.
struct AudioCorpusFeatures {
    QString schemaVersion;
    QString analyzedAtISO;
    qint64 sampleVideoCount = 0;
    // Keys must be lower-case, because the lookup lower-cases the niche it is given: an entry
    // under "Gaming" is never found.
    std::optional<QMap<QString, QString>> perNicheTopGenre;
    std::optional<QString> globalTopGenre;
    std::optional<QMap<QString, double>> perNicheLoudnessTargetLUFS;
    std::optional<double> globalLoudnessTargetLUFS;

    std::optional<QString> topGenre(const std::optional<QString>& niche) const;
    std::optional<double> loudnessTargetLUFS(const std::optional<QString>& niche) const;

    bool operator==(const AudioCorpusFeatures&) const = default;
};

size_t qHash(const AudioCorpusFeatures& value, size_t seed = 0);
Json toJson(const AudioCorpusFeatures& value);
JsonStatus fromJson(const Json& j, AudioCorpusFeatures& out);

} // namespace oryn
