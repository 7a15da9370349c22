#include "Export/TimelineXMLHandoffConfig.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QHashFunctions>

namespace oryn {

size_t qHash(const TimelineXMLHandoffConfig& config, size_t seed)
{
    // 0.0 and -0.0 compare equal, so they must hash alike.
    const double rate = config.frameRate == 0.0 ? 0.0 : config.frameRate;
    return qHashMulti(seed, config.id, config.name, rawValue(config.resolution), rate, rawValue(config.colorSpace),
                      config.audioSampleRate, config.audioChannels, config.embedSourcePaths, config.includeMarkers,
                      config.includeAIAnnotations, config.eventName, config.libraryName);
}

Json toJson(const TimelineXMLHandoffConfig& config)
{
    return JsonObjectWriter()
        .put("id", config.id)
        .put("name", config.name)
        .put("resolution", config.resolution)
        .put("frameRate", config.frameRate)
        .put("colorSpace", config.colorSpace)
        .put("audioSampleRate", config.audioSampleRate)
        .put("audioChannels", config.audioChannels)
        .put("embedSourcePaths", config.embedSourcePaths)
        .put("includeMarkers", config.includeMarkers)
        .put("includeAIAnnotations", config.includeAIAnnotations)
        .put("eventName", config.eventName)
        .put("libraryName", config.libraryName)
        .take();
}

JsonStatus fromJson(const Json& j, TimelineXMLHandoffConfig& out)
{
    TimelineXMLHandoffConfig value;
    JsonObjectReader reader(j);
    reader.required("id", value.id)
        .required("name", value.name)
        .required("resolution", value.resolution)
        .required("frameRate", value.frameRate)
        .required("colorSpace", value.colorSpace)
        .required("audioSampleRate", value.audioSampleRate)
        .required("audioChannels", value.audioChannels)
        .required("embedSourcePaths", value.embedSourcePaths)
        .required("includeMarkers", value.includeMarkers)
        .required("includeAIAnnotations", value.includeAIAnnotations)
        .required("eventName", value.eventName)
        .required("libraryName", value.libraryName);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

} // namespace oryn
