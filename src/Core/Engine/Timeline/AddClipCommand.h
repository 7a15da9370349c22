#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Clip.h"

namespace oryn {

struct NotedTimelineEdit;

/// Appends a clip to the storyline (which is then packed) or to the connected clips.
class AddClipCommand final : public TimelineSnapshotCommand {
public:
    AddClipCommand(const Timeline& timeline, const Clip& clip, bool primaryStoryline);

private:
    AddClipCommand(const Timeline& timeline, NotedTimelineEdit edit);
};

} // namespace oryn
