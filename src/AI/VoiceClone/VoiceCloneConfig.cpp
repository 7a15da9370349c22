/*
 * Maps the voice settings to JSON and back through a single table of keys and members that both
 * directions use.
 */
#include "AI/VoiceClone/VoiceCloneConfig.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<VoiceCloneConfig>)
{
    // The tuple's order is the order of the written keys. A key renamed here changes both writing
    // and reading, so JSON stored under the old name no longer supplies that required field.
    return std::tuple{field("speakerName", &VoiceCloneConfig::speakerName),
                      field("pitchAdjust", &VoiceCloneConfig::pitchAdjust),
                      field("rateAdjust", &VoiceCloneConfig::rateAdjust),
                      field("energyAdjust", &VoiceCloneConfig::energyAdjust),
                      field("useNaturalPauses", &VoiceCloneConfig::useNaturalPauses),
                      field("addBreathSounds", &VoiceCloneConfig::addBreathSounds),
                      field("outputLanguage", &VoiceCloneConfig::outputLanguage)};
}

Json toJson(const VoiceCloneConfig& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, VoiceCloneConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
