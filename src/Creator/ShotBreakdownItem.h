#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <array>

namespace oryn {

/// One shot of a script breakdown: the line it covers and the suggested framing,
/// movement, insert footage, sound and screen time.
///
/// JSON: the ten fields by name, all required; `shotType` as its label.
struct ShotBreakdownItem {
    enum class ShotType {
        wide,
        medium,
        closeUp,
        extremeCloseUp,
        overShoulder,
        bRoll,
        graphicInsert,
        cutaway,
        reaction
    };

    QString id;
    qint64 shotNumber = 0;
    QString scriptLine;
    ShotType shotType = ShotType::medium;
    QString cameraMovement;
    QString bRollDescription;
    QString audioNote;
    double duration = 0;
    bool accepted = true;
    bool isEdited = false;

    bool operator==(const ShotBreakdownItem&) const = default;
};

template <>
struct EnumTraits<ShotBreakdownItem::ShotType> {
    using T = ShotBreakdownItem::ShotType;
    static constexpr std::array<EnumCase<T>, 9> cases{{
        {T::wide, "Wide"},
        {T::medium, "Medium"},
        {T::closeUp, "Close-Up"},
        {T::extremeCloseUp, "Extreme CU"},
        {T::overShoulder, "Over-Shoulder"},
        {T::bRoll, "B-Roll"},
        {T::graphicInsert, "Graphic/Text"},
        {T::cutaway, "Cutaway"},
        {T::reaction, "Reaction"},
    }};
};

Json toJson(const ShotBreakdownItem& shot);
JsonStatus fromJson(const Json& j, ShotBreakdownItem& out);

} // namespace oryn
