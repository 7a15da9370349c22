// The catalog records: the library file, its entries and their status flags.

#include "Core/Models/ProjectLibrary.h"
#include "Core/Models/ProjectReference.h"
#include "Core/Models/ProjectReferenceStatus.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

// Mixes all four flags into `seed`. Equal values must have equal hashes for Qt's hash containers,
// so a flag hashed here must also count in the type's comparison.
size_t qHash(const ProjectReferenceStatus& s, size_t seed)
{
    return hashFields(seed, s.missingMedia, s.hasProxy, s.hasRenderCache, s.archived);
}

Json toJson(const ProjectReferenceStatus& s)
{
    return JsonObjectWriter()
        .put("missingMedia", s.missingMedia)
        .put("hasProxy", s.hasProxy)
        .put("hasRenderCache", s.hasRenderCache)
        .put("archived", s.archived)
        .take();
}

// Fills a local record and copies it to `out` only once the whole chain has succeeded, so a failed
// read leaves the caller's old value as it was. An object with three of the four flags is refused.
JsonStatus fromJson(const Json& j, ProjectReferenceStatus& out)
{
    ProjectReferenceStatus s;
    JsonObjectReader r(j);
    r.required("missingMedia", s.missingMedia)
        .required("hasProxy", s.hasProxy)
        .required("hasRenderCache", s.hasRenderCache)
        .required("archived", s.archived);
    if (!r.ok())
        return r.status();
    out = s;
    return {};
}

// Covers the same thirteen fields that toJson() writes, not just the id: two entries for one
// project that differ only in `lastOpenedAt` count as different keys.
size_t qHash(const ProjectReference& p, size_t seed)
{
    return hashFields(seed, p.id, p.name, p.filePath, p.thumbnailPath, p.lastOpenedAt, p.updatedAt, p.durationFrames,
                      p.frameRate, p.width, p.height, p.colorSpace, p.tags, p.status);
}

Json toJson(const ProjectReference& p)
{
    return JsonObjectWriter()
        .put("id", p.id)
        .put("name", p.name)
        .put("filePath", p.filePath)
        .put("thumbnailPath", p.thumbnailPath)
        .put("lastOpenedAt", p.lastOpenedAt)
        .put("updatedAt", p.updatedAt)
        .put("durationFrames", p.durationFrames)
        .put("frameRate", p.frameRate)
        .put("width", p.width)
        .put("height", p.height)
        .put("colorSpace", p.colorSpace)
        .put("tags", p.tags)
        .put("status", p.status)
        .take();
}

JsonStatus fromJson(const Json& j, ProjectReference& out)
{
    ProjectReference p;
    JsonObjectReader r(j);
    // `thumbnailPath` is the one key read with optional(), since an entry may have no thumbnail
    // yet; the other twelve must be there.
    r.required("id", p.id)
        .required("name", p.name)
        .required("filePath", p.filePath)
        .optional("thumbnailPath", p.thumbnailPath)
        .required("lastOpenedAt", p.lastOpenedAt)
        .required("updatedAt", p.updatedAt)
        .required("durationFrames", p.durationFrames)
        .required("frameRate", p.frameRate)
        .required("width", p.width)
        .required("height", p.height)
        .required("colorSpace", p.colorSpace)
        .required("tags", p.tags)
        .required("status", p.status);
    if (!r.ok())
        return r.status();
    // Reached only after the ok() check. The local entry is not used again, so its strings and
    // tags are moved, not copied.
    out = std::move(p);
    return {};
}

Json toJson(const ProjectLibrary& l)
{
    return JsonObjectWriter()
        .put("recentProjects", l.recentProjects)
        .put("favoriteProjectIds", l.favoriteProjectIds)
        .put("archivedProjectIds", l.archivedProjectIds)
        .put("defaultProjectLocation", l.defaultProjectLocation)
        .take();
}

// Replaces `out` as a whole or not at all. The favourite and archived ids are taken as they stand:
// nothing here checks that they name an entry of `recentProjects`.
JsonStatus fromJson(const Json& j, ProjectLibrary& out)
{
    ProjectLibrary l;
    JsonObjectReader r(j);
    r.required("recentProjects", l.recentProjects)
        .required("favoriteProjectIds", l.favoriteProjectIds)
        .required("archivedProjectIds", l.archivedProjectIds)
        .required("defaultProjectLocation", l.defaultProjectLocation);
    if (!r.ok())
        return r.status();
    out = std::move(l);
    return {};
}

} // namespace oryn
