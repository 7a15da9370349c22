#pragma once

#include "Core/Engine/Collaboration/CollaborationModel.h"
#include "Core/Models/Review/ReviewCommentChange.h"

#include <optional>

namespace oryn {

/// A change of ours the review service refused because the comment had changed
/// (or gone) since we saw it. Nothing of theirs was overwritten; the user chooses
/// "Keep theirs" or "Apply mine again".
struct ReviewCommentConflict {
    /// `conflictType` is the change's kind, `localVersion` the revision it was
    /// made on, `remoteVersion` the service's revision ("deleted" when gone).
    ConflictEvent event;
    ReviewCommentChange mine;
    /// The comment as the service has it now; none when it was deleted.
    std::optional<ReviewComment> theirs;
    QString message;
};

} // namespace oryn
