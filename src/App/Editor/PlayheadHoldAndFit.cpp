#include "App/Editor/PlayheadInsertions.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/EditorStore.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

void sortByStart(QList<Clip>& clips)
{
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
}

QString newClipID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Whole seconds of `frames`, at least one, truncated through tenths as the status
// line counts them.
qint64 statusSeconds(qint64 frames, double rate)
{
    const double seconds = rate > 0 && std::isfinite(rate) ? double(frames) / rate : 1.0;
    const double clamped = std::isfinite(seconds) ? std::clamp(seconds, 1.0, 1e15) : 1.0;
    const auto tenths = static_cast<qint64>(std::trunc(clamped * 10.0));
    return tenths / 10;
}

} // namespace

void PlayheadInsertions::insertHoldFrameAtPlayhead()
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return;
    // Whole frames of one second; a rate below one frame per second holds nothing.
    const double rate = std::isfinite(before->frameRate) ? std::clamp(before->frameRate, 0.0, 1e6) : 0.0;
    const auto length = static_cast<qint64>(std::trunc(rate));
    const qint64 playhead = store.playheadFrame();
    QList<Clip> storyline = before->primaryStoryline.toList();
    for (Clip& clip : storyline) {
        if (clip.timelineStartFrame >= playhead)
            clip.timelineStartFrame += length;
    }
    Clip hold;
    hold.id = newClipID();
    hold.type = NLEClipType::gap;
    hold.name = QStringLiteral("Hold Frame");
    hold.timelineStartFrame = playhead;
    hold.durationFrames = length;
    hold.sourceOutFrame = length;
    hold.editDetails().speed = 0.0;
    storyline.append(hold);
    sortByStart(storyline);
    Timeline after = *before;
    after.primaryStoryline = storyline;
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Insert Hold Frame"), *before, after, false));
    m_session.showStatus(QStringLiteral("Hold frame inserted (1 second)."), WorkspaceActionTone::success);
}

void PlayheadInsertions::fitToFillIORange()
{
    const std::optional<qint64> in = m_session.store().inPoint();
    const std::optional<qint64> out = m_session.store().outPoint();
    if (!in || !out || *in >= *out) {
        m_session.showStatus(QStringLiteral("Set an In point (I) and Out point (O) before Fit to Fill."),
                             WorkspaceActionTone::blocked);
        return;
    }
    const std::optional<MediaAsset> asset = SessionReadouts::selectedBrowserAsset(m_session);
    if (!asset) {
        m_session.showStatus(QStringLiteral("Select a source clip in the browser to fit to fill."),
                             WorkspaceActionTone::blocked);
        return;
    }
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return;
    const qint64 length = *out - *in;
    const qint64 source = std::max<qint64>(1, asset->durationFrames);
    const double speed = double(source) / double(length);
    const bool audio = asset->type == NLEMediaAssetType::audio;

    Clip clip;
    clip.id = newClipID();
    clip.assetId = asset->id;
    clip.type = audio ? NLEClipType::audio : NLEClipType::video;
    clip.name = asset->name;
    clip.timelineStartFrame = *in;
    clip.durationFrames = length;
    clip.sourceOutFrame = source;
    clip.editDetails().speed = speed;
    clip.editDetails().semanticRole = audio ? QStringLiteral("music") : QStringLiteral("broll");

    // Clips touching the range go whole; a clip that only meets it at an edge stays.
    QList<Clip> storyline;
    for (const Clip& c : before->primaryStoryline) {
        if (c.timelineStartFrame >= *out || c.timelineStartFrame + c.durationFrames <= *in)
            storyline.append(c);
    }
    storyline.append(clip);
    sortByStart(storyline);
    Timeline after = *before;
    after.primaryStoryline = storyline;
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Fit to Fill: ") + asset->name, *before,
                                                            after, false));
    store.setSelectedClipIDs({clip.id});
    m_session.showStatus(QStringLiteral("Fit to Fill — \"%1\" inserted at %2% speed to fill %3s.")
                             .arg(asset->name)
                             .arg(std::llround(speed * 100.0))
                             .arg(statusSeconds(length, before->frameRate)),
                         WorkspaceActionTone::success);
}

} // namespace oryn
