// The small records that live only inside a timeline.

#include "Core/Models/Timeline/AuditionGroup.h"
#include "Core/Models/Timeline/ProtectedRange.h"
#include "Core/Models/Timeline/SyncGroup.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const SyncGroup& g, size_t seed)
{
    return hashFields(seed, g.id, g.name, g.clipIDs, g.locked);
}

constexpr auto recordFields(std::type_identity<SyncGroup>)
{
    using S = SyncGroup;
    return std::tuple{field("id", &S::id), field("name", &S::name), field("clipIDs", &S::clipIDs),
                      field("locked", &S::locked)};
}

Json toJson(const SyncGroup& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, SyncGroup& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const ProtectedRange& p, size_t seed)
{
    return hashFields(seed, p.startFrame, p.endFrame, p.reason);
}

constexpr auto recordFields(std::type_identity<ProtectedRange>)
{
    using P = ProtectedRange;
    return std::tuple{field("startFrame", &P::startFrame), field("endFrame", &P::endFrame),
                      field("reason", &P::reason)};
}

Json toJson(const ProtectedRange& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, ProtectedRange& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const AuditionGroup& g, size_t seed)
{
    return hashFields(seed, g.id, g.clipID, g.alternateAssetIDs, g.activeIndex, g.name);
}

constexpr auto recordFields(std::type_identity<AuditionGroup>)
{
    using A = AuditionGroup;
    return std::tuple{field("id", &A::id), field("clipID", &A::clipID),
                      field("alternateAssetIDs", &A::alternateAssetIDs), field("activeIndex", &A::activeIndex),
                      field("name", &A::name)};
}

Json toJson(const AuditionGroup& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AuditionGroup& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
