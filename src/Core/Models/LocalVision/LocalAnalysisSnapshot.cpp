#include "Core/Models/LocalVision/LocalAnalysisSnapshot.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

using namespace LocalVisionRecordCodec;

LocalAnalysisEngineProvenance LocalAnalysisEngineProvenance::legacyDefault()
{
    return {QStringLiteral("oryn_local_vision_engine"),
            QStringLiteral("phase2-v1"),
            QStringLiteral("local_only"),
            {QStringLiteral("in_house")}};
}

// Hand-written codec: kept beside its reader, which also takes each field's older camel-case key;
// a field description names one key per field, so it would write what only half its reader reads.
Json toJson(const LocalAnalysisEngineProvenance& value)
{
    return JsonObjectWriter()
        .put("engine_id", value.engineID)
        .put("engine_version", value.engineVersion)
        .put("source_policy", value.sourcePolicy)
        .put("providers_used", QList<QString>(value.providersUsed))
        .take();
}

// Hand-written codec: takes each field's older camel-case key where the current one is absent
// (files written before the keys were renamed); a field description names one key per field.
JsonStatus fromJson(const Json& j, LocalAnalysisEngineProvenance& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    requireEither(reader, "engine_id", "engineID", out.engineID);
    requireEither(reader, "engine_version", "engineVersion", out.engineVersion);
    requireEither(reader, "source_policy", "sourcePolicy", out.sourcePolicy);
    QList<QString> providers;
    readEither(reader, "providers_used", "providersUsed", providers, QList<QString>());
    out.providersUsed = QStringList(providers);
    return reader.status();
}

constexpr auto recordFields(std::type_identity<LocalProjectSetupSummary>)
{
    using R = LocalProjectSetupSummary;
    return std::tuple{field("platformPreset", &R::platformPreset), field("aspectRatio", &R::aspectRatio),
                      field("resolutionPreset", &R::resolutionPreset)};
}

Json toJson(const LocalProjectSetupSummary& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalProjectSetupSummary& out)
{
    return RecordJson::read(j, out);
}

// Hand-written codec: kept beside its reader, which also takes each field's older camel-case key;
// a field description names one key per field, so it would write what only half its reader reads.
Json toJson(const LocalVisualSignals& value)
{
    return JsonObjectWriter()
        .put("shot_change_score", value.shotChangeScore)
        .put("activity_score", value.activityScore)
        .put("confidence_score", value.confidenceScore)
        .put("shot_change_candidates", value.shotChangeCandidates)
        .take();
}

// Hand-written codec: takes each field's older camel-case key where the current one is absent
// (files written before the keys were renamed); a field description names one key per field.
JsonStatus fromJson(const Json& j, LocalVisualSignals& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    readEither(reader, "shot_change_score", "shotChangeScore", out.shotChangeScore, 0.0);
    readEither(reader, "activity_score", "activityScore", out.activityScore, 0.0);
    readEither(reader, "confidence_score", "confidenceScore", out.confidenceScore, 0.0);
    readEither(reader, "shot_change_candidates", "shotChangeCandidates", out.shotChangeCandidates, qint64(0));
    return reader.status();
}

// Hand-written codec: kept beside its reader, which also takes each field's older camel-case key;
// a field description names one key per field, so it would write what only half its reader reads.
Json toJson(const LocalAudioEnergyProfile& value)
{
    return JsonObjectWriter()
        .put("average_amplitude", value.averageAmplitude)
        .put("low_energy_ratio", value.lowEnergyRatio)
        .put("high_energy_ratio", value.highEnergyRatio)
        .put("dynamic_range", value.dynamicRange)
        .take();
}

// Hand-written codec: takes each field's older camel-case key where the current one is absent
// (files written before the keys were renamed); a field description names one key per field.
JsonStatus fromJson(const Json& j, LocalAudioEnergyProfile& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    readEither(reader, "average_amplitude", "averageAmplitude", out.averageAmplitude, 0.0);
    readEither(reader, "low_energy_ratio", "lowEnergyRatio", out.lowEnergyRatio, 0.0);
    readEither(reader, "high_energy_ratio", "highEnergyRatio", out.highEnergyRatio, 0.0);
    readEither(reader, "dynamic_range", "dynamicRange", out.dynamicRange, 0.0);
    return reader.status();
}

// Hand-written codec: kept beside its reader, which also takes each field's older camel-case key;
// a field description names one key per field, so it would write what only half its reader reads.
Json toJson(const LocalAnalysisMediaItem& value)
{
    return JsonObjectWriter()
        .put("id", QString(uuidString(value.id)))
        .put("fileURL", value.fileURL)
        .put("fileName", value.fileName)
        .put("durationSeconds", value.durationSeconds)
        .put("width", value.width)
        .put("height", value.height)
        .put("frameRate", value.frameRate)
        .put("hasAudio", value.hasAudio)
        .put("waveformSampleCount", value.waveformSampleCount)
        .put("waveformAverageAmplitude", value.waveformAverageAmplitude)
        .put("low_energy_ratio", value.lowEnergyRatio)
        .put("shot_change_score", value.shotChangeScore)
        .put("activity_score", value.activityScore)
        .put("confidence_score", value.confidenceScore)
        .put("visual_signals", value.visualSignals)
        .put("audio_energy_profile", value.audioEnergyProfile)
        .take();
}

