#include "Core/Models/Timeline/AudioSettings.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

const AudioSettings& AudioSettings::neutral()
{
    static const AudioSettings value;
    return value;
}

const AudioSettings& AudioSettings::defaultSettings()
{
    static const AudioSettings value = neutral();
    return value;
}

size_t qHash(const AudioSettings& a, size_t seed)
{
    return hashFields(seed, a.volume, a.pan, a.fadeInFrames, a.fadeOutFrames, a.role, a.muted, a.solo, a.channelConfig,
                      a.volumeKeyframes, a.phaseInverted);
}

constexpr auto recordFields(std::type_identity<AudioSettings>)
{
    return std::tuple{field("volume", &AudioSettings::volume),
                      field("pan", &AudioSettings::pan),
                      field("fadeInFrames", &AudioSettings::fadeInFrames),
                      field("fadeOutFrames", &AudioSettings::fadeOutFrames),
                      field("role", &AudioSettings::role),
                      field("muted", &AudioSettings::muted),
                      field("solo", &AudioSettings::solo),
                      field("channelConfig", &AudioSettings::channelConfig),
                      field("volumeKeyframes", &AudioSettings::volumeKeyframes),
                      field("phaseInverted", &AudioSettings::phaseInverted)};
}

Json toJson(const AudioSettings& a)
{
    return RecordJson::write(a);
}

JsonStatus fromJson(const Json& j, AudioSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
