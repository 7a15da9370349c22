#include "Core/Store/Captions/CaptionLaneEdits.h"

#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/InterchangeLimits.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace oryn::CaptionLaneEdits {

namespace {

double rateOf(const Timeline& timeline)
{
    return std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 30.0;
}

qint64 framesOf(const Timeline& timeline, double seconds)
{
    return std::max<qint64>(1, qint64(std::llround(seconds * rateOf(timeline))));
}

/// Whether [start, end) on the layer meets a clip other than `except`.
bool occupied(const Timeline& timeline, qint64 layer, qint64 start, qint64 end, const QString& except = {})
{
    for (const Clip& clip : timeline.connectedClips) {
        if (clip.layerIndex != layer || clip.id == except || clip.durationFrames <= 0)
            continue;
        if (clip.timelineStartFrame < end && start < clip.timelineStartFrame + clip.durationFrames)
            return true;
    }
    return false;
}

qsizetype indexOfEntry(const Timeline& timeline, const QString& id)
{
    for (qsizetype i = 0; i < timeline.connectedClips.size(); ++i) {
        const Clip& clip = timeline.connectedClips.at(i);
        if (clip.id == id)
            return isCaptionEntry(clip) ? i : -1;
    }
    return -1;
}

} // namespace

bool isCaptionEntry(const Clip& clip)
{
    return clip.layerIndex >= CaptionClipLayout::kCaptionLane && SubtitleClips::isSubtitle(clip);
}

QString defaultRole(qint64 layerIndex)
{
    const qint64 n = layerIndex - CaptionClipLayout::kCaptionLane + 1;
    return n <= 1 ? QStringLiteral("Captions") : QStringLiteral("Captions %1").arg(n);
}

QList<CaptionLane> lanes(const Timeline& timeline)
{
    std::map<qint64, CaptionLane> byLayer;
    for (const CaptionLane& stored : timeline.captionLanes.value_or(QList<CaptionLane>{})) {
        if (stored.layerIndex >= CaptionClipLayout::kCaptionLane)
            byLayer.try_emplace(stored.layerIndex, stored);
    }
    for (const Clip& clip : timeline.connectedClips) {
        if (!isCaptionEntry(clip) || byLayer.contains(clip.layerIndex))
            continue;
        CaptionLane fresh;
        fresh.layerIndex = clip.layerIndex;
        fresh.role = defaultRole(clip.layerIndex);
        byLayer.emplace(clip.layerIndex, fresh);
    }
    QList<CaptionLane> out;
    for (auto& [layer, settings] : byLayer)
        out.append(settings);
    return out;
}

std::optional<CaptionLane> lane(const Timeline& timeline, qint64 layerIndex)
{
    for (const CaptionLane& l : lanes(timeline))
        if (l.layerIndex == layerIndex)
            return l;
    return std::nullopt;
}

