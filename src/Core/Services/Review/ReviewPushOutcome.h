#pragma once

#include "Core/Models/Review/ReviewComment.h"

#include <QString>

#include <optional>

namespace oryn {

/// What the review service made of one pushed change.
struct ReviewPushOutcome {
    enum class Status {
        applied, ///< done; `comment` is the service's comment after it (none for a delete)
        conflict, ///< refused (412): the comment changed since `baseRevision`; `comment` is the current one
        gone, ///< the comment no longer exists on the service
        failed, ///< no usable answer: `message` says why; the change may be sent again
    };
    Status status = Status::failed;
    std::optional<ReviewComment> comment;
    QString message;
};

} // namespace oryn
