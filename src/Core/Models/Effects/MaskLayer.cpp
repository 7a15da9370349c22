/*
 * Makes masks and moves them between the struct, JSON and the value an effect stores. The field
 * table drives strict JSON in both directions and also the stored form that toStored writes. The
 * tolerant fromStored keeps its own list of keys, so a new field belongs in both places; left out
 * of fromStored, it would be saved but read back as its default.
 */
#include "Core/Models/Effects/MaskLayer.h"

#include "Platform/Foundation/RecordJson.h"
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

constexpr auto recordFields(std::type_identity<MaskLayer>)
{
    using M = MaskLayer;
    return std::tuple{field("id", &M::id),
                      field("type", &M::type),
                      field("isInverted", &M::isInverted),
                      field("opacity", &M::opacity),
                      field("feather", &M::feather),
                      field("isEnabled", &M::isEnabled),
                      field("shape", &M::shape),
                      field("centerX", &M::centerX),
                      field("centerY", &M::centerY),
                      field("width", &M::width),
                      field("height", &M::height),
                      field("gradientDir", &M::gradientDir),
                      field("gradientStart", &M::gradientStart),
                      field("gradientEnd", &M::gradientEnd),
                      field("subjectDetectionConfidence", &M::subjectDetectionConfidence),
                      field("subjectLabel", &M::subjectLabel)};
}

Json toJson(const MaskLayer& m)
{
    return RecordJson::write(m);
}

JsonStatus fromJson(const Json& j, MaskLayer& out)
{
    return RecordJson::read(j, out);
}

std::optional<MaskLayer> MaskLayer::fromStored(const CodableValue& stored)
{
    if (!stored.asObject())
        return std::nullopt;
    // Going through JSON lets the object reader pick out single keys.
    const Json j = toJson(stored);
    JsonObjectReader r(j);
    MaskLayer m;
    // The type is the one field without which the read gives up, so the shape passed here never
    // stands in for a missing type.
    if (!r.tolerant("type", m.type, MaskType::shape))
        return std::nullopt;
    // Source of the fallbacks. Its id is empty, so a stored mask without an id gets an empty one,
    // not a new one.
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
        // Runs after each read, so an infinite width becomes 0.5. Finite numbers stay as they are,
        // even an opacity of 3.
        if (!std::isfinite(m.*field))
            m.*field = d.*field;
    }
    return m;
}

CodableValue MaskLayer::toStored() const
{
    CodableValue out;
    // Reads the mask's JSON back as a generic value, which gives the stored object the field
    // table's keys.
    fromJson(toJson(*this), out);
    return out;
}

} // namespace oryn
