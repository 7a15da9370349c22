#include "Core/Models/AI/AIEditOperation.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"

#include <array>

namespace oryn {

namespace {

constexpr std::array<const char*, 12> kKindNames{"trim",        "blade",     "move",          "addCaption",
                                                 "applyEffect", "addMarker", "reframe",       "colorMatch",
                                                 "audioClean",  "addTitle",  "addTransition", "exportCheck"};

template <std::size_t I = 0>
JsonStatus readPayload(std::size_t index, const Json& j, AIEditOperation::Payload& out)
{
    if constexpr (I < std::variant_size_v<AIEditOperation::Payload>) {
        if (index != I)
            return readPayload<I + 1>(index, j, out);
        std::variant_alternative_t<I, AIEditOperation::Payload> value;
        if (auto status = fromJson(j, value); !status)
            return status;
        out = std::move(value);
        return {};
    } else {
        return std::unexpected(jsonError(QString::fromLatin1(kInvalidOperationKeyCount)));
    }
}

} // namespace

QString AIEditOperation::id() const
{
    return std::visit([](const auto& p) { return p.id; }, payload);
}

QString AIEditOperation::kindName(Kind kind)
{
    return QString::fromLatin1(kKindNames.at(static_cast<std::size_t>(kind)));
}

size_t qHash(const TrimOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.startFrame, v.durationFrames);
}
size_t qHash(const BladeOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.frame);
}
size_t qHash(const MoveOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.targetStartFrame, v.targetLayerIndex);
}
size_t qHash(const AddCaptionOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.text, v.startFrame, v.durationFrames);
}
size_t qHash(const ApplyEffectOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.effectType, v.parameters);
}
size_t qHash(const AddMarkerOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.frame, v.name, v.note);
}
size_t qHash(const ReframeOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.targetAspectRatio, v.keyframes);
}
size_t qHash(const ColorMatchOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.sourceClipID, v.targetClipIDs);
}
size_t qHash(const AudioCleanOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.denoiseAmount, v.loudnessTargetLUFS);
}
size_t qHash(const AddTitleOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.text, v.startFrame, v.durationFrames, v.style);
}
size_t qHash(const AddTransitionOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.fromClipID, v.toClipID, v.transitionType, v.durationFrames);
}
size_t qHash(const ExportCheckOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.targetPreset, v.requiredFixes);
}
size_t qHash(const AIEditOperation& v, size_t seed)
{
    seed = hashFields(seed, static_cast<qint64>(v.payload.index()));
    return std::visit([seed](const auto& p) { return qHash(p, seed); }, v.payload);
}

Json toJson(const TrimOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("clipID", v.clipID)
        .put("startFrame", v.startFrame)
        .put("durationFrames", v.durationFrames)
        .take();
}
JsonStatus fromJson(const Json& j, TrimOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, TrimOperation& v) {
        r.required("id", v.id)
            .required("clipID", v.clipID)
            .required("startFrame", v.startFrame)
            .required("durationFrames", v.durationFrames);
    });
}

Json toJson(const BladeOperation& v)
{
    return JsonObjectWriter().put("id", v.id).put("clipID", v.clipID).put("frame", v.frame).take();
}
JsonStatus fromJson(const Json& j, BladeOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, BladeOperation& v) {
        r.required("id", v.id).required("clipID", v.clipID).required("frame", v.frame);
    });
}

Json toJson(const MoveOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("clipID", v.clipID)
        .put("targetStartFrame", v.targetStartFrame)
        .put("targetLayerIndex", v.targetLayerIndex)
        .take();
}
JsonStatus fromJson(const Json& j, MoveOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, MoveOperation& v) {
        r.required("id", v.id)
            .required("clipID", v.clipID)
            .required("targetStartFrame", v.targetStartFrame)
            .required("targetLayerIndex", v.targetLayerIndex);
    });
}

Json toJson(const AddCaptionOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("text", v.text)
        .put("startFrame", v.startFrame)
        .put("durationFrames", v.durationFrames)
        .take();
}
JsonStatus fromJson(const Json& j, AddCaptionOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AddCaptionOperation& v) {
        r.required("id", v.id)
            .required("text", v.text)
            .required("startFrame", v.startFrame)
            .required("durationFrames", v.durationFrames);
    });
}

Json toJson(const ApplyEffectOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("clipID", v.clipID)
        .put("effectType", v.effectType)
        .put("parameters", v.parameters)
        .take();
}
JsonStatus fromJson(const Json& j, ApplyEffectOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, ApplyEffectOperation& v) {
        r.required("id", v.id)
            .required("clipID", v.clipID)
            .required("effectType", v.effectType)
            .required("parameters", v.parameters);
    });
}

