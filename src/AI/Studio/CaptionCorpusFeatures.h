#pragma once

#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// Caption density (a label) and the longest caption line in words, per niche and over
/// all niches.
struct CaptionCorpusFeatures {
    QString schemaVersion;
    QString analyzedAtISO;
    qint64 sampleVideoCount = 0;
    std::optional<QMap<QString, QString>> perNicheCaptionDensity;
    std::optional<QString> globalCaptionDensity;
    std::optional<QMap<QString, qint64>> perNicheMaxWordsPerLine;
    std::optional<qint64> globalMaxWordsPerLine;

    std::optional<QString> captionDensity(const std::optional<QString>& niche) const;
    std::optional<qint64> maxWordsPerLine(const std::optional<QString>& niche) const;

    bool operator==(const CaptionCorpusFeatures&) const = default;
};

size_t qHash(const CaptionCorpusFeatures& value, size_t seed = 0);
Json toJson(const CaptionCorpusFeatures& value);
JsonStatus fromJson(const Json& j, CaptionCorpusFeatures& out);

} // namespace oryn
