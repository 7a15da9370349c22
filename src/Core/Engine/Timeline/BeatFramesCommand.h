#pragma once

#include "Core/Engine/Timeline/BeatFramesChange.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

namespace oryn {

/// A snapshot edit that also changes the store's beat frames (see BeatFramesChange);
/// undoing it puts the beat frames back with the timeline.
class BeatFramesCommand : public TimelineSnapshotCommand {
public:
    BeatFramesCommand(QString name, Timeline before, Timeline after, BeatFramesChange change,
                      bool isAIGenerated = false);

    std::optional<BeatFramesChange> beatFramesChange() const override { return m_change; }

private:
    BeatFramesChange m_change;
};

} // namespace oryn
