#pragma once

#include "Core/Models/Review/ReviewCommentPriority.h"
#include "Core/Models/Review/ReviewCommentReply.h"

#include <QList>

namespace oryn {

/// A review note pinned to a frame of one timeline of the project, with a
/// priority, a resolved flag and a thread of replies.
///
/// JSON keys are the field names; every key is required. `timelineID` names the
/// timeline the frame belongs to (empty when the project had none) and `revision`
/// is the review service's count of changes to this comment: 0 until the service
/// has acknowledged it, then whatever the service last said. Edits send it back
/// as "If-Match", so a change made on an old revision is refused, never applied
/// over someone else's.
struct ReviewComment {
    QString id;
    qint64 frame = 0;
    QString timecodeString;
    QString text;
    QString author;
    QDateTime createdAt;
    bool isResolved = false;
    ReviewCommentPriority priority = ReviewCommentPriority::normal;
    QList<ReviewCommentReply> replies;
    QString timelineID;
    qint64 revision = 0;

    bool operator==(const ReviewComment&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ReviewComment::id),
                          field("frame", &ReviewComment::frame),
                          field("timecodeString", &ReviewComment::timecodeString),
                          field("text", &ReviewComment::text),
                          field("author", &ReviewComment::author),
                          fieldAs<ReferenceDateSeconds>("createdAt", &ReviewComment::createdAt),
                          field("isResolved", &ReviewComment::isResolved),
                          field("priority", &ReviewComment::priority),
                          field("replies", &ReviewComment::replies),
                          field("timelineID", &ReviewComment::timelineID),
                          field("revision", &ReviewComment::revision)};
    }
};

Json toJson(const ReviewComment& comment);
JsonStatus fromJson(const Json& j, ReviewComment& out);

} // namespace oryn