Json toJson(const AddMarkerOperation& v)
{
    return JsonObjectWriter().put("id", v.id).put("frame", v.frame).put("name", v.name).put("note", v.note).take();
}
JsonStatus fromJson(const Json& j, AddMarkerOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AddMarkerOperation& v) {
        r.required("id", v.id).required("frame", v.frame).required("name", v.name).optional("note", v.note);
    });
}

Json toJson(const ReframeOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("clipID", v.clipID)
        .put("targetAspectRatio", v.targetAspectRatio)
        .put("keyframes", v.keyframes)
        .take();
}
JsonStatus fromJson(const Json& j, ReframeOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, ReframeOperation& v) {
        r.required("id", v.id)
            .required("clipID", v.clipID)
            .required("targetAspectRatio", v.targetAspectRatio)
            .required("keyframes", v.keyframes);
    });
}

Json toJson(const ColorMatchOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("sourceClipID", v.sourceClipID)
        .put("targetClipIDs", v.targetClipIDs)
        .take();
}
JsonStatus fromJson(const Json& j, ColorMatchOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, ColorMatchOperation& v) {
        r.required("id", v.id).required("sourceClipID", v.sourceClipID).required("targetClipIDs", v.targetClipIDs);
    });
}

Json toJson(const AudioCleanOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("clipID", v.clipID)
        .put("denoiseAmount", v.denoiseAmount)
        .put("loudnessTargetLUFS", v.loudnessTargetLUFS)
        .take();
}
JsonStatus fromJson(const Json& j, AudioCleanOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AudioCleanOperation& v) {
        r.required("id", v.id)
            .required("clipID", v.clipID)
            .required("denoiseAmount", v.denoiseAmount)
            .optional("loudnessTargetLUFS", v.loudnessTargetLUFS);
    });
}

Json toJson(const AddTitleOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("text", v.text)
        .put("startFrame", v.startFrame)
        .put("durationFrames", v.durationFrames)
        .put("style", v.style)
        .take();
}
JsonStatus fromJson(const Json& j, AddTitleOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AddTitleOperation& v) {
        r.required("id", v.id)
            .required("text", v.text)
            .required("startFrame", v.startFrame)
            .required("durationFrames", v.durationFrames)
            .required("style", v.style);
    });
}

Json toJson(const AddTransitionOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("fromClipID", v.fromClipID)
        .put("toClipID", v.toClipID)
        .put("transitionType", v.transitionType)
        .put("durationFrames", v.durationFrames)
        .take();
}
JsonStatus fromJson(const Json& j, AddTransitionOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AddTransitionOperation& v) {
        r.required("id", v.id)
            .required("fromClipID", v.fromClipID)
            .required("toClipID", v.toClipID)
            .required("transitionType", v.transitionType)
            .required("durationFrames", v.durationFrames);
    });
}

Json toJson(const ExportCheckOperation& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("targetPreset", v.targetPreset)
        .put("requiredFixes", v.requiredFixes)
        .take();
}
JsonStatus fromJson(const Json& j, ExportCheckOperation& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, ExportCheckOperation& v) {
        r.required("id", v.id).required("targetPreset", v.targetPreset).required("requiredFixes", v.requiredFixes);
    });
}

Json toJson(const AIEditOperation& v)
{
    Json payload = std::visit([](const auto& p) { return toJson(p); }, v.payload);
    std::vector<JsonMember> inner;
    inner.emplace_back("_0", std::move(payload));
    std::vector<JsonMember> outer;
    outer.emplace_back(kKindNames.at(v.payload.index()), jsonObjectFrom(std::move(inner)));
    return jsonObjectFrom(std::move(outer));
}

JsonStatus fromJson(const Json& j, AIEditOperation& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    std::size_t found = kKindNames.size();
    int count = 0;
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (j.contains(kKindNames[i])) {
            found = i;
            ++count;
        }
    }
    if (count != 1)
        return std::unexpected(jsonError(QString::fromLatin1(kInvalidOperationKeyCount)));
    const char* name = kKindNames[found];
    const Json& wrapper = j.at(name);
    if (!wrapper.is_object())
        return std::unexpected(jsonTypeMismatch("object", wrapper).within(QString::fromLatin1(name)));
    const auto inner = wrapper.find("_0");
    if (inner == wrapper.end())
        return std::unexpected(
            jsonError(QStringLiteral("missing key")).within(QStringLiteral("_0")).within(QString::fromLatin1(name)));
    AIEditOperation::Payload payload;
    if (auto status = readPayload(found, *inner, payload); !status)
        return std::unexpected(status.error().within(QStringLiteral("_0")).within(QString::fromLatin1(name)));
    out.payload = std::move(payload);
    return {};
}

} // namespace oryn
