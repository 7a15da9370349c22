#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// What a corpus of videos says about styles and running times, per niche
/// (keyed by the lower-case niche name) and over all niches.
struct GenreCorpusFeatures {
    QString schemaVersion;
    QString analyzedAtISO;
    qint64 sampleVideoCount = 0;
    std::optional<QMap<QString, QString>> perNicheTopStyle;
    std::optional<QString> globalTopStyle;
    std::optional<QMap<QString, double>> perNicheTargetDurationSeconds;
    std::optional<double> globalTargetDurationSeconds;

    /// Most niches a read record may hold in either map.
    static constexpr qsizetype kMaxNiches = 4096;

    /// The niche's style (its name lower-cased, not trimmed), else the global one.
    std::optional<QString> topStyle(const std::optional<QString>& niche) const;
    /// The niche's running time in seconds, else the global one.
    std::optional<double> targetDurationSeconds(const std::optional<QString>& niche) const;

    static constexpr auto fields()
    {
        using G = GenreCorpusFeatures;
        return std::tuple{field("schemaVersion", &G::schemaVersion),
                          field("analyzedAtISO", &G::analyzedAtISO),
                          field("sampleVideoCount", &G::sampleVideoCount),
                          field("perNicheTopStyle", &G::perNicheTopStyle),
                          field("globalTopStyle", &G::globalTopStyle),
                          field("perNicheTargetDurationSeconds", &G::perNicheTargetDurationSeconds),
                          field("globalTargetDurationSeconds", &G::globalTargetDurationSeconds)};
    }
    bool operator==(const GenreCorpusFeatures&) const = default;
};

size_t qHash(const GenreCorpusFeatures& features, size_t seed = 0);

Json toJson(const GenreCorpusFeatures& features);
/// The first three keys are required; numbers must be finite and the maps at most kMaxNiches long.
JsonStatus fromJson(const Json& j, GenreCorpusFeatures& out);

} // namespace oryn
