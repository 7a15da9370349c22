/*
 * Hashes volume keyframes and carries them to and from JSON, with one field table serving both
 * directions.
 */
#include "Core/Models/Timeline/VolumeKeyframe.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const VolumeKeyframe& k, size_t seed)
{
    return hashFields(seed, k.id, k.frame, k.volume, k.curve);
}

// The tag parameter picks this overload by type alone, so the table can be had without a keyframe
// object.
constexpr auto recordFields(std::type_identity<VolumeKeyframe>)
{
    return std::tuple{field("id", &VolumeKeyframe::id), field("frame", &VolumeKeyframe::frame),
                      field("volume", &VolumeKeyframe::volume), field("curve", &VolumeKeyframe::curve)};
}

Json toJson(const VolumeKeyframe& k)
{
    return RecordJson::write(k);
}

JsonStatus fromJson(const Json& j, VolumeKeyframe& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
