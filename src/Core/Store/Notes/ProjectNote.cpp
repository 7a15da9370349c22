#include "Core/Store/Notes/ProjectNote.h"

#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/JsonCodec.h"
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
    return ZODColor::accent();
}

Json toJson(const ProjectNote& note)
{
    JsonObjectWriter writer;
    writer.put("id", note.id)
        .put("title", note.title)
        .put("body", note.body)
        .put("tag", note.tag)
        .put("isPinned", note.isPinned)
        .put("createdAt", ReferenceDateSeconds::write(note.createdAt))
        .put("timecode", note.timecode);
    return writer.take();
}

JsonStatus fromJson(const Json& j, ProjectNote& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    ProjectNote note;
    JsonObjectReader reader(j);
    reader.required("id", note.id)
        .required("title", note.title)
        .required("body", note.body)
        .required("tag", note.tag)
        .required("isPinned", note.isPinned);
    if (!reader.ok())
        return reader.status();
    const Json* created = reader.find("createdAt");
    if (!created)
        return std::unexpected(jsonError(QStringLiteral("missing key")).within(QStringLiteral("createdAt")));
    if (auto status = ReferenceDateSeconds::read(*created, note.createdAt); !status)
        return std::unexpected(status.error().within(QStringLiteral("createdAt")));
    reader.required("timecode", note.timecode);
    if (!reader.ok())
        return reader.status();
    out = std::move(note);
    return {};
}

} // namespace oryn
