#pragma once

#include "App/HubFeatures/RecoveryAnswer.h"
#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oryn {

/// One crash-recovery copy of a timeline, as read back from its file, or the
/// result of replaying the steps the saved project lacks.
struct RecoverySnapshot {
    /// Absolute path of the snapshot file it was read from.
    QString url;
    /// The file's modification time (not the number in its name).
    QDateTime savedAt;
    Timeline timeline;
    /// How many newer snapshot files were passed over because they did not read.
    int damagedNewer = 0;
    /// Every timeline the crash-safe log's replay brings back, under the key the
    /// store keeps it by (a project timeline's id, or a compound clip's key);
    /// empty for a snapshot file, which holds `timeline` alone.
    QList<std::pair<QString, Timeline>> replayed;
    /// The timelines' mixers as they were when the session ended, when they differ
    /// from the saved ones (by timeline id; a timeline without an entry has the
    /// defaults).
    std::optional<QHash<QString, AudioPostModel>> mixers;
    /// The recovery copies an answer to this offer settles: those that were there
    /// when it was looked up.
    RecoveryAnswer answers;

    /// How many clips the timeline holds, on every lane (the storyline and the
    /// clips connected to it: titles, cutaways, sound).
    qsizetype clipCount() const { return timeline.primaryStoryline.size() + timeline.connectedClips.size(); }
    /// What the recovery banner says of the offer under its title.
    QString describe() const;
};

} // namespace oryn
