#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

#include <array>

namespace oryn {

enum class SegmentType { hook, intro, mainContent, transition, bRoll, callToAction, outro, sponsorSegment };

template <>
struct EnumTraits<SegmentType> {
    using S = SegmentType;
    static constexpr std::array<EnumCase<S>, 8> cases{{
        {S::hook, "Hook"},
        {S::intro, "Intro"},
        {S::mainContent, "Main Content"},
        {S::transition, "Transition"},
        {S::bRoll, "B-Roll"},
        {S::callToAction, "CTA"},
        {S::outro, "Outro"},
        {S::sponsorSegment, "Sponsor"},
    }};
};

struct ContentSegment {
    QString label;
    double startSec = 0;
    double endSec = 0;
    SegmentType type = SegmentType::mainContent;
    double engagementImpact = 0;
    bool operator==(const ContentSegment&) const = default;
};

struct ContentStructure {
    QList<ContentSegment> segments;
    double totalDurationSec = 0;
    QList<QString> recommendedStructure;
    bool operator==(const ContentStructure&) const = default;
};

struct AudiencePersona {
    QString id;
    QString name;
    /// Share of the audience; the shares of one result sum to 1.
    double percentage = 0;
    QString watchBehavior;
    QString preferredContentLength;
    QString peakEngagementType;
    QString retentionPattern;
    bool operator==(const AudiencePersona&) const = default;
};

struct AudienceInsight {
    QList<AudiencePersona> personas;
    QString dominantPersona;
    QString contentStrategy;
    double optimalLengthSecs = 0;
    bool operator==(const AudienceInsight&) const = default;
};

} // namespace oryn
