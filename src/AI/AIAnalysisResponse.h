#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The findings of one protected-AI analysis, per clip. Every field of every
/// element record is optional; an absent list or number stays absent and readers
/// supply their own fallback.
struct AICapabilityResult {
    struct AIEdit {
        std::optional<QString> clipId;
        std::optional<qint64> removeWordCount;
        /// Seconds of pauses to remove.
        std::optional<double> removePauseSeconds;
        std::optional<QString> analysisSource;
        static constexpr auto fields()
        {
            return std::tuple{field("clipId", &AIEdit::clipId), field("removeWordCount", &AIEdit::removeWordCount),
                              field("removePauseSeconds", &AIEdit::removePauseSeconds),
                              field("analysisSource", &AIEdit::analysisSource)};
        }
        bool operator==(const AIEdit&) const = default;
    };
    struct AIGain {
        std::optional<QString> clipId;
        std::optional<double> measuredLufs;
        std::optional<double> gainDb;
        std::optional<QString> analysisSource;
        static constexpr auto fields()
        {
            return std::tuple{field("clipId", &AIGain::clipId), field("measuredLufs", &AIGain::measuredLufs),
                              field("gainDb", &AIGain::gainDb), field("analysisSource", &AIGain::analysisSource)};
        }
        bool operator==(const AIGain&) const = default;
    };
    struct AIEmotion {
        std::optional<QString> clipId;
        std::optional<double> excitement;
        std::optional<double> humor;
        std::optional<double> tension;
        std::optional<double> joy;
        std::optional<QString> dominant;
        std::optional<QString> analysisSource;
        static constexpr auto fields()
        {
            return std::tuple{field("clipId", &AIEmotion::clipId),
                              field("excitement", &AIEmotion::excitement),
                              field("humor", &AIEmotion::humor),
                              field("tension", &AIEmotion::tension),
                              field("joy", &AIEmotion::joy),
                              field("dominant", &AIEmotion::dominant),
                              field("analysisSource", &AIEmotion::analysisSource)};
        }
        bool operator==(const AIEmotion&) const = default;
    };
    struct AICaption {
        std::optional<QString> clipId;
        std::optional<QString> style;
        static constexpr auto fields()
        {
            return std::tuple{field("clipId", &AICaption::clipId), field("style", &AICaption::style)};
        }
        bool operator==(const AICaption&) const = default;
    };
    struct AITransition {
        std::optional<QString> fromClipId;
        std::optional<QString> transition;
        static constexpr auto fields()
        {
            return std::tuple{field("fromClipId", &AITransition::fromClipId),
                              field("transition", &AITransition::transition)};
        }
        bool operator==(const AITransition&) const = default;
    };
    struct AIColorAdjustment {
        std::optional<QString> clipId;
        std::optional<double> deltaExposure;
        std::optional<double> deltaTemperature;
        static constexpr auto fields()
        {
            return std::tuple{field("clipId", &AIColorAdjustment::clipId),
                              field("deltaExposure", &AIColorAdjustment::deltaExposure),
                              field("deltaTemperature", &AIColorAdjustment::deltaTemperature)};
        }
        bool operator==(const AIColorAdjustment&) const = default;
    };
    struct AIChapter {
        std::optional<QString> id;
        std::optional<QString> title;
        static constexpr auto fields()
        {
            return std::tuple{field("id", &AIChapter::id), field("title", &AIChapter::title)};
        }
        bool operator==(const AIChapter&) const = default;
    };
    struct AISegment {
        std::optional<QString> clipId;
        std::optional<qint64> destinationIndex;
        static constexpr auto fields()
        {
            return std::tuple{field("clipId", &AISegment::clipId),
                              field("destinationIndex", &AISegment::destinationIndex)};
        }
        bool operator==(const AISegment&) const = default;
    };
    struct AIFlagged {
        std::optional<QString> clipId;
        std::optional<QList<QString>> reasons;
        std::optional<QString> analysisSource;
        static constexpr auto fields()
        {
            return std::tuple{field("clipId", &AIFlagged::clipId), field("reasons", &AIFlagged::reasons),
                              field("analysisSource", &AIFlagged::analysisSource)};
        }
        bool operator==(const AIFlagged&) const = default;
    };
    struct AITrack {
        std::optional<QString> clipId;
        std::optional<QList<QString>> subjects;
        std::optional<QString> analysisSource;
        static constexpr auto fields()
        {
            return std::tuple{field("clipId", &AITrack::clipId), field("subjects", &AITrack::subjects),
                              field("analysisSource", &AITrack::analysisSource)};
        }
        bool operator==(const AITrack&) const = default;
    };
    struct AIHook {
        std::optional<QString> clipId;
        std::optional<double> hookScore;
        static constexpr auto fields()
        {
            return std::tuple{field("clipId", &AIHook::clipId), field("hookScore", &AIHook::hookScore)};
        }
        bool operator==(const AIHook&) const = default;
    };

