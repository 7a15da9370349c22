/*
 * Converts a clip's retiming settings to and from JSON, with one table of keys and members driving
 * both the writer and the reader.
 */
#include "Core/Models/Animation/ClipRetimingSettings.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<ClipRetimingSettings>)
{
    // These keys are the stored format of the retime effect's settings. Since all are required on
    // reading, adding or renaming one makes settings saved earlier fail to read.
    return std::tuple{field("speed", &ClipRetimingSettings::speed),
                      field("reversed", &ClipRetimingSettings::reversed),
                      field("quality", &ClipRetimingSettings::quality),
                      field("freezeAtEnd", &ClipRetimingSettings::freezeAtEnd),
                      field("freezeDurationFrames", &ClipRetimingSettings::freezeDurationFrames),
                      field("preservePitch", &ClipRetimingSettings::preservePitch),
                      field("rampInFrames", &ClipRetimingSettings::rampInFrames),
                      field("rampOutFrames", &ClipRetimingSettings::rampOutFrames)};
}

Json toJson(const ClipRetimingSettings& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, ClipRetimingSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
