#pragma once

#include "Core/Models/Review/ReviewChangeKind.h"
#include "Core/Models/Review/ReviewComment.h"

#include <optional>

namespace oryn {

/// One local change to the shared comments, waiting to reach the review service.
/// Changes are sent in the order they were made; each carries the revision of
/// the comment it was made on (`baseRevision`) and its own id, which the service
/// uses to recognise a change it has already applied when it is sent again.
struct ReviewCommentChange {
    QString id;
    ReviewChangeKind kind = ReviewChangeKind::create;
    QString commentID;
    qint64 baseRevision = 0;
    /// The new comment (create).
    std::optional<ReviewComment> comment;
    /// The new reply (reply).
    std::optional<ReviewCommentReply> reply;
    /// The new text (edit).
    std::optional<QString> text;

    bool operator==(const ReviewCommentChange&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ReviewCommentChange::id),
                          field("kind", &ReviewCommentChange::kind),
                          field("commentID", &ReviewCommentChange::commentID),
                          field("baseRevision", &ReviewCommentChange::baseRevision),
                          field("comment", &ReviewCommentChange::comment),
                          field("reply", &ReviewCommentChange::reply),
                          field("text", &ReviewCommentChange::text)};
    }

    /// A short description for the conflict list ("Edit", "Reply", …).
    QString label() const;
};

Json toJson(const ReviewCommentChange& change);
JsonStatus fromJson(const Json& j, ReviewCommentChange& out);

} // namespace oryn
