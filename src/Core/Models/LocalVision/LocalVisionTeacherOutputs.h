#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One ranked media file: the teacher's ranking, or the in-house one in learning
/// samples. JSON keys are snake case; every key is required.
struct LocalVisionTeacherRankingItem {
    QString mediaFileURL;
    QString mediaName;
    double score = 0;
};

/// A suggested range of one media file, in seconds of the file.
struct LocalVisionTeacherTrimSuggestion {
    QString mediaFileURL;
    double sourceStart = 0;
    double sourceEnd = 0;
    double confidence = 0;
};

/// One clip of the teacher's full draft.
struct LocalVisionTeacherDraftClip {
    QString mediaFileURL;
    QString mediaName;
    double sourceStart = 0;
    double sourceEnd = 0;
    QString laneHint;
    double confidence = 0;
};

/// Everything the teacher proposed in one run. An absent list was not asked for by
/// the milestone; an empty one was asked for and found nothing.
struct LocalVisionTeacherOutputs {
    QList<LocalVisionTeacherRankingItem> rankings;
    std::optional<QList<LocalVisionTeacherTrimSuggestion>> trimSuggestions;
    std::optional<QList<LocalVisionTeacherDraftClip>> fullDraft;
};

/// The record of one teacher run, successful or not.
struct LocalVisionTeacherRunMetadata {
    QString teacherModelID;
    QString teacherModelVersion;
    QString teacherRuntime;
    qint64 latencyMS = 0;
    double confidenceSummary = 0;
    bool usedAsPrimary = false;
    std::optional<QString> fallbackReason;
};

Json toJson(const LocalVisionTeacherRankingItem& value);
JsonStatus fromJson(const Json& j, LocalVisionTeacherRankingItem& out);
Json toJson(const LocalVisionTeacherTrimSuggestion& value);
JsonStatus fromJson(const Json& j, LocalVisionTeacherTrimSuggestion& out);
Json toJson(const LocalVisionTeacherDraftClip& value);
JsonStatus fromJson(const Json& j, LocalVisionTeacherDraftClip& out);
Json toJson(const LocalVisionTeacherOutputs& value);
JsonStatus fromJson(const Json& j, LocalVisionTeacherOutputs& out);
Json toJson(const LocalVisionTeacherRunMetadata& value);
JsonStatus fromJson(const Json& j, LocalVisionTeacherRunMetadata& out);

} // namespace oryn
