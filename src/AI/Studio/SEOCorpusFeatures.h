/*
 * Pairs a small record of title statistics with the corpus record that holds it per niche and
 * globally, and gives both equality, hashing and JSON forms.
 */
#pragma once

#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// Title statistics of a sample of videos; every key is required.
struct SEOTitlePatterns {
    double questionPct = 0;
    double numberedPct = 0;
    double emotionalPct = 0;
    qint64 avgWordCount = 0;
    double allCapsPct = 0;
    // Compares the doubles exactly: percentages that differ only by rounding are unequal, and a
    // NaN makes a record unequal to itself.
    bool operator==(const SEOTitlePatterns&) const = default;
};

/// Title statistics per niche and over all niches.
struct SEOCorpusFeatures {
    QString schemaVersion;
    QString analyzedAtISO;
    qint64 sampleVideoCount = 0;
    std::optional<QMap<QString, SEOTitlePatterns>> perNicheTitlePatterns;
    std::optional<SEOTitlePatterns> globalTitlePatterns;

    // The result is a copy, so it stays valid after the record changes.
    std::optional<SEOTitlePatterns> titlePatterns(const std::optional<QString>& niche) const;

    bool operator==(const SEOCorpusFeatures&) const = default;
};

size_t qHash(const SEOTitlePatterns& value, size_t seed = 0);
size_t qHash(const SEOCorpusFeatures& value, size_t seed = 0);
Json toJson(const SEOTitlePatterns& value);
Json toJson(const SEOCorpusFeatures& value);
JsonStatus fromJson(const Json& j, SEOTitlePatterns& out);
JsonStatus fromJson(const Json& j, SEOCorpusFeatures& out);

} // namespace oryn
