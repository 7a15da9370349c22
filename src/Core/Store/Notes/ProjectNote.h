#pragma once

#include "Core/Store/Notes/NoteTag.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// One note an editor keeps beside the edit. JSON: "id", "title", "body", "tag"
/// (its raw value), "isPinned", "createdAt" (seconds since 2001-01-01 UTC) and
/// "timecode", all required; any missing or mistyped key rejects the note.
struct ProjectNote {
    QString id;
    QString title;
    QString body;
    NoteTag tag = NoteTag::idea;
    bool isPinned = false;
    QDateTime createdAt;
    /// The playhead's position when the note was made, as timecode; may be empty.
    QString timecode;

    bool operator==(const ProjectNote&) const = default;
};

Json toJson(const ProjectNote& note);
JsonStatus fromJson(const Json& j, ProjectNote& out);

} // namespace oryn
