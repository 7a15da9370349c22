#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;

/// What the agent's operations ask of a timeline and the store around it.
namespace AgentTimelineQuery {

/// The first clip with `id`: storyline first, then connected clips.
const Clip* findClip(const Timeline& timeline, const QString& id);
/// The storyline followed by the connected clips.
QList<Clip> allClips(const Timeline& timeline);
/// Constraints present with the protected-region mark set.
bool isProtected(const Clip& clip);
/// The timeline's rate, at least 1 (a rate that is not a number, or past any real
/// one, counts as 1 or as 1,000).
double fps(const Timeline& timeline);
/// fps() truncated.
qint64 wholeFps(const Timeline& timeline);
/// The open project's media asset the clip plays (the first with its id).
std::optional<MediaAsset> assetOf(const EditorStore& store, const Clip& clip);
/// The store's current timeline, or `fallback` when it has none.
Timeline editTarget(const EditorStore& store, const Timeline& fallback);

} // namespace AgentTimelineQuery

} // namespace oryn
