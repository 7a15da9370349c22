// JSON form of the records of a package's `project.json`. Readers are strict:
// required keys present and non-null, optionals absent when missing or null,
// unknown keys ignored, and any failure fails the whole document.

#include "Core/Engine/Project/AppProjectSnapshot.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

namespace {

// UUIDs are written upper-case and read in either case.
Json uuidJson(const QUuid& id)
{
    return Json(uuidString(id).toStdString());
}

void readUuid(JsonObjectReader& reader, const char* key, QUuid& out)
{
    QString text;
    reader.required(key, text);
    if (!reader.ok())
        return;
    if (const auto id = parseUuid(text))
        out = *id;
    else
        reader.fail(key, jsonError(QStringLiteral("not a UUID")));
}

void readOptionalUuid(JsonObjectReader& reader, const char* key, std::optional<QUuid>& out)
{
    std::optional<QString> text;
    reader.optional(key, text);
    out.reset();
    if (!reader.ok() || !text)
        return;
    if (const auto id = parseUuid(*text))
        out = *id;
    else
        reader.fail(key, jsonError(QStringLiteral("not a UUID")));
}

void putUuid(Json& object, const char* key, const std::optional<QUuid>& id)
{
    if (id)
        object[key] = uuidJson(*id);
}

template <class T>
void putOptional(Json& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object[key] = toJson(*value);
}

JsonStatus requireObject(const Json& j)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    return {};
}

} // namespace

Json toJson(const ModeLayoutOverrideSnapshot& value)
{
    return JsonObjectWriter()
        .put("mediaPanelWidth", value.mediaPanelWidth)
        .put("controlsPanelWidth", value.controlsPanelWidth)
        .put("timelinePanelHeight", value.timelinePanelHeight)
        .put("timelineWidthRatio", value.timelineWidthRatio)
        .put("timelineAnchorMode", value.timelineAnchorMode)
        .take();
}

JsonStatus fromJson(const Json& j, ModeLayoutOverrideSnapshot& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    ModeLayoutOverrideSnapshot value;
    JsonObjectReader reader(j);
    reader.required("mediaPanelWidth", value.mediaPanelWidth)
        .required("controlsPanelWidth", value.controlsPanelWidth)
        .required("timelinePanelHeight", value.timelinePanelHeight)
        .required("timelineWidthRatio", value.timelineWidthRatio)
        .required("timelineAnchorMode", value.timelineAnchorMode);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

Json toJson(const TimelineClipSnapshot& value)
{
    Json object = Json::object();
    object["id"] = uuidJson(value.id);
    object["mediaFileURL"] = toJson(value.mediaFileURL);
    object["mediaName"] = toJson(value.mediaName);
    putOptional(object, "timelineStartSeconds", value.timelineStartSeconds);
    object["sourceStart"] = toJson(value.sourceStart);
    object["sourceEnd"] = toJson(value.sourceEnd);
    putOptional(object, "laneID", value.laneID);
    putOptional(object, "transitionChoice", value.transitionChoice);
    putUuid(object, "parentClipID", value.parentClipID);
    putOptional(object, "connectionOffsetSeconds", value.connectionOffsetSeconds);
    return object;
}

JsonStatus fromJson(const Json& j, TimelineClipSnapshot& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    TimelineClipSnapshot value;
    JsonObjectReader reader(j);
    readUuid(reader, "id", value.id);
    reader.required("mediaFileURL", value.mediaFileURL)
        .required("mediaName", value.mediaName)
        .optional("timelineStartSeconds", value.timelineStartSeconds)
        .required("sourceStart", value.sourceStart)
        .required("sourceEnd", value.sourceEnd)
        .optional("laneID", value.laneID)
        .optional("transitionChoice", value.transitionChoice);
    readOptionalUuid(reader, "parentClipID", value.parentClipID);
    reader.optional("connectionOffsetSeconds", value.connectionOffsetSeconds);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

Json toJson(const TimelineVersionSnapshot& value)
{
    Json object = Json::object();
    object["id"] = uuidJson(value.id);
    object["name"] = toJson(value.name);
    object["createdAtISO8601"] = toJson(value.createdAtISO8601);
    object["timelineClips"] = toJson(value.timelineClips);
    putUuid(object, "selectedTimelineClipID", value.selectedTimelineClipID);
    return object;
}

JsonStatus fromJson(const Json& j, TimelineVersionSnapshot& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    TimelineVersionSnapshot value;
    JsonObjectReader reader(j);
    readUuid(reader, "id", value.id);
    reader.required("name", value.name)
        .required("createdAtISO8601", value.createdAtISO8601)
        .required("timelineClips", value.timelineClips);
    readOptionalUuid(reader, "selectedTimelineClipID", value.selectedTimelineClipID);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

Json toJson(const TranscriptTokenProjectSnapshot& value)
{
    Json object = Json::object();
    object["id"] = uuidJson(value.id);
    object["clipID"] = uuidJson(value.clipID);
    object["text"] = toJson(value.text);
    object["startSeconds"] = toJson(value.startSeconds);
    object["endSeconds"] = toJson(value.endSeconds);
    object["confidence"] = toJson(value.confidence);
    object["isFiller"] = toJson(value.isFiller);
    return object;
}

JsonStatus fromJson(const Json& j, TranscriptTokenProjectSnapshot& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    TranscriptTokenProjectSnapshot value;
    JsonObjectReader reader(j);
    readUuid(reader, "id", value.id);
    readUuid(reader, "clipID", value.clipID);
    reader.required("text", value.text)
        .required("startSeconds", value.startSeconds)
        .required("endSeconds", value.endSeconds)
        .required("confidence", value.confidence)
        .required("isFiller", value.isFiller);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

Json toJson(const TimelineTranscriptClipProjectSnapshot& value)
{
    Json object = Json::object();
    object["clipID"] = uuidJson(value.clipID);
    object["clipName"] = toJson(value.clipName);
    object["generatedAtISO8601"] = toJson(value.generatedAtISO8601);
    object["tokens"] = toJson(value.tokens);
    return object;
}

JsonStatus fromJson(const Json& j, TimelineTranscriptClipProjectSnapshot& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    TimelineTranscriptClipProjectSnapshot value;
    JsonObjectReader reader(j);
    readUuid(reader, "clipID", value.clipID);
    reader.required("clipName", value.clipName)
        .required("generatedAtISO8601", value.generatedAtISO8601)
        .required("tokens", value.tokens);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

Json toJson(const AppProjectSnapshot& value)
{
    Json object = Json::object();
    object["mediaFileURLs"] = toJson(value.mediaFileURLs);
    putOptional(object, "selectedMediaFileURL", value.selectedMediaFileURL);
    object["timelineClips"] = toJson(value.timelineClips);
    putUuid(object, "selectedTimelineClipID", value.selectedTimelineClipID);
    putOptional(object, "timelineVersions", value.timelineVersions);
    putOptional(object, "transcriptClips", value.transcriptClips);
    putOptional(object, "projectSetup", value.projectSetup);
    return object;
}

JsonStatus fromJson(const Json& j, AppProjectSnapshot& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    AppProjectSnapshot value;
    JsonObjectReader reader(j);
    reader.required("mediaFileURLs", value.mediaFileURLs)
        .optional("selectedMediaFileURL", value.selectedMediaFileURL)
        .required("timelineClips", value.timelineClips);
    readOptionalUuid(reader, "selectedTimelineClipID", value.selectedTimelineClipID);
    reader.optional("timelineVersions", value.timelineVersions)
        .optional("transcriptClips", value.transcriptClips)
        .optional("projectSetup", value.projectSetup);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

} // namespace oryn
