#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// Measured audience drop-off curves, one value per tenth of the running time, over
/// all videos and per niche (keyed by the lower-case niche name).
struct RetentionCorpusFeatures {
    QString schemaVersion;
    /// ISO-8601 time of the analysis.
    QString analyzedAtISO;
    qint64 sampleVideoCount = 0;
    std::optional<QList<double>> globalDropOffByDecile;
    std::optional<QMap<QString, QList<double>>> perNicheDropOffByDecile;

    /// The niche's curve when the niche (lower-cased) has an entry: that entry when it
    /// holds ten values, else none. Without a niche, an empty one or no entry for it:
    /// the global curve when it holds ten values, else none.
    std::optional<QList<double>> dropOffCurve(const std::optional<QString>& niche) const;

    static constexpr auto fields()
    {
        return std::tuple{field("schemaVersion", &RetentionCorpusFeatures::schemaVersion),
                          field("analyzedAtISO", &RetentionCorpusFeatures::analyzedAtISO),
                          field("sampleVideoCount", &RetentionCorpusFeatures::sampleVideoCount),
                          field("globalDropOffByDecile", &RetentionCorpusFeatures::globalDropOffByDecile),
                          field("perNicheDropOffByDecile", &RetentionCorpusFeatures::perNicheDropOffByDecile)};
    }
    bool operator==(const RetentionCorpusFeatures&) const = default;
};

size_t qHash(const RetentionCorpusFeatures& features, size_t seed = 0);

Json toJson(const RetentionCorpusFeatures& features);
/// The first three keys are required; an absent curve is left out and reads back absent.
JsonStatus fromJson(const Json& j, RetentionCorpusFeatures& out);

} // namespace oryn
