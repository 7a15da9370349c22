/*
 * Gives each note tag its display colour and maps a note to and from JSON through one list of keys
 * that reading and writing share.
 */
#include "Core/Store/Notes/ProjectNote.h"

#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

namespace oryn {

QColor noteTagColor(NoteTag tag)
{
    switch (tag) {
    case NoteTag::todo: return ZODColor::orange();
    case NoteTag::idea: return ZODColor::accent();
    case NoteTag::feedback: return ZODColor::aiPurple();
    case NoteTag::bug: return ZODColor::red();
    case NoteTag::approved: return ZODColor::green();
    }
    // Reached only by a value outside the listed tags; with no default label, the compiler can
    // warn when a new tag is not handled.
    return ZODColor::accent();
}

// These names are the stored keys: renaming one makes notes already saved fail to read.
constexpr auto recordFields(std::type_identity<ProjectNote>)
{
    using P = ProjectNote;
    return std::tuple{field("id", &P::id),
                      field("title", &P::title),
                      field("body", &P::body),
                      field("tag", &P::tag),
                      field("isPinned", &P::isPinned),
                      fieldAs<ReferenceDateSeconds>("createdAt", &P::createdAt),
                      field("timecode", &P::timecode)};
}

Json toJson(const ProjectNote& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, ProjectNote& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
