/*
 * Holds a snapshot of colour-grade figures that can be compared, hashed and stored as JSON; the
 * lookup prefers the niche's entry to the global one.
 */
#pragma once

#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// The leading colour-grade family, per niche and over all niches.
struct ColorCorpusFeatures {
    QString schemaVersion;
    QString analyzedAtISO;
    qint64 sampleVideoCount = 0;
    // Keys must be lower-case to be found, since the lookup lower-cases the niche first.
    std::optional<QMap<QString, QString>> perNicheTopGradeFamily;
    std::optional<QString> globalTopGradeFamily;

    std::optional<QString> topGradeFamily(const std::optional<QString>& niche) const;

    bool operator==(const ColorCorpusFeatures&) const = default;
};

size_t qHash(const ColorCorpusFeatures& value, size_t seed = 0);
Json toJson(const ColorCorpusFeatures& value);
JsonStatus fromJson(const Json& j, ColorCorpusFeatures& out);

} // namespace oryn
