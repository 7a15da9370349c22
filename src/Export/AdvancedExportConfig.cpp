/*
 * Answers which codecs this machine can encode and how many channels a layout has, and converts
 * the settings to and from JSON through the header's field list. Availability is asked of the
 * encoder on each call.
 */
#include "Export/AdvancedExportConfig.h"

#include "Export/AdvancedExportEncoding.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Media/MovieEncoder.h"

namespace oryn {

bool AdvancedExportConfig::isAvailable(VideoCodec codec)
{
    return MovieEncoder::isCodecAvailable(AdvancedExportEncoding::encoderCodec(codec));
}

QString AdvancedExportConfig::displayName(VideoCodec codec)
{
    return isAvailable(codec) ? rawValue(codec) : rawValue(codec) + QStringLiteral(" (Coming Soon)");
}

int AdvancedExportConfig::channelCount(AudioChannels channels)
{
    switch (channels) {
    case AudioChannels::mono: return 1;
    case AudioChannels::stereo: return 2;
    case AudioChannels::ch51: return 6;
    case AudioChannels::ch71: return 8;
    }
    // Reached only by a value outside the enumeration, which counts as stereo.
    return 2;
}

Json toJson(const AdvancedExportConfig& config)
{
    return RecordJson::write(config);
}

JsonStatus fromJson(const Json& j, AdvancedExportConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
