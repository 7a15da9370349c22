#pragma once

#include "Core/Models/LocalVision/LocalVisionTeacherOutputs.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace oryn {

/// Which engine, version and source policy produced an analysis.
struct LocalAnalysisEngineProvenance {
    QString engineID;
    QString engineVersion;
    QString sourcePolicy;
    QStringList providersUsed;

    /// What a document without an engine block is read with.
    static LocalAnalysisEngineProvenance legacyDefault();
};

/// The project's setup as the caller gave it; never interpreted.
struct LocalProjectSetupSummary {
    QString platformPreset;
    QString aspectRatio;
    QString resolutionPreset;
};

/// Picture change and trust measured on a few sampled frames, each 0 to 1.
struct LocalVisualSignals {
    double shotChangeScore = 0;
    double activityScore = 0;
    double confidenceScore = 0;
    qint64 shotChangeCandidates = 0;
};

/// Loudness outline of a waveform, each 0 to 1.
struct LocalAudioEnergyProfile {
    double averageAmplitude = 0;
    double lowEnergyRatio = 0;
    double highEnergyRatio = 0;
    double dynamicRange = 0;
};

/// One analysed media item, identified by its absolute file URL text.
struct LocalAnalysisMediaItem {
    QUuid id;
    QString fileURL;
    QString fileName;
    double durationSeconds = 0;
    qint64 width = 0;
    qint64 height = 0;
    double frameRate = 0;
    bool hasAudio = false;
    qint64 waveformSampleCount = 0;
    double waveformAverageAmplitude = 0;
    double lowEnergyRatio = 0;
    double shotChangeScore = 0;
    double activityScore = 0;
    double confidenceScore = 0;
    LocalVisualSignals visualSignals;
    LocalAudioEnergyProfile audioEnergyProfile;
};

/// One clip of the current timeline.
struct LocalAnalysisTimelineClip {
    QUuid id;
    QString mediaFileURL;
    QString mediaName;
    double sourceStart = 0;
    double sourceEnd = 0;
    double durationSeconds = 0;
    QString laneID;
};

/// Totals over the media items and the timeline clips.
struct LocalAnalysisStats {
    qint64 mediaCount = 0;
    qint64 timelineClipCount = 0;
    double totalMediaDurationSeconds = 0;
    double totalTimelineDurationSeconds = 0;
    double averageTimelineClipDurationSeconds = 0;
};

/// The analysis document, "analysis.json". Older documents (camel-case keys, no
/// engine block, no signals) still read, with defaults filled in.
struct LocalAnalysisSnapshot {
    QString schemaVersion;
    QString generatedAtISO8601;
    LocalAnalysisEngineProvenance engine = LocalAnalysisEngineProvenance::legacyDefault();
    LocalProjectSetupSummary projectSetup;
    QList<LocalAnalysisMediaItem> mediaItems;
    QList<LocalAnalysisTimelineClip> timelineClips;
    LocalAnalysisStats stats;
    std::optional<LocalVisionTeacherRunMetadata> teacherRun;
};

Json toJson(const LocalAnalysisEngineProvenance& value);
JsonStatus fromJson(const Json& j, LocalAnalysisEngineProvenance& out);
Json toJson(const LocalProjectSetupSummary& value);
JsonStatus fromJson(const Json& j, LocalProjectSetupSummary& out);
Json toJson(const LocalVisualSignals& value);
JsonStatus fromJson(const Json& j, LocalVisualSignals& out);
Json toJson(const LocalAudioEnergyProfile& value);
JsonStatus fromJson(const Json& j, LocalAudioEnergyProfile& out);
Json toJson(const LocalAnalysisMediaItem& value);
JsonStatus fromJson(const Json& j, LocalAnalysisMediaItem& out);
Json toJson(const LocalAnalysisTimelineClip& value);
JsonStatus fromJson(const Json& j, LocalAnalysisTimelineClip& out);
Json toJson(const LocalAnalysisStats& value);
JsonStatus fromJson(const Json& j, LocalAnalysisStats& out);
Json toJson(const LocalAnalysisSnapshot& value);
JsonStatus fromJson(const Json& j, LocalAnalysisSnapshot& out);

} // namespace oryn
