/*
 * Hashes a clip's constraints and converts them to and from JSON through one field table, so a key
 * changed there changes both directions.
 */
#include "Core/Models/Timeline/ClipConstraints.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const ClipConstraints& c, size_t seed)
{
    return hashFields(seed, c.locked, c.preserveSync, c.protectedRegion, c.minDurationFrames, c.maxDurationFrames);
}

constexpr auto recordFields(std::type_identity<ClipConstraints>)
{
    // Every entry is strict: a record without "preserveSync" fails to read. Inside a clip, the
    // tolerant "constraints" entry turns that failure into no constraints at all.
    return std::tuple{field("locked", &ClipConstraints::locked), field("preserveSync", &ClipConstraints::preserveSync),
                      field("protectedRegion", &ClipConstraints::protectedRegion),
                      field("minDurationFrames", &ClipConstraints::minDurationFrames),
                      field("maxDurationFrames", &ClipConstraints::maxDurationFrames)};
}

Json toJson(const ClipConstraints& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, ClipConstraints& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
