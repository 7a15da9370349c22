#include "AI/AIAnalysisResponse.h"

#include "Core/Models/JsonRecord.h"

namespace oryn {

// The element records are only ever read inside a reply; their codec stays here.
namespace {

using R = AICapabilityResult;

template <class T>
Json write(const T& v);
template <class T>
JsonStatus read(const Json& j, T& out);

template <>
Json write(const R::AIEdit& v)
{
    return JsonObjectWriter()
        .put("clipId", v.clipId)
        .put("removeWordCount", v.removeWordCount)
        .put("removePauseSeconds", v.removePauseSeconds)
        .put("analysisSource", v.analysisSource)
        .take();
}
template <>
JsonStatus read(const Json& j, R::AIEdit& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AIEdit& v) {
        r.optional("clipId", v.clipId)
            .optional("removeWordCount", v.removeWordCount)
            .optional("removePauseSeconds", v.removePauseSeconds)
            .optional("analysisSource", v.analysisSource);
    });
}

template <>
Json write(const R::AIGain& v)
{
    return JsonObjectWriter()
        .put("clipId", v.clipId)
        .put("measuredLufs", v.measuredLufs)
        .put("gainDb", v.gainDb)
        .put("analysisSource", v.analysisSource)
        .take();
}
template <>
JsonStatus read(const Json& j, R::AIGain& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AIGain& v) {
        r.optional("clipId", v.clipId)
            .optional("measuredLufs", v.measuredLufs)
            .optional("gainDb", v.gainDb)
            .optional("analysisSource", v.analysisSource);
    });
}

template <>
Json write(const R::AIEmotion& v)
{
    return JsonObjectWriter()
        .put("clipId", v.clipId)
        .put("excitement", v.excitement)
        .put("humor", v.humor)
        .put("tension", v.tension)
        .put("joy", v.joy)
        .put("dominant", v.dominant)
        .put("analysisSource", v.analysisSource)
        .take();
}
template <>
JsonStatus read(const Json& j, R::AIEmotion& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AIEmotion& v) {
        r.optional("clipId", v.clipId)
            .optional("excitement", v.excitement)
            .optional("humor", v.humor)
            .optional("tension", v.tension)
            .optional("joy", v.joy)
            .optional("dominant", v.dominant)
            .optional("analysisSource", v.analysisSource);
    });
}

template <>
Json write(const R::AICaption& v)
{
    return JsonObjectWriter().put("clipId", v.clipId).put("style", v.style).take();
}
template <>
JsonStatus read(const Json& j, R::AICaption& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AICaption& v) {
        r.optional("clipId", v.clipId).optional("style", v.style);
    });
}

template <>
Json write(const R::AITransition& v)
{
    return JsonObjectWriter().put("fromClipId", v.fromClipId).put("transition", v.transition).take();
}
template <>
JsonStatus read(const Json& j, R::AITransition& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AITransition& v) {
        r.optional("fromClipId", v.fromClipId).optional("transition", v.transition);
    });
}

template <>
Json write(const R::AIColorAdjustment& v)
{
    return JsonObjectWriter()
        .put("clipId", v.clipId)
        .put("deltaExposure", v.deltaExposure)
        .put("deltaTemperature", v.deltaTemperature)
        .take();
}
template <>
JsonStatus read(const Json& j, R::AIColorAdjustment& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AIColorAdjustment& v) {
        r.optional("clipId", v.clipId)
            .optional("deltaExposure", v.deltaExposure)
            .optional("deltaTemperature", v.deltaTemperature);
    });
}

template <>
Json write(const R::AIChapter& v)
{
    return JsonObjectWriter().put("id", v.id).put("title", v.title).take();
}
template <>
JsonStatus read(const Json& j, R::AIChapter& out)
{
    return readRecord(j, out,
                      [](JsonObjectReader& r, R::AIChapter& v) { r.optional("id", v.id).optional("title", v.title); });
}

template <>
Json write(const R::AISegment& v)
{
    return JsonObjectWriter().put("clipId", v.clipId).put("destinationIndex", v.destinationIndex).take();
}
template <>
JsonStatus read(const Json& j, R::AISegment& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AISegment& v) {
        r.optional("clipId", v.clipId).optional("destinationIndex", v.destinationIndex);
    });
}

template <>
Json write(const R::AIFlagged& v)
{
    return JsonObjectWriter()
        .put("clipId", v.clipId)
        .put("reasons", v.reasons)
        .put("analysisSource", v.analysisSource)
        .take();
}
template <>
JsonStatus read(const Json& j, R::AIFlagged& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AIFlagged& v) {
        r.optional("clipId", v.clipId).optional("reasons", v.reasons).optional("analysisSource", v.analysisSource);
    });
}

