#include "Core/Models/Audio/NoiseReductionSettings.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<NoiseReductionSettings>)
{
    return std::tuple{field("enabled", &NoiseReductionSettings::enabled),
                      field("mode", &NoiseReductionSettings::mode),
                      field("threshold", &NoiseReductionSettings::threshold),
                      field("reduction", &NoiseReductionSettings::reduction),
                      field("sensitivity", &NoiseReductionSettings::sensitivity),
                      field("lowBandEnabled", &NoiseReductionSettings::lowBandEnabled),
                      field("midBandEnabled", &NoiseReductionSettings::midBandEnabled),
                      field("highBandEnabled", &NoiseReductionSettings::highBandEnabled),
                      field("lowCutoff", &NoiseReductionSettings::lowCutoff),
                      field("highCutoff", &NoiseReductionSettings::highCutoff),
                      field("bypassed", &NoiseReductionSettings::bypassed)};
}

Json toJson(const NoiseReductionSettings& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, NoiseReductionSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
