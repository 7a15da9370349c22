#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Clip.h"

namespace oryn {

/// Appends a clip to the storyline (which is then packed) or to the connected clips.
class AddClipCommand final : public TimelineSnapshotCommand {
public:
    AddClipCommand(const Timeline& timeline, const Clip& clip, bool primaryStoryline);
};

} // namespace oryn
