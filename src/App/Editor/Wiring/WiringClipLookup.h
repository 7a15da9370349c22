#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QString>

namespace oryn::wiring {

/// The clip with `id`: the primary storyline first, then the connected clips; the
/// first match wins. Null when no clip has the id.
inline const Clip* findClip(const Timeline& timeline, const QString& id)
{
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (auto it = list->cbegin(); it != list->cend(); ++it)
            if (it->id == id)
                return &*it;
    return nullptr;
}

/// The same lookup for changing the clip in place (only that clip is copied).
inline Clip* findClip(Timeline& timeline, const QString& id)
{
    for (ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (qsizetype i = 0; i < list->size(); ++i)
            if (list->at(i).id == id)
                return &(*list)[i];
    return nullptr;
}

} // namespace oryn::wiring
