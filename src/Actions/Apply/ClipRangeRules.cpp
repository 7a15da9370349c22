#include "Actions/Apply/ClipRangeRules.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Checked.h"

namespace oryn {

QList<Marker> ClipRangeRules::selectedClipMarkers(const std::optional<Timeline>& timeline, const QString& clipID)
{
    QList<Marker> result;
    if (clipID.isEmpty() || !timeline)
        return result;
    for (const Marker& marker : timeline->markers) {
        if (marker.targetClipId && *marker.targetClipId == clipID)
            result.append(marker);
    }
    return result;
}

std::optional<std::pair<qint64, qint64>> ClipRangeRules::markedRange(std::optional<qint64> inPoint,
                                                                     std::optional<qint64> outPoint)
{
    if (!inPoint || !outPoint || *inPoint >= *outPoint)
        return std::nullopt;
    return std::pair{*inPoint, *outPoint};
}

bool ClipRangeRules::applyDuration(ClipList& clips, const QString& clipID, qint64 duration)
{
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (clips.at(i).id != clipID)
            continue;
        const qint64 sourceIn = clips.at(i).sourceInFrame;
        const std::optional<qint64> sourceOut = checkedAdd(sourceIn, duration);
        if (duration < 1 || !sourceOut)
            return false;
        Clip& clip = clips[i];
        clip.durationFrames = duration;
        clip.sourceOutFrame = *sourceOut;
        return true;
    }
    return false;
}

} // namespace oryn
