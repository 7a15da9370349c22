#include "Export/TimelineXMLHandoffConfig.h"

#include "Platform/Foundation/RecordJson.h"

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

constexpr auto recordFields(std::type_identity<TimelineXMLHandoffConfig>)
{
    using T = TimelineXMLHandoffConfig;
    return std::tuple{field("id", &T::id),
                      field("name", &T::name),
                      field("resolution", &T::resolution),
                      field("frameRate", &T::frameRate),
                      field("colorSpace", &T::colorSpace),
                      field("audioSampleRate", &T::audioSampleRate),
                      field("audioChannels", &T::audioChannels),
                      field("embedSourcePaths", &T::embedSourcePaths),
                      field("includeMarkers", &T::includeMarkers),
                      field("includeAIAnnotations", &T::includeAIAnnotations),
                      field("eventName", &T::eventName),
                      field("libraryName", &T::libraryName)};
}

Json toJson(const TimelineXMLHandoffConfig& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, TimelineXMLHandoffConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
