#pragma once

#include <memory>

namespace oryn {

/// What the viewer plays for one timeline: the composition built from it, with
/// the grade pass when the timeline has one. Built away from the main thread and
/// never changed once published, so the player may read it from its own threads.
/// The composition layer derives the concrete item; the player cache only hands
/// it on, and the viewer tells one build from the next by object identity.
class TimelinePlayerItem {
public:
    virtual ~TimelinePlayerItem() = default;

protected:
    TimelinePlayerItem() = default;
    TimelinePlayerItem(const TimelinePlayerItem&) = default;
    TimelinePlayerItem& operator=(const TimelinePlayerItem&) = default;
};

using TimelinePlayerItemPtr = std::shared_ptr<const TimelinePlayerItem>;

} // namespace oryn
