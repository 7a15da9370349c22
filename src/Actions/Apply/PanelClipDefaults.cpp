#include "Actions/Apply/PanelClipDefaults.h"

#include "Platform/Foundation/Uuid.h"

namespace oryn {

Clip PanelClipDefaults::make(NLEClipType type, const QString& name, qint64 start, qint64 durationFrames,
                             qint64 layerIndex)
{
    // A default clip already holds the identity transform, neutral sound and no
    // optional attribute; what is left is what places and names it.
    Clip clip;
    clip.id = newUuidString();
    clip.type = type;
    clip.name = name;
    clip.timelineStartFrame = start;
    clip.durationFrames = durationFrames;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = durationFrames;
    clip.layerIndex = layerIndex;
    return clip;
}

} // namespace oryn