QList<CaptionEntry> entries(const Timeline& timeline, qint64 layerIndex)
{
    QList<CaptionEntry> out;
    for (const Clip& clip : timeline.connectedClips) {
        if (clip.layerIndex != layerIndex || !isCaptionEntry(clip))
            continue;
        out.append({clip.id, layerIndex, clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames,
                    clip.details().titleText.value_or(clip.name)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const CaptionEntry& a, const CaptionEntry& b) { return a.startFrame < b.startFrame; });
    return out;
}

qsizetype count(const Timeline& timeline, qint64 layerIndex)
{
    return std::count_if(timeline.connectedClips.begin(), timeline.connectedClips.end(),
                         [&](const Clip& c) { return c.layerIndex == layerIndex && isCaptionEntry(c); });
}

qint64 nextFreeLayer(const Timeline& timeline)
{
    qint64 layer = CaptionClipLayout::kCaptionLane;
    const auto used = [&](qint64 l) {
        for (const CaptionLane& s : timeline.captionLanes.value_or(QList<CaptionLane>{}))
            if (s.layerIndex == l)
                return true;
        return std::any_of(timeline.connectedClips.begin(), timeline.connectedClips.end(),
                           [&](const Clip& c) { return c.layerIndex == l; });
    };
    while (used(layer) && layer < CaptionClipLayout::kCaptionLane + CaptionClipLayout::kMaxCaptionLanes - 1)
        ++layer;
    return layer;
}

std::optional<Timeline> withLane(const Timeline& timeline, const CaptionLane& settings)
{
    if (settings.layerIndex < CaptionClipLayout::kCaptionLane)
        return std::nullopt;
    if (lane(timeline, settings.layerIndex) == settings)
        return std::nullopt;
    Timeline after = timeline;
    QList<CaptionLane> stored = after.captionLanes.value_or(QList<CaptionLane>{});
    stored.removeIf([&](const CaptionLane& s) { return s.layerIndex == settings.layerIndex; });
    stored.append(settings);
    std::stable_sort(stored.begin(), stored.end(),
                     [](const CaptionLane& a, const CaptionLane& b) { return a.layerIndex < b.layerIndex; });
    after.captionLanes = std::move(stored);
    return after;
}

std::optional<Timeline> addEntry(const Timeline& timeline, qint64 layerIndex, QString* addedID)
{
    if (layerIndex < CaptionClipLayout::kCaptionLane)
        return std::nullopt;
    qint64 last = 0;
    for (const Clip& clip : timeline.connectedClips)
        if (clip.layerIndex == layerIndex && clip.durationFrames > 0)
            last = std::max(last, clip.timelineStartFrame + clip.durationFrames);
    const qint64 start = last + framesOf(timeline, 0.5);
    const qint64 length = framesOf(timeline, 3.0);
    if (start + length > InterchangeLimits::kMaxFrames)
        return std::nullopt;
    const CaptionCue cue{QStringLiteral("New caption"), double(start) / rateOf(timeline),
                         double(start + length) / rateOf(timeline), 0};
    QList<Clip> made = CaptionClipLayout::clips({cue}, rateOf(timeline), {}, nullptr, layerIndex);
    if (made.isEmpty())
        return std::nullopt;
    Clip clip = made.first();
    // Exactly on the frames worked out above, whatever the seconds round to.
    clip.timelineStartFrame = start;
    clip.connectionFrame = start;
    clip.durationFrames = clip.sourceOutFrame = length;
    clip.layerIndex = layerIndex;
    if (addedID)
        *addedID = clip.id;
    Timeline after = timeline;
    after.connectedClips.append(std::move(clip));
    return after;
}

std::optional<Timeline> nudge(const Timeline& timeline, const QString& entryID, qint64 frames)
{
    const qsizetype i = indexOfEntry(timeline, entryID);
    if (i < 0 || frames == 0)
        return std::nullopt;
    const Clip& clip = timeline.connectedClips.at(i);
    const auto start = checkedAdd(clip.timelineStartFrame, frames);
    if (!start || *start < 0 || *start + clip.durationFrames > InterchangeLimits::kMaxFrames
        || occupied(timeline, clip.layerIndex, *start, *start + clip.durationFrames, clip.id))
        return std::nullopt;
    Timeline after = timeline;
    Clip& moved = after.connectedClips[i];
    moved.timelineStartFrame = *start;
    moved.connectionFrame = *start;
    return after;
}

std::optional<Timeline> deleteEntry(const Timeline& timeline, const QString& entryID)
{
    const qsizetype i = indexOfEntry(timeline, entryID);
    if (i < 0)
        return std::nullopt;
    Timeline after = timeline;
    after.connectedClips.removeAt(i);
    return after;
}

std::optional<Timeline> importCues(const Timeline& timeline, qint64 layerIndex, const QList<CaptionCue>& cues,
                                   qsizetype* added, QList<qsizetype>* refusedLines)
{
    const QList<Clip> clips =
        CaptionClipLayout::clips(cues, timeline.frameRate, timeline.connectedClips, refusedLines, layerIndex);
    if (added)
        *added = clips.size();
    if (clips.isEmpty())
        return std::nullopt;
    Timeline after = timeline;
    after.connectedClips.append(clips);
    return after;
}

QList<CaptionCue> cues(const Timeline& timeline, qint64 layerIndex)
{
    QList<CaptionCue> out;
    const double rate = rateOf(timeline);
    for (const CaptionEntry& e : entries(timeline, layerIndex))
        out.append({e.text, double(e.startFrame) / rate, double(e.endFrame) / rate, 0});
    return out;
}

} // namespace oryn::CaptionLaneEdits