// Hand-written codec: takes each field's older camel-case key where the current one is absent
// (files written before the keys were renamed); a field description names one key per field.
JsonStatus fromJson(const Json& j, LocalAnalysisMediaItem& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    readUuid(reader, "id", out.id);
    reader.required("fileURL", out.fileURL)
        .required("fileName", out.fileName)
        .required("durationSeconds", out.durationSeconds)
        .required("width", out.width)
        .required("height", out.height)
        .required("frameRate", out.frameRate)
        .required("hasAudio", out.hasAudio)
        .required("waveformSampleCount", out.waveformSampleCount)
        .orDefault("waveformAverageAmplitude", out.waveformAverageAmplitude, 0.0);
    readEither(reader, "low_energy_ratio", "lowEnergyRatio", out.lowEnergyRatio, 0.0);
    readEither(reader, "visual_signals", "visualSignals", out.visualSignals, LocalVisualSignals{});
    // The flat scores follow a present visual block; an absent audio block is built
    // from the flat values, but not the other way round.
    readEither(reader, "shot_change_score", "shotChangeScore", out.shotChangeScore, out.visualSignals.shotChangeScore);
    readEither(reader, "activity_score", "activityScore", out.activityScore, out.visualSignals.activityScore);
    readEither(reader, "confidence_score", "confidenceScore", out.confidenceScore, out.visualSignals.confidenceScore);
    readEither(reader, "audio_energy_profile", "audioEnergyProfile", out.audioEnergyProfile,
               LocalAudioEnergyProfile{out.waveformAverageAmplitude, out.lowEnergyRatio, 0.0, 0.0});
    return reader.status();
}

// Hand-written codec: the clip's id is written as an upper-case UUID text, as the local vision
// files are, and the shared codec has no UUID field to describe.
Json toJson(const LocalAnalysisTimelineClip& value)
{
    return JsonObjectWriter()
        .put("id", QString(uuidString(value.id)))
        .put("mediaFileURL", value.mediaFileURL)
        .put("mediaName", value.mediaName)
        .put("sourceStart", value.sourceStart)
        .put("sourceEnd", value.sourceEnd)
        .put("durationSeconds", value.durationSeconds)
        .put("laneID", value.laneID)
        .take();
}

// Hand-written codec: the clip's id is read from a UUID text in upper or lower case, as the local vision
// files write it, and the shared codec has no UUID field to describe.
JsonStatus fromJson(const Json& j, LocalAnalysisTimelineClip& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    readUuid(reader, "id", out.id);
    reader.required("mediaFileURL", out.mediaFileURL)
        .required("mediaName", out.mediaName)
        .required("sourceStart", out.sourceStart)
        .required("sourceEnd", out.sourceEnd)
        .required("durationSeconds", out.durationSeconds)
        .required("laneID", out.laneID);
    return reader.status();
}

constexpr auto recordFields(std::type_identity<LocalAnalysisStats>)
{
    using R = LocalAnalysisStats;
    return std::tuple{field("mediaCount", &R::mediaCount), field("timelineClipCount", &R::timelineClipCount),
                      field("totalMediaDurationSeconds", &R::totalMediaDurationSeconds),
                      field("totalTimelineDurationSeconds", &R::totalTimelineDurationSeconds),
                      field("averageTimelineClipDurationSeconds", &R::averageTimelineClipDurationSeconds)};
}

Json toJson(const LocalAnalysisStats& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalAnalysisStats& out)
{
    return RecordJson::read(j, out);
}

// Hand-written codec: kept beside its reader, which also takes each field's older camel-case key;
// a field description names one key per field, so it would write what only half its reader reads.
Json toJson(const LocalAnalysisSnapshot& value)
{
    return JsonObjectWriter()
        .put("schemaVersion", value.schemaVersion)
        .put("generatedAtISO8601", value.generatedAtISO8601)
        .put("engine", value.engine)
        .put("projectSetup", value.projectSetup)
        .put("mediaItems", value.mediaItems)
        .put("timelineClips", value.timelineClips)
        .put("stats", value.stats)
        .put("teacher_run", value.teacherRun)
        .take();
}

// Hand-written codec: absent blocks of a snapshot written before them are rebuilt from its flat
// scores (the engine block from the legacy default), which a field description cannot say.
JsonStatus fromJson(const Json& j, LocalAnalysisSnapshot& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("schemaVersion", out.schemaVersion)
        .required("generatedAtISO8601", out.generatedAtISO8601)
        .orDefault("engine", out.engine, LocalAnalysisEngineProvenance::legacyDefault())
        .required("projectSetup", out.projectSetup)
        .required("mediaItems", out.mediaItems)
        .required("timelineClips", out.timelineClips)
        .required("stats", out.stats)
        .optional("teacher_run", out.teacherRun);
    return reader.status();
}

} // namespace oryn
