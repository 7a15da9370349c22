#pragma once

#include "Core/Engine/Timeline/BeatFramesChange.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace oryn {

struct Timeline;
struct TimelineDerivation;

/// An undoable change to a timeline. A command is computed completely when it is
/// made; executing and undoing only put a stored timeline in place, so a command
/// replays exactly the edit it computed whatever happens in between. Commands
/// have identity: they are held by pointer (std::unique_ptr in a history) and
/// never copied.
class TimelineCommand {
public:
    virtual ~TimelineCommand() = default;

    TimelineCommand(const TimelineCommand&) = delete;
    TimelineCommand& operator=(const TimelineCommand&) = delete;

    virtual QUuid id() const = 0;
    /// Display name for the undo history.
    virtual QString name() const = 0;
    virtual bool isAIGenerated() const = 0;

    /// Why the command refused its input and changes nothing (for example a
    /// value that is not a finite number); none for an ordinary edit. The store
    /// records no step for a refused command and tells the reason instead.
    virtual std::optional<QString> refusal() const { return std::nullopt; }

    /// How the edit changes the store's beat frames, which live outside the
    /// timeline; none for an edit that leaves them alone.
    virtual std::optional<BeatFramesChange> beatFramesChange() const { return std::nullopt; }

    /// True when executing on `current` gives a timeline whose connected clips
    /// already follow every storyline clip the edit moved (as
    /// TimelineEngine::followParents(current, result) would leave them), so the
    /// store's resolve can skip that pass. False unless a command knows.
    virtual bool childrenFollowFrom(const Timeline& /*current*/) const { return false; }

    /// How the edit built the clip lists of its result out of those of `current`
    /// (see ClipListDerivation), for the journal's change line; none unless a
    /// command noted it. A note tells only of the very lists it holds.
    virtual std::shared_ptr<const TimelineDerivation> derivation() const { return nullptr; }

    virtual void execute(Timeline& timeline) const = 0;
    virtual void undo(Timeline& timeline) const = 0;

protected:
    TimelineCommand() = default;
};

} // namespace oryn