    std::optional<QString> status;
    std::optional<QString> analysisSource;
    std::optional<QList<AIEdit>> edits;
    std::optional<QList<AIGain>> gains;
    std::optional<QList<AIEmotion>> emotions;
    std::optional<QList<AICaption>> captions;
    std::optional<QList<AITransition>> transitions;
    std::optional<QList<AIColorAdjustment>> adjustments;
    std::optional<QList<AIChapter>> chapters;
    std::optional<QList<AISegment>> recomposedSegments;
    std::optional<QList<AIFlagged>> flagged;
    std::optional<QList<AITrack>> tracks;
    std::optional<QList<AIHook>> rankedHooks;
    static constexpr auto fields()
    {
        return std::tuple{field("status", &AICapabilityResult::status),
                          field("analysisSource", &AICapabilityResult::analysisSource),
                          field("edits", &AICapabilityResult::edits),
                          field("gains", &AICapabilityResult::gains),
                          field("emotions", &AICapabilityResult::emotions),
                          field("captions", &AICapabilityResult::captions),
                          field("transitions", &AICapabilityResult::transitions),
                          field("adjustments", &AICapabilityResult::adjustments),
                          field("chapters", &AICapabilityResult::chapters),
                          field("recomposedSegments", &AICapabilityResult::recomposedSegments),
                          field("flagged", &AICapabilityResult::flagged),
                          field("tracks", &AICapabilityResult::tracks),
                          field("rankedHooks", &AICapabilityResult::rankedHooks)};
    }

    bool operator==(const AICapabilityResult&) const = default;
};

/// How many of the service's capabilities are implemented.
struct AICoverage {
    qint64 implementedCount = 0;
    qint64 totalCapabilities = 0;
    static constexpr auto fields()
    {
        return std::tuple{field("implementedCount", &AICoverage::implementedCount),
                          field("totalCapabilities", &AICoverage::totalCapabilities)};
    }
    bool operator==(const AICoverage&) const = default;
};

/// The protected-AI service's reply to one analysis request. Only `ok` is
/// required; a reply in which the service reports a failure (`ok` false with an
/// `error` text) is data, not a decoding error.
struct AIAnalysisResponse {
    bool ok = false;
    std::optional<QString> capability;
    std::optional<AICapabilityResult> result;
    std::optional<AICoverage> coverage;
    std::optional<QString> engineVersion;
    std::optional<QString> analysisSource;
    std::optional<QString> error;
    static constexpr auto fields()
    {
        return std::tuple{field("ok", &AIAnalysisResponse::ok),
                          field("capability", &AIAnalysisResponse::capability),
                          field("result", &AIAnalysisResponse::result),
                          field("coverage", &AIAnalysisResponse::coverage),
                          field("engineVersion", &AIAnalysisResponse::engineVersion),
                          field("analysisSource", &AIAnalysisResponse::analysisSource),
                          field("error", &AIAnalysisResponse::error)};
    }

    bool operator==(const AIAnalysisResponse&) const = default;
};

Json toJson(const AICapabilityResult& value);
Json toJson(const AICoverage& value);
Json toJson(const AIAnalysisResponse& value);
JsonStatus fromJson(const Json& j, AICapabilityResult& out);
JsonStatus fromJson(const Json& j, AICoverage& out);
/// Fails on a body that is not an object, lacks a boolean `ok`, or holds any
/// member of the wrong type at any depth; null reads as absent.
JsonStatus fromJson(const Json& j, AIAnalysisResponse& out);

} // namespace oryn
