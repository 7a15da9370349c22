/*
 * Builds a snapshot edit that carries a beat-frame change beside its two timelines, for
 * beatFramesChange() to hand out.
 */
#include "Core/Engine/Timeline/BeatFramesCommand.h"

namespace oryn {

BeatFramesCommand::BeatFramesCommand(QString name, Timeline before, Timeline after, BeatFramesChange change,
                                     bool isAIGenerated)
    : TimelineSnapshotCommand(std::move(name), std::move(before), std::move(after), isAIGenerated)
    , m_change(std::move(change))
{
}

} // namespace oryn
