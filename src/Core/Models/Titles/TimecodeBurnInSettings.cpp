/*
 * Carries the timecode burn-in settings to and from JSON. Both directions go through one table of
 * ten fields, so the written and the expected keys cannot drift apart.
 */
#include "Core/Models/Titles/TimecodeBurnInSettings.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Each entry pairs a JSON key with the member that holds its value. The key is a separate string,
// so renaming a member leaves the format alone, while changing the string makes earlier text fail
// for want of a required key.
constexpr auto recordFields(std::type_identity<TimecodeBurnInSettings>)
{
    return std::tuple{field("enabled", &TimecodeBurnInSettings::enabled),
                      field("format", &TimecodeBurnInSettings::format),
                      field("position", &TimecodeBurnInSettings::position),
                      field("fontSize", &TimecodeBurnInSettings::fontSize),
                      field("fontColor", &TimecodeBurnInSettings::fontColor),
                      field("backgroundColor", &TimecodeBurnInSettings::backgroundColor),
                      field("backgroundOpacity", &TimecodeBurnInSettings::backgroundOpacity),
                      field("showOnFinalExport", &TimecodeBurnInSettings::showOnFinalExport),
                      field("startOffset", &TimecodeBurnInSettings::startOffset),
                      field("showSourceTimecode", &TimecodeBurnInSettings::showSourceTimecode)};
}

Json toJson(const TimecodeBurnInSettings& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, TimecodeBurnInSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
