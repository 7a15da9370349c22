#include "Core/Store/StoryTools/StoryflowOrder.h"

#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"

#include <algorithm>
#include <cmath>

namespace oryn {

QString StoryflowSortModes::menuText(StoryflowSortMode mode)
{
    switch (mode) {
    case StoryflowSortMode::timelineOrder: return QStringLiteral("Sort by Timeline Order");
    case StoryflowSortMode::durationLong: return QStringLiteral("Sort by Duration (Long First)");
    case StoryflowSortMode::durationShort: return QStringLiteral("Sort by Duration (Short First)");
    case StoryflowSortMode::colorLabel: return QStringLiteral("Sort by Color Label");
    case StoryflowSortMode::rating: return QStringLiteral("Sort by Rating");
    }
    return {};
}

QList<Clip> StoryflowOrder::primaryClips(const Timeline* timeline, StoryflowSortMode mode)
{
    QList<Clip> clips;
    if (!timeline)
        return clips;
    for (const Clip& clip : std::as_const(timeline->primaryStoryline))
        if (!ClipKind::isGap(clip.type))
            clips.append(clip);
    const auto label = [](const Clip& c) { return c.details().colorLabel.value_or(QStringLiteral("zzz")); };
    switch (mode) {
    case StoryflowSortMode::timelineOrder: std::ranges::stable_sort(clips, {}, &Clip::timelineStartFrame); break;
    case StoryflowSortMode::durationLong: std::ranges::stable_sort(clips, std::greater{}, &Clip::durationFrames); break;
    case StoryflowSortMode::durationShort: std::ranges::stable_sort(clips, {}, &Clip::durationFrames); break;
    case StoryflowSortMode::colorLabel:
        std::ranges::stable_sort(clips, [&](const Clip& a, const Clip& b) { return label(a) < label(b); });
        break;
    case StoryflowSortMode::rating:
        std::ranges::stable_sort(clips, std::greater{}, [](const Clip& c) { return c.details().rating.value_or(0); });
        break;
    }
    return clips;
}

QList<Clip> StoryflowOrder::attachedBRoll(const Timeline* timeline, const QString& clipID)
{
    QList<Clip> attached;
    if (!timeline)
        return attached;
    for (const Clip& clip : std::as_const(timeline->connectedClips))
        if (clip.parentClipId == clipID && clip.details().semanticRole == QStringLiteral("broll"))
            attached.append(clip);
    return attached;
}

std::optional<QStringList> StoryflowOrder::dropOrder(const QStringList& ids, const QString& draggedID,
                                                     qsizetype targetIndex)
{
    const qsizetype from = ids.indexOf(draggedID);
    if (from < 0 || targetIndex < 0 || targetIndex >= ids.size() || from == targetIndex)
        return std::nullopt;
    QStringList order = ids;
    order.removeAt(from);
    order.insert(targetIndex > from ? targetIndex - 1 : targetIndex, draggedID);
    return order;
}

bool StoryflowOrder::canReorder(StoryflowSortMode mode)
{
    return mode == StoryflowSortMode::timelineOrder;
}

QString StoryflowOrder::durationText(qint64 frames, double frameRate)
{
    const double rate = std::isfinite(frameRate) && frameRate >= 1 ? frameRate : 1.0;
    return QString::asprintf("%.1fs", double(frames) / rate);
}

} // namespace oryn
