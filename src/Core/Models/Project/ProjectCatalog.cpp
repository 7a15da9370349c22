// The catalog records: the library file, its entries and their status flags.

#include "Core/Models/Project/ProjectLibrary.h"
#include "Core/Models/Project/ProjectReference.h"
#include "Core/Models/Project/ProjectReferenceStatus.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Covers the same four flags as the defaulted equality, so equal statuses hash alike.
size_t qHash(const ProjectReferenceStatus& s, size_t seed)
{
    return hashFields(seed, s.missingMedia, s.hasProxy, s.hasRenderCache, s.archived);
}

// Has to stand above toJson and fromJson, because its deduced return type is known only once the
// body has been seen. The flags default to false in the struct, but a key left out of the file is
// an error, not a false.
constexpr auto recordFields(std::type_identity<ProjectReferenceStatus>)
{
    using P = ProjectReferenceStatus;
    return std::tuple{field("missingMedia", &P::missingMedia), field("hasProxy", &P::hasProxy),
                      field("hasRenderCache", &P::hasRenderCache), field("archived", &P::archived)};
}

Json toJson(const ProjectReferenceStatus& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, ProjectReferenceStatus& out)
{
    return RecordJson::read(j, out);
}

// The two dates are hashed as text, just as equality compares them: one instant written with "Z"
// and again with "+00:00" counts as two different references.
size_t qHash(const ProjectReference& p, size_t seed)
{
    return hashFields(seed, p.id, p.name, p.filePath, p.thumbnailPath, p.lastOpenedAt, p.updatedAt, p.durationFrames,
                      p.frameRate, p.width, p.height, p.colorSpace, p.tags, p.status);
}

// The member's type decides what may be absent: thumbnailPath is the one std::optional here, so it
// is the one key a file may omit. The status entry nests a whole object, read by the rules of its
// own table above.
constexpr auto recordFields(std::type_identity<ProjectReference>)
{
    using P = ProjectReference;
    return std::tuple{field("id", &P::id),
                      field("name", &P::name),
                      field("filePath", &P::filePath),
                      field("thumbnailPath", &P::thumbnailPath),
                      field("lastOpenedAt", &P::lastOpenedAt),
                      field("updatedAt", &P::updatedAt),
                      field("durationFrames", &P::durationFrames),
                      field("frameRate", &P::frameRate),
                      field("width", &P::width),
                      field("height", &P::height),
                      field("colorSpace", &P::colorSpace),
                      field("tags", &P::tags),
                      field("status", &P::status)};
}

Json toJson(const ProjectReference& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, ProjectReference& out)
{
    return RecordJson::read(j, out);
}

// Each entry of recentProjects is read as a ProjectReference, so one entry lacking, say, its
// "status" makes the whole library unreadable. Favourites and archived projects are held as ids,
// not as copies of the entries.
constexpr auto recordFields(std::type_identity<ProjectLibrary>)
{
    using P = ProjectLibrary;
    return std::tuple{field("recentProjects", &P::recentProjects), field("favoriteProjectIds", &P::favoriteProjectIds),
                      field("archivedProjectIds", &P::archivedProjectIds),
                      field("defaultProjectLocation", &P::defaultProjectLocation)};
}

Json toJson(const ProjectLibrary& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, ProjectLibrary& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
