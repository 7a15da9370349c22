#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// What the object remover looks for; the raw value is also the text shown.
enum class RemovalTargetType { microphone, logo, person, object, text, powerline, timestamp };

template <>
struct EnumTraits<RemovalTargetType> {
    static constexpr std::array<EnumCase<RemovalTargetType>, 7> cases{{
        {RemovalTargetType::microphone, "Boom Mic / Mic Rig"},
        {RemovalTargetType::logo, "Logo / Watermark"},
        {RemovalTargetType::person, "Person / Actor"},
        {RemovalTargetType::object, "Object (Draw Region)"},
        {RemovalTargetType::text, "Text Overlay"},
        {RemovalTargetType::powerline, "Power Lines"},
        {RemovalTargetType::timestamp, "Camera Timestamp"},
    }};
};

/// The symbol shown beside the type.
QString removalTargetIcon(RemovalTargetType type);
/// The type's colour by name: "orange", "red", "purple", "accent", "blue", "gray"
/// or "yellow" (the views map names to the palette).
QString removalTargetColor(RemovalTargetType type);

} // namespace oryn