template <>
Json write(const R::AITrack& v)
{
    return JsonObjectWriter()
        .put("clipId", v.clipId)
        .put("subjects", v.subjects)
        .put("analysisSource", v.analysisSource)
        .take();
}
template <>
JsonStatus read(const Json& j, R::AITrack& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AITrack& v) {
        r.optional("clipId", v.clipId).optional("subjects", v.subjects).optional("analysisSource", v.analysisSource);
    });
}

template <>
Json write(const R::AIHook& v)
{
    return JsonObjectWriter().put("clipId", v.clipId).put("hookScore", v.hookScore).take();
}
template <>
JsonStatus read(const Json& j, R::AIHook& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, R::AIHook& v) {
        r.optional("clipId", v.clipId).optional("hookScore", v.hookScore);
    });
}

template <class T>
Json writeList(const QList<T>& values)
{
    Json array = Json::array();
    for (const T& value : values)
        array.push_back(write(value));
    return array;
}

template <class T>
JsonStatus readList(const Json& j, QList<T>& out)
{
    if (!j.is_array())
        return std::unexpected(jsonTypeMismatch("array", j));
    QList<T> values;
    qsizetype index = 0;
    for (const Json& element : j) {
        T value;
        if (auto status = read(element, value); !status)
            return std::unexpected(status.error().within(index));
        values.append(std::move(value));
        ++index;
    }
    out = std::move(values);
    return {};
}

/// An optional list member: missing or null is absent, anything else must read.
template <class T>
void optionalList(JsonObjectReader& r, const char* key, std::optional<QList<T>>& out)
{
    if (!r.ok())
        return;
    const Json* member = r.find(key);
    if (!member || member->is_null()) {
        out.reset();
        return;
    }
    QList<T> values;
    if (auto status = readList(*member, values); !status) {
        r.fail(key, status.error());
        return;
    }
    out = std::move(values);
}

template <class T>
void putList(std::vector<JsonMember>& members, const char* key, const std::optional<QList<T>>& values)
{
    if (values)
        members.emplace_back(key, writeList(*values));
}

} // namespace

Json toJson(const AICapabilityResult& v)
{
    std::vector<JsonMember> members;
    if (v.status)
        members.emplace_back("status", toJson(*v.status));
    if (v.analysisSource)
        members.emplace_back("analysisSource", toJson(*v.analysisSource));
    putList(members, "edits", v.edits);
    putList(members, "gains", v.gains);
    putList(members, "emotions", v.emotions);
    putList(members, "captions", v.captions);
    putList(members, "transitions", v.transitions);
    putList(members, "adjustments", v.adjustments);
    putList(members, "chapters", v.chapters);
    putList(members, "recomposedSegments", v.recomposedSegments);
    putList(members, "flagged", v.flagged);
    putList(members, "tracks", v.tracks);
    putList(members, "rankedHooks", v.rankedHooks);
    return jsonObjectFrom(std::move(members));
}

JsonStatus fromJson(const Json& j, AICapabilityResult& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AICapabilityResult& v) {
        r.optional("status", v.status).optional("analysisSource", v.analysisSource);
        optionalList(r, "edits", v.edits);
        optionalList(r, "gains", v.gains);
        optionalList(r, "emotions", v.emotions);
        optionalList(r, "captions", v.captions);
        optionalList(r, "transitions", v.transitions);
        optionalList(r, "adjustments", v.adjustments);
        optionalList(r, "chapters", v.chapters);
        optionalList(r, "recomposedSegments", v.recomposedSegments);
        optionalList(r, "flagged", v.flagged);
        optionalList(r, "tracks", v.tracks);
        optionalList(r, "rankedHooks", v.rankedHooks);
    });
}

Json toJson(const AICoverage& v)
{
    return JsonObjectWriter()
        .put("implementedCount", v.implementedCount)
        .put("totalCapabilities", v.totalCapabilities)
        .take();
}

JsonStatus fromJson(const Json& j, AICoverage& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AICoverage& v) {
        r.required("implementedCount", v.implementedCount).required("totalCapabilities", v.totalCapabilities);
    });
}

Json toJson(const AIAnalysisResponse& v)
{
    return JsonObjectWriter()
        .put("ok", v.ok)
        .put("capability", v.capability)
        .put("result", v.result)
        .put("coverage", v.coverage)
        .put("engineVersion", v.engineVersion)
        .put("analysisSource", v.analysisSource)
        .put("error", v.error)
        .take();
}

JsonStatus fromJson(const Json& j, AIAnalysisResponse& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AIAnalysisResponse& v) {
        r.required("ok", v.ok)
            .optional("capability", v.capability)
            .optional("result", v.result)
            .optional("coverage", v.coverage)
            .optional("engineVersion", v.engineVersion)
            .optional("analysisSource", v.analysisSource)
            .optional("error", v.error);
    });
}

} // namespace oryn
