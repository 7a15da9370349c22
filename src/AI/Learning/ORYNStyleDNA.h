#pragma once

#include "Core/CreatorStyle/StyleDNAFields.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// Shares of short, mid-length and long videos.
struct ORYNFormatDistribution {
    double shortPct = 0;
    double midPct = 0;
    double longPct = 0;
    static constexpr auto fields() { return StyleDNAFields::formatDistribution<ORYNFormatDistribution>(); }
    bool operator==(const ORYNFormatDistribution&) const = default;
};

/// Title statistics of a channel.
struct ORYNTitlePatterns {
    double questionPct = 0;
    double numberedPct = 0;
    double emotionalPct = 0;
    qint64 avgWordCount = 0;
    double allCapsPct = 0;
    static constexpr auto fields() { return StyleDNAFields::titlePatterns<ORYNTitlePatterns>(); }
    bool operator==(const ORYNTitlePatterns&) const = default;
};

/// The measured style of one creator channel, as the learning corpus holds it.
/// Every JSON key is required except `channelId` and `uploadCadenceDays`; a
/// missing key or a value of another type fails the whole record.
struct ORYNStyleDNA {
    QString schemaVersion;
    std::optional<QString> channelId;
    QString channelName;
    QString channelHandle;
    QString niche;
    qint64 subscriberCount = 0;
    qint64 videoCount = 0;
    qint64 analyzedVideoCount = 0;
    /// ISO 8601 text; lists of records sort on it as plain text.
    QString analyzedAtISO;
    double hookTargetSeconds = 0;
    QString introStyle;
    qint64 chapterDensityTarget = 0;
    QString captionDensity;
    double avgVideoDurationSeconds = 0;
    ORYNFormatDistribution formatDistribution;
    std::optional<double> uploadCadenceDays;
    ORYNTitlePatterns titlePatterns;
    QString thumbnailStyle;
    qint64 avgViewsPerVideo = 0;
    double engagementRate = 0;
    QString growthTrajectory;
    double nicheSaturation = 0;
    double pacingMultiplier = 0;
    double avgCutLengthSeconds = 0;
    double colorWarmth = 0;
    double saturationBoost = 0;
    double contrastLevel = 0;
    double musicPresence = 0;
    double brollFrequency = 0;
    double subjectDensity = 0;
    double titleCardFrequency = 0;
    double silenceRatio = 0;
    double loudnessTargetLUFS = 0;
    double perceptionConfidence = 0;

    static constexpr auto fields() { return StyleDNAFields::record<ORYNStyleDNA>(); }
    bool operator==(const ORYNStyleDNA&) const = default;
};

size_t qHash(const ORYNFormatDistribution& value, size_t seed = 0);
size_t qHash(const ORYNTitlePatterns& value, size_t seed = 0);
size_t qHash(const ORYNStyleDNA& value, size_t seed = 0);

Json toJson(const ORYNFormatDistribution& value);
Json toJson(const ORYNTitlePatterns& value);
Json toJson(const ORYNStyleDNA& value);
JsonStatus fromJson(const Json& j, ORYNFormatDistribution& out);
JsonStatus fromJson(const Json& j, ORYNTitlePatterns& out);
JsonStatus fromJson(const Json& j, ORYNStyleDNA& out);

} // namespace oryn
