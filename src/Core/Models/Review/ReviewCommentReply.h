#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// One reply in a review comment's thread. JSON: "id", "text", "author" and
/// "createdAt" (seconds since 2001-01-01 UTC), all required.
struct ReviewCommentReply {
    QString id;
    QString text;
    QString author;
    QDateTime createdAt;

    bool operator==(const ReviewCommentReply&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ReviewCommentReply::id), field("text", &ReviewCommentReply::text),
                          field("author", &ReviewCommentReply::author),
                          fieldAs<ReferenceDateSeconds>("createdAt", &ReviewCommentReply::createdAt)};
    }
};

Json toJson(const ReviewCommentReply& reply);
JsonStatus fromJson(const Json& j, ReviewCommentReply& out);

} // namespace oryn
