/*
 * Converts comments and their replies to and from JSON through RecordJson, so the keys are kept in
 * each struct's fields() list and not here.
 */
#include "Core/Models/Review/ReviewComment.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ReviewCommentReply& reply)
{
    return RecordJson::write(reply);
}

JsonStatus fromJson(const Json& j, ReviewCommentReply& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const ReviewComment& comment)
{
    return RecordJson::write(comment);
}

JsonStatus fromJson(const Json& j, ReviewComment& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
