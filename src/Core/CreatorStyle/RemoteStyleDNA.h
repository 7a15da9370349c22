#pragma once

#include "Core/CreatorStyle/StyleDNAFields.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

struct ChannelStyleProfile;

/// How a published channel edits, as the channel-reference service measures it
/// from the channel's latest videos. The service's style-DNA reply is one JSON
/// object of this form; only `channelId` and `uploadCadenceDays` may be missing.
struct RemoteStyleDNA {
    struct FormatDistribution {
        double shortPct = 0;
        double midPct = 0;
        double longPct = 0;
        static constexpr auto fields() { return StyleDNAFields::formatDistribution<FormatDistribution>(); }
        bool operator==(const FormatDistribution&) const = default;
    };
    struct TitlePatterns {
        double questionPct = 0;
        double numberedPct = 0;
        double emotionalPct = 0;
        qint64 avgWordCount = 0;
        double allCapsPct = 0;
        static constexpr auto fields() { return StyleDNAFields::titlePatterns<TitlePatterns>(); }
        bool operator==(const TitlePatterns&) const = default;
    };

    QString schemaVersion;
    std::optional<QString> channelId;
    QString channelName;
    QString channelHandle;
    QString niche;
    qint64 subscriberCount = 0;
    qint64 videoCount = 0;
    qint64 analyzedVideoCount = 0;
    QString analyzedAtISO;
    double hookTargetSeconds = 0;
    QString introStyle;
    qint64 chapterDensityTarget = 0;
    QString captionDensity;
    double avgVideoDurationSeconds = 0;
    FormatDistribution formatDistribution;
    std::optional<double> uploadCadenceDays;
    TitlePatterns titlePatterns;
    QString thumbnailStyle;
    double avgViewsPerVideo = 0;
    double engagementRate = 0;
    QString growthTrajectory;
    double nicheSaturation = 0;
    double pacingMultiplier = 1;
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

    /// The channel id; without one, an id made from the handle and the analysis time,
    /// the same for every read of the same reply.
    QString id() const;

    /// A user profile of this channel: id "yt_" and the first 16 letters and digits
    /// of the handle, lower-cased; niche from the niche text (vlog when unknown);
    /// ready, one analysis, confidence 0.3, analysed now. The measures are kept within
    /// the profile's ranges (shares 0…1, warmth and saturation -1…1, loudness -70…0).
    ChannelStyleProfile toChannelStyleProfile() const;

    static constexpr auto fields() { return StyleDNAFields::record<RemoteStyleDNA>(); }

    bool operator==(const RemoteStyleDNA&) const = default;
};

Json toJson(const RemoteStyleDNA::FormatDistribution& value);
JsonStatus fromJson(const Json& j, RemoteStyleDNA::FormatDistribution& out);
Json toJson(const RemoteStyleDNA::TitlePatterns& value);
JsonStatus fromJson(const Json& j, RemoteStyleDNA::TitlePatterns& out);
Json toJson(const RemoteStyleDNA& dna);
/// Every key but `channelId` and `uploadCadenceDays` is required, nested ones too;
/// a number that is not finite fails the reply.
JsonStatus fromJson(const Json& j, RemoteStyleDNA& out);

} // namespace oryn
