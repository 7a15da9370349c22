#pragma once

#include "Core/Learning/LearningModule.h"

#include <QList>

namespace oryn {

/// The seven learning modules the editor ships with, one per creator genre, in
/// their fixed order: vlog, cinematic, documentary, music video, wedding, sports,
/// corporate. Each sets every threshold and carries 22 seed events.
struct LearningSeed {
    /// Built once on first use; safe to read from any thread.
    static const QList<LearningModule>& bundled();
};

} // namespace oryn
