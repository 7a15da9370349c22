/*
 * Names a queued change for display and converts it to and from JSON through RecordJson, using the
 * keys listed in its fields().
 */
#include "Core/Models/Review/ReviewCommentChange.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

QString ReviewCommentChange::label() const
{
    switch (kind) {
    case ReviewChangeKind::create: return QStringLiteral("New comment");
    case ReviewChangeKind::reply: return QStringLiteral("Reply");
    case ReviewChangeKind::edit: return QStringLiteral("Edit");
    case ReviewChangeKind::resolve: return QStringLiteral("Mark Resolved");
    case ReviewChangeKind::reopen: return QStringLiteral("Reopen");
    case ReviewChangeKind::remove: return QStringLiteral("Delete");
    }
    // Reached only when kind holds a number outside the enum; the label is then a null string.
    return {};
}

Json toJson(const ReviewCommentChange& change)
{
    return RecordJson::write(change);
}

JsonStatus fromJson(const Json& j, ReviewCommentChange& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
