/*
 * Hashes a project and converts it to and from JSON through a single table that pairs each key
 * with its member. Writing and reading both go through that table, so the two directions can't
 * drift apart.
 */
#include "Core/Models/Project/Project.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const Project& p, size_t seed)
{
    return hashFields(seed, p.id, p.name, p.frameRate, p.width, p.height, p.colorSpace, p.timelines, p.mediaAssets,
                      p.compoundTimelines, p.notes, p.tags);
}

// The tag argument carries no data; it only selects the table for this type. The key texts are the
// stored form: renaming a required one makes projects already saved fail to read.
constexpr auto recordFields(std::type_identity<Project>)
{
    return std::tuple{field("id", &Project::id),
                      field("name", &Project::name),
                      field("frameRate", &Project::frameRate),
                      field("width", &Project::width),
                      field("height", &Project::height),
                      field("colorSpace", &Project::colorSpace),
                      field("timelines", &Project::timelines),
                      field("mediaAssets", &Project::mediaAssets),
                      field("compoundTimelines", &Project::compoundTimelines),
                      field("notes", &Project::notes),
                      field("tags", &Project::tags)};
}

Json toJson(const Project& p)
{
    return RecordJson::write(p);
}

JsonStatus fromJson(const Json& j, Project& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
