#pragma once

#include "Core/Models/Review/ReviewComment.h"

#include <QList>
#include <QStringList>

namespace oryn {

/// The comments that changed on the review service since a version.
struct ReviewChangesPage {
    /// The service's version after these changes; ask from it next time.
    qint64 version = 0;
    /// Every comment changed or created since, whole.
    QList<ReviewComment> comments;
    /// Comments deleted since.
    QStringList deletedIDs;
};

} // namespace oryn
