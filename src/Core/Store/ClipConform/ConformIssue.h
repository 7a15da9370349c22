#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// Which property of an asset differs from the timeline. The raw value is the text shown.
enum class ConformIssueType { frameRate, aspectRatio, colorSpace, codec, sampleRate, audioChannels };

template <>
struct EnumTraits<ConformIssueType> {
    static constexpr std::array<EnumCase<ConformIssueType>, 6> cases{{
        {ConformIssueType::frameRate, "Frame Rate Mismatch"},
        {ConformIssueType::aspectRatio, "Aspect Ratio Mismatch"},
        {ConformIssueType::colorSpace, "Color Space Mismatch"},
        {ConformIssueType::codec, "Codec Warning"},
        {ConformIssueType::sampleRate, "Audio Sample Rate"},
        {ConformIssueType::audioChannels, "Audio Channels"},
    }};
};

enum class ConformIssueSeverity { error, warning, info };

template <>
struct EnumTraits<ConformIssueSeverity> {
    static constexpr std::array<EnumCase<ConformIssueSeverity>, 3> cases{{
        {ConformIssueSeverity::error, "Error"},
        {ConformIssueSeverity::warning, "Warning"},
        {ConformIssueSeverity::info, "Info"},
    }};
};

/// One mismatch of one media asset against the timeline's settings.
struct ConformIssue {
    QString id;
    QString clipName;
    ConformIssueType issueType = ConformIssueType::frameRate;
    QString currentValue;
    QString targetValue;
    ConformIssueSeverity severity = ConformIssueSeverity::warning;
    /// Whether "Conform All" can put it right. The editor cannot yet conform the
    /// rate, shape or primaries of media, so the check raises none that are.
    bool autoFixable = false;

    bool operator==(const ConformIssue&) const = default;
};

} // namespace oryn
