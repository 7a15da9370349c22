#pragma once

#include "App/HubFeatures/RecoverySnapshot.h"
#include "Core/Models/Project/Project.h"

#include <QString>

#include <optional>

namespace oryn {

/// What the recovery banner's Restore gives, worked out before it is pressed: the
/// offer describes the very timeline Restore will show, and Restore applies this.
///
/// A snapshot file's timeline goes in place of the project's timeline with its id
/// (else of the first timeline, else it is added) and is shown. A replay of the
/// journal puts every replayed timeline back where the store keeps it (one the
/// project lacks is added); the project timeline replayed last is shown, or, when
/// only timelines inside compound clips were replayed, the one shown before. An
/// offer of the mixers alone leaves the timelines and the shown one as they are.
struct RecoveryRestore {
    Project project;
    /// The timeline shown after Restore (the store's selected key).
    std::optional<QString> shownTimelineID;
    /// That timeline as Restore leaves it; none when the project has no timeline.
    std::optional<Timeline> shown;

    static RecoveryRestore of(const Project& project, const std::optional<QString>& selectedTimelineID,
                              const RecoverySnapshot& snapshot);
};

} // namespace oryn
