/*
 * Stores title animation settings as a JSON object, with writing and reading both driven by one
 * list of key and member pairs.
 */
#include "Core/Models/Titles/TitleAnimationSettings.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// A member left out of this list would still count in operator== yet be lost on a save and reload.
constexpr auto recordFields(std::type_identity<TitleAnimationSettings>)
{
    return std::tuple{
        field("presetID", &TitleAnimationSettings::presetID),   field("duration", &TitleAnimationSettings::duration),
        field("easing", &TitleAnimationSettings::easing),       field("stagger", &TitleAnimationSettings::stagger),
        field("direction", &TitleAnimationSettings::direction), field("strength", &TitleAnimationSettings::strength),
        field("trigger", &TitleAnimationSettings::trigger)};
}

Json toJson(const TitleAnimationSettings& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, TitleAnimationSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
