#include "Core/Models/Timeline/MulticamAngle.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Core cannot reach the widget theme, so the accent lives here; keep it in step
// with the theme's accent colour.
QColor MulticamAngle::accentThumbnailColor()
{
    return QColor(0x6b, 0xa0, 0xe0);
}

size_t qHash(const MulticamAngle& a, size_t seed)
{
    return hashFields(seed, a.id);
}

// The fields after the camera label came later: an earlier file reads them as
// their defaults.
constexpr auto recordFields(std::type_identity<MulticamAngle>)
{
    using A = MulticamAngle;
    return std::tuple{field("id", &A::id),
                      field("name", &A::name),
                      field("cameraLabel", &A::cameraLabel),
                      fieldOrDefault("assetID", &A::assetID),
                      fieldOrDefault("offsetFrames", &A::offsetFrames),
                      fieldOrDefault("syncMethod", &A::syncMethod),
                      fieldOrDefault("color", &A::color),
                      fieldOrDefault("isActiveVideo", &A::isActiveVideo),
                      fieldOrDefault("isActiveAudio", &A::isActiveAudio)};
}

Json toJson(const MulticamAngle& a)
{
    return RecordJson::write(a);
}

JsonStatus fromJson(const Json& j, MulticamAngle& out)
{
    // The thumbnail colour is not stored: a fresh angle starts with the accent.
    return RecordJson::read(j, out);
}

} // namespace oryn
