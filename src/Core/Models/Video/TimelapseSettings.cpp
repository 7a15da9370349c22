#include "Core/Models/Video/TimelapseSettings.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<TimelapseSettings>)
{
    return std::tuple{field("speedMultiplier", &TimelapseSettings::speedMultiplier),
                      field("deflickerEnabled", &TimelapseSettings::deflickerEnabled),
                      field("deflickerStrength", &TimelapseSettings::deflickerStrength),
                      field("motionBlurEnabled", &TimelapseSettings::motionBlurEnabled),
                      field("motionBlurAmount", &TimelapseSettings::motionBlurAmount),
                      field("stabilizationEnabled", &TimelapseSettings::stabilizationEnabled),
                      field("outputFPS", &TimelapseSettings::outputFPS),
                      field("preserveAudio", &TimelapseSettings::preserveAudio),
                      field("rampInSeconds", &TimelapseSettings::rampInSeconds),
                      field("rampOutSeconds", &TimelapseSettings::rampOutSeconds),
                      field("mode", &TimelapseSettings::mode)};
}

Json toJson(const TimelapseSettings& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, TimelapseSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
