/*
 * Hashes a project and converts it to and from one JSON object, with each key spelled out once in
 * the writer and once in the reader. A key added or renamed on one side has to change on the other
 * too, or a saved project no longer reads back whole.
 */
#include "Core/Models/Project.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const Project& p, size_t seed)
{
    return hashFields(seed, p.id, p.name, p.frameRate, p.width, p.height, p.colorSpace, p.timelines, p.mediaAssets,
                      p.compoundTimelines, p.notes, p.tags);
}

Json toJson(const Project& p)
{
    return JsonObjectWriter()
        .put("id", p.id)
        .put("name", p.name)
        .put("frameRate", p.frameRate)
        .put("width", p.width)
        .put("height", p.height)
        .put("colorSpace", p.colorSpace)
        .put("timelines", p.timelines)
        .put("mediaAssets", p.mediaAssets)
        .put("compoundTimelines", p.compoundTimelines)
        .put("notes", p.notes)
        .put("tags", p.tags)
        .take();
}

JsonStatus fromJson(const Json& j, Project& out)
{
    // Reading goes into a local project, so a failure leaves the caller's out as it was.
    Project p;
    JsonObjectReader r(j);
    r.required("id", p.id)
        .required("name", p.name)
        .required("frameRate", p.frameRate)
        .required("width", p.width)
        .required("height", p.height)
        .required("colorSpace", p.colorSpace)
        .required("timelines", p.timelines)
        .required("mediaAssets", p.mediaAssets)
        .optional("compoundTimelines", p.compoundTimelines)
        .optional("notes", p.notes)
        .optional("tags", p.tags);
    // The chained reads are judged once, here; nothing may be moved to out before this check.
    if (!r.ok())
        return r.status();
    out = std::move(p);
    return {};
}

} // namespace oryn
