// The small records that live only inside a timeline.

#include "Core/Models/AuditionGroup.h"
#include "Core/Models/ProtectedRange.h"
#include "Core/Models/SyncGroup.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

// Hashes the four fields that are also written to JSON; a field that equality ignores must stay
// out, or equal groups could hash apart.
size_t qHash(const SyncGroup& g, size_t seed)
{
    return hashFields(seed, g.id, g.name, g.clipIDs, g.locked);
}

Json toJson(const SyncGroup& g)
{
    return JsonObjectWriter()
        .put("id", g.id)
        .put("name", g.name)
        .put("clipIDs", g.clipIDs)
        .put("locked", g.locked)
        .take();
}

JsonStatus fromJson(const Json& j, SyncGroup& out)
{
    // Reading fills a local group, so a failure halfway through leaves `out` as the caller passed
    // it.
    SyncGroup g;
    JsonObjectReader r(j);
    r.required("id", g.id).required("name", g.name).required("clipIDs", g.clipIDs).required("locked", g.locked);
    // One check covers the whole chain above, because the reader keeps its status across the
    // `required` calls.
    if (!r.ok())
        return r.status();
    out = std::move(g);
    return {};
}

size_t qHash(const ProtectedRange& p, size_t seed)
{
    return hashFields(seed, p.startFrame, p.endFrame, p.reason);
}

Json toJson(const ProtectedRange& p)
{
    return JsonObjectWriter()
        .put("startFrame", p.startFrame)
        .put("endFrame", p.endFrame)
        .put("reason", p.reason)
        .take();
}

// The two frames are taken as they stand and not compared with each other: 90 and 30 are read as
// start 90, end 30.
JsonStatus fromJson(const Json& j, ProtectedRange& out)
{
    ProtectedRange p;
    JsonObjectReader r(j);
    r.required("startFrame", p.startFrame).required("endFrame", p.endFrame).required("reason", p.reason);
    if (!r.ok())
        return r.status();
    out = std::move(p);
    return {};
}

size_t qHash(const AuditionGroup& g, size_t seed)
{
    return hashFields(seed, g.id, g.clipID, g.alternateAssetIDs, g.activeIndex, g.name);
}

Json toJson(const AuditionGroup& g)
{
    return JsonObjectWriter()
        .put("id", g.id)
        .put("clipID", g.clipID)
        .put("alternateAssetIDs", g.alternateAssetIDs)
        .put("activeIndex", g.activeIndex)
        .put("name", g.name)
        .take();
}

// `activeIndex` is not compared with the length of `alternateAssetIDs` here, so code that indexes
// with it needs its own bounds check.
JsonStatus fromJson(const Json& j, AuditionGroup& out)
{
    AuditionGroup g;
    JsonObjectReader r(j);
    r.required("id", g.id)
        .required("clipID", g.clipID)
        .required("alternateAssetIDs", g.alternateAssetIDs)
        .required("activeIndex", g.activeIndex)
        .required("name", g.name);
    if (!r.ok())
        return r.status();
    // Reached only when all five keys were read, so `out` is replaced as a whole and never holds a
    // mix of old and new fields.
    out = std::move(g);
    return {};
}

} // namespace oryn
