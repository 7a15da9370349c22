/*
 * Writes the results of audio analysis into the current timeline. Each edit works out a changed
 * copy and executes one snapshot command holding both states, so a whole batch is a single step.
 * The two gain edits compare the copies first, while the beat import needs only a list that is not
 * empty, since every frame adds a marker.
 */
#include "Core/Store/Audio/AudioAnalysisEdits.h"

#include "Core/Engine/Audio/GainStaging.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <memory>

namespace oryn {
namespace {

// Compares the timelines by value, so gains the clips already carry record no step.
bool executeIfChanged(EditorStore& store, const QString& name, const Timeline& before, const Timeline& after)
{
    if (after == before)
        return false;
    store.execute(std::make_shared<TimelineSnapshotCommand>(name, before, after, false));
    return true;
}

} // namespace

int executeNormalization(EditorStore& store, const QList<ClipLoudnessResult>& rows)
{
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return 0;
    int applied = 0;
    const Timeline after = applyNormalizationGains(*before, rows, &applied);
    // The outcome is not used: three rows whose gains are already in place still return 3, though
    // nothing is recorded.
    executeIfChanged(store, QString::fromLatin1(kNormalizeAudioCommandName), *before, after);
    return applied;
}

bool executeGainStaging(EditorStore& store, const QMap<QString, double>& gains)
{
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return false;
    return executeIfChanged(store, gainStagingCommandName(int(gains.size())), *before,
                            applyGainStaging(*before, gains));
}

int importBeatMarkers(EditorStore& store, const QList<qint64>& frames)
{
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before || frames.isEmpty())
        return 0;
    Timeline after = *before;
    // Repeated frames are not merged: 0, 12, 12 adds three markers, each with its own id, after
    // those already there.
    for (qint64 frame : frames) {
        Marker marker;
        marker.id = newUuidString();
        marker.frame = frame;
        marker.name = QStringLiteral("Beat");
        marker.color = QStringLiteral("#e2a96b"); // the theme's orange
        after.markers.push_back(std::move(marker));
    }
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QString::fromLatin1(kImportBeatGridStepName), *before, after, false));
    return int(frames.size());
}

QString beatImportStatus(int count)
{
    return CountText::of(count, u"beat marker") + QStringLiteral(" imported.");
}

} // namespace oryn
