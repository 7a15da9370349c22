/*
 * Supplies the shared default audio settings, their hash and their JSON form. Writing and reading
 * name the same ten keys, while reading fills a local value first and hands it over only once the
 * reader reports success.
 */
#include "Core/Models/AudioSettings.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

const AudioSettings& AudioSettings::neutral()
{
    static const AudioSettings value;
    return value;
}

// Starts as a copy of neutral() but is an object of its own, so the two compare by value, not by
// address.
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

Json toJson(const AudioSettings& a)
{
    return JsonObjectWriter()
        .put("volume", a.volume)
        .put("pan", a.pan)
        .put("fadeInFrames", a.fadeInFrames)
        .put("fadeOutFrames", a.fadeOutFrames)
        .put("role", a.role)
        .put("muted", a.muted)
        .put("solo", a.solo)
        .put("channelConfig", a.channelConfig)
        .put("volumeKeyframes", a.volumeKeyframes)
        .put("phaseInverted", a.phaseInverted)
        .take();
}

JsonStatus fromJson(const Json& j, AudioSettings& out)
{
    // Collects the fields here so that a failed read leaves the caller's `out` as it was.
    AudioSettings a;
    JsonObjectReader r(j);
    // Only channelConfig and phaseInverted may be absent; the other eight keys must be there.
    r.required("volume", a.volume)
        .required("pan", a.pan)
        .required("fadeInFrames", a.fadeInFrames)
        .required("fadeOutFrames", a.fadeOutFrames)
        .required("role", a.role)
        .required("muted", a.muted)
        .required("solo", a.solo)
        .optional("channelConfig", a.channelConfig)
        .required("volumeKeyframes", a.volumeKeyframes)
        .optional("phaseInverted", a.phaseInverted);
    if (!r.ok())
        return r.status();
    out = std::move(a);
    return {};
}

} // namespace oryn
