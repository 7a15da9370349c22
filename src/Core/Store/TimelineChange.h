#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QSet>
#include <QString>

#include <memory>

namespace oryn {

/// What one change of a timeline did to its clips, as the store's timeline
/// notice hands it to listeners.
///
/// The ids of the changed clips are worked out on the first call of clipIDs()
/// and kept: a ripple on a long storyline changes tens of thousands of clips,
/// and most listeners only need to know that the timeline changed. Copies share
/// the two states and the ids.
class TimelineChange {
public:
    /// No clip changed (only timeline-level fields such as markers).
    TimelineChange() = default;
    TimelineChange(Timeline before, Timeline after);

    /// The clips added, removed or changed; empty when only timeline-level
    /// fields changed.
    const QSet<QString>& clipIDs() const;
    /// How many clips, counted in both states, lie between the clips the two states
    /// share at the front and at the back of each list: found without comparing
    /// clips. Every changed clip lies there, except when the same clips only
    /// changed places (then clipIDs() holds every clip). A listener that acts
    /// differently past some number of changed clips asks this first, so a
    /// ripple's ids are not worked out for it.
    qsizetype unsharedClipCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace oryn
