#include "Core/Models/Effects/MaskLayer.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn {

MaskLayer MaskLayer::make(MaskType type)
{
    MaskLayer mask;
    mask.id = newUuidString();
    mask.type = type;
    return mask;
}

Json toJson(const MaskLayer& m)
{
    return jsonObjectFrom({
        {"id", toJson(m.id)},
        {"type", toJson(m.type)},
        {"isInverted", toJson(m.isInverted)},
        {"opacity", toJson(m.opacity)},
        {"feather", toJson(m.feather)},
        {"isEnabled", toJson(m.isEnabled)},
        {"shape", toJson(m.shape)},
        {"centerX", toJson(m.centerX)},
        {"centerY", toJson(m.centerY)},
        {"width", toJson(m.width)},
        {"height", toJson(m.height)},
        {"gradientDir", toJson(m.gradientDir)},
        {"gradientStart", toJson(m.gradientStart)},
        {"gradientEnd", toJson(m.gradientEnd)},
        {"subjectDetectionConfidence", toJson(m.subjectDetectionConfidence)},
        {"subjectLabel", toJson(m.subjectLabel)},
    });
}

JsonStatus fromJson(const Json& j, MaskLayer& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    MaskLayer m;
    JsonObjectReader r(j);
    r.required("id", m.id)
        .required("type", m.type)
        .required("isInverted", m.isInverted)
        .required("opacity", m.opacity)
        .required("feather", m.feather)
        .required("isEnabled", m.isEnabled)
        .required("shape", m.shape)
        .required("centerX", m.centerX)
        .required("centerY", m.centerY)
        .required("width", m.width)
        .required("height", m.height)
        .required("gradientDir", m.gradientDir)
        .required("gradientStart", m.gradientStart)
        .required("gradientEnd", m.gradientEnd)
        .required("subjectDetectionConfidence", m.subjectDetectionConfidence)
        .required("subjectLabel", m.subjectLabel);
    if (!r.ok())
        return r.status();
    out = std::move(m);
    return {};
}

std::optional<MaskLayer> MaskLayer::fromStored(const CodableValue& stored)
{
    if (!stored.asObject())
        return std::nullopt;
    const Json j = toJson(stored);
    JsonObjectReader r(j);
    MaskLayer m;
    if (!r.tolerant("type", m.type, MaskType::shape))
        return std::nullopt;
    const MaskLayer d;
    r.tolerant("id", m.id, d.id);
    r.tolerant("isInverted", m.isInverted, d.isInverted);
    r.tolerant("isEnabled", m.isEnabled, d.isEnabled);
    r.tolerant("shape", m.shape, d.shape);
    r.tolerant("gradientDir", m.gradientDir, d.gradientDir);
    r.tolerant("subjectLabel", m.subjectLabel, d.subjectLabel);
    const std::pair<const char*, double MaskLayer::*> numbers[] = {
        {"opacity", &MaskLayer::opacity},
        {"feather", &MaskLayer::feather},
        {"centerX", &MaskLayer::centerX},
        {"centerY", &MaskLayer::centerY},
        {"width", &MaskLayer::width},
        {"height", &MaskLayer::height},
        {"gradientStart", &MaskLayer::gradientStart},
        {"gradientEnd", &MaskLayer::gradientEnd},
        {"subjectDetectionConfidence", &MaskLayer::subjectDetectionConfidence},
    };
    for (const auto& [key, field] : numbers) {
        r.tolerant(key, m.*field, d.*field);
        if (!std::isfinite(m.*field))
            m.*field = d.*field;
    }
    return m;
}

CodableValue MaskLayer::toStored() const
{
    CodableValue out;
    fromJson(toJson(*this), out);
    return out;
}

} // namespace oryn
