#pragma once

#include "Core/Models/LocalVision/LocalVisionTeacherOutputs.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace oryn {

/// Where a draft's proposal came from.
struct LocalDraftGenerationProvenance {
    QString engineID;
    QString engineVersion;
    QString sourcePolicy;
    QString scoringVersion;
};

/// One sentence about the draft, its clip count and target pacing.
struct LocalAIDraftSummary {
    QString note;
    qint64 recommendationCount = 0;
    double targetPacingSeconds = 0;
};

/// One editorial hint for the person editing.
struct LocalPacingSuggestion {
    QString id;
    QString message;
    QString severity;
    std::optional<QUuid> timelineClipID;
    std::optional<QUuid> mediaAssetID;
    std::optional<QString> mediaNameHint;
};

/// One recommended clip: which media, which source range, which lane, why.
struct LocalAIDraftClip {
    QUuid id;
    QString mediaFileURL;
    QString mediaName;
    double sourceStart = 0;
    double sourceEnd = 0;
    QString laneHint;
    QString rationale;
    double draftScore = 0;
};

/// The draft document, "ai_draft.json".
struct LocalAIDraftSnapshot {
    QString schemaVersion;
    QString generatedAtISO8601;
    QString basedOnAnalysisGeneratedAtISO8601;
    QString strategy;
    LocalDraftGenerationProvenance generationProvenance;
    LocalAIDraftSummary summary;
    QList<LocalPacingSuggestion> pacingSuggestions;
    QList<LocalAIDraftClip> recommendedTimeline;
    std::optional<LocalVisionTeacherOutputs> teacherOutputs;
    QString blendStrategy;
};

Json toJson(const LocalDraftGenerationProvenance& value);
JsonStatus fromJson(const Json& j, LocalDraftGenerationProvenance& out);
Json toJson(const LocalAIDraftSummary& value);
JsonStatus fromJson(const Json& j, LocalAIDraftSummary& out);
Json toJson(const LocalPacingSuggestion& value);
JsonStatus fromJson(const Json& j, LocalPacingSuggestion& out);
Json toJson(const LocalAIDraftClip& value);
JsonStatus fromJson(const Json& j, LocalAIDraftClip& out);
Json toJson(const LocalAIDraftSnapshot& value);
JsonStatus fromJson(const Json& j, LocalAIDraftSnapshot& out);

} // namespace oryn
