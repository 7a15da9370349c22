#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QMap>
#include <QString>

namespace oryn {

struct RemoteStyleDNA;

/// The editor's compact digest of a reference channel's style DNA: the numbers and
/// words the edit-like-this-video plan is derived from.
struct StyleDNASnapshot {
    QString channelName;
    double hookTargetSeconds = 0;
    double avgCutRatePerMinute = 0;
    /// 0 to 1.
    double captionDensity = 0;
    double brollFrequency = 0;
    /// "motion_graphics", "cut_heavy", "dissolve_mix" or "minimal".
    QString transitionStyle;
    /// "warm", "cool", "cinematic" or "neutral".
    QString colorTemperature;
    /// "rapid_fire", "slow_cinema" or "moderate".
    QString pacingProfile;
    double musicIntensity = 0;
    double introStyleSeconds = 0;
    double chapterDensity = 0;
    double engagementRate = 0;
    QString thumbnailStyle;
    /// Shares of "short", "standard" and "long" videos.
    QMap<QString, double> formatDistribution;

    /// The digest of a channel's DNA. A measure that is not a number fails every
    /// threshold it is compared with, so it takes the last choice of each rule.
    static StyleDNASnapshot from(const RemoteStyleDNA& dna);

    static constexpr auto fields()
    {
        using S = StyleDNASnapshot;
        return std::tuple{field("channelName", &S::channelName),
                          field("hookTargetSeconds", &S::hookTargetSeconds),
                          field("avgCutRatePerMinute", &S::avgCutRatePerMinute),
                          field("captionDensity", &S::captionDensity),
                          field("brollFrequency", &S::brollFrequency),
                          field("transitionStyle", &S::transitionStyle),
                          field("colorTemperature", &S::colorTemperature),
                          field("pacingProfile", &S::pacingProfile),
                          field("musicIntensity", &S::musicIntensity),
                          field("introStyleSeconds", &S::introStyleSeconds),
                          field("chapterDensity", &S::chapterDensity),
                          field("engagementRate", &S::engagementRate),
                          field("thumbnailStyle", &S::thumbnailStyle),
                          field("formatDistribution", &S::formatDistribution)};
    }
    bool operator==(const StyleDNASnapshot&) const = default;
};

Json toJson(const StyleDNASnapshot& snapshot);
/// All fourteen keys are required.
JsonStatus fromJson(const Json& j, StyleDNASnapshot& out);

} // namespace oryn
