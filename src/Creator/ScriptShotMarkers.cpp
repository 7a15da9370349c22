/*
 * Adds a timeline marker for each given shot and hands the edit to the store as a single command.
 * The markers go onto a copy of the current timeline, so the command receives the state before and
 * the state after.
 */
#include "Creator/ScriptShotMarkers.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QUuid>

#include <cmath>

namespace oryn::ScriptShotMarkers {

bool accept(EditorStore& store, const QList<ShotBreakdownItem>& shots)
{
    if (shots.isEmpty())
        return false;
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return false;
    Timeline after = *before;
    // An unusable frame rate falls back to 30, so the products below stay finite.
    const double rate = std::isfinite(before->frameRate) && before->frameRate > 0 ? before->frameRate : 30.0;
    const qint64 start = store.playheadFrame();
    // Offsets accumulate in seconds and are rounded once each, so frames do not drift.
    double offsetSeconds = 0;
    for (const ShotBreakdownItem& shot : shots) {
        Marker marker;
        marker.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // At 30 fps with the playhead at 100, shots of 3 s and 2.5 s put markers at 100 and 190,
        // and a third at 265.
        marker.frame = start + std::llround(offsetSeconds * rate);
        marker.name = QStringLiteral("Shot %1: %2").arg(shot.shotNumber).arg(rawValue(shot.shotType));
        marker.color = QString::fromLatin1(kColor);
        marker.note = shot.scriptLine;
        after.markers.append(std::move(marker));
        // A NaN added here would spoil all later offsets; a shot without a usable duration leaves
        // the next marker on its own frame.
        if (std::isfinite(shot.duration) && shot.duration > 0)
            offsetSeconds += shot.duration;
    }
    store.execute(
        std::make_shared<const TimelineSnapshotCommand>(QString::fromLatin1(kUndoName), *before, after, false));
    return true;
}

} // namespace oryn::ScriptShotMarkers
