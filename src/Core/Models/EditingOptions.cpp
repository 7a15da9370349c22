// The editing choices kept outside any timeline.

#include "Core/Models/DestinationLanes.h"
#include "Core/Models/SnapOptions.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

// Covers the same four fields that toJson writes; a new field belongs in both and in fromJson.
size_t qHash(const SnapOptions& o, size_t seed)
{
    return hashFields(seed, o.toClipEdges, o.toPlayhead, o.toMarkers, o.toBeatGrid);
}

Json toJson(const SnapOptions& o)
{
    return JsonObjectWriter()
        .put("toClipEdges", o.toClipEdges)
        .put("toPlayhead", o.toPlayhead)
        .put("toMarkers", o.toMarkers)
        .put("toBeatGrid", o.toBeatGrid)
        .take();
}

JsonStatus fromJson(const Json& j, SnapOptions& out)
{
    // Read into a local, so that a failed read leaves `out` untouched and not half filled.
    SnapOptions o;
    JsonObjectReader r(j);
    // The keys must match those in toJson; a record lacking just "toBeatGrid" fails as a whole.
    r.required("toClipEdges", o.toClipEdges)
        .required("toPlayhead", o.toPlayhead)
        .required("toMarkers", o.toMarkers)
        .required("toBeatGrid", o.toBeatGrid);
    if (!r.ok())
        return r.status();
    out = o;
    return {};
}

size_t qHash(const DestinationLanes& l, size_t seed)
{
    return hashFields(seed, l.video, l.audio1, l.audio2);
}

// Renaming a key here alone would make saved lanes unreadable, since fromJson requires all three.
Json toJson(const DestinationLanes& l)
{
    return JsonObjectWriter().put("video", l.video).put("audio1", l.audio1).put("audio2", l.audio2).take();
}

JsonStatus fromJson(const Json& j, DestinationLanes& out)
{
    DestinationLanes l;
    JsonObjectReader r(j);
    r.required("video", l.video).required("audio1", l.audio1).required("audio2", l.audio2);
    if (!r.ok())
        return r.status();
    // Reached only once all three lanes were read, so the caller's current lanes survive a bad
    // record.
    out = l;
    return {};
}

} // namespace oryn
