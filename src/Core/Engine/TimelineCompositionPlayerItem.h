#pragma once

#include "Core/Engine/TimelineCompositionBuilder.h"
#include "Core/Engine/TimelinePlayerItem.h"

namespace oryn {

/// The viewer's item for one build of the timeline: the composition the builder
/// made (with its grade pass when the timeline has one). The player renders from it
/// with the same compositor the exporter uses, so both show the same pictures.
/// Immutable once made; safe to read from the player's threads.
class TimelineCompositionPlayerItem final : public TimelinePlayerItem {
public:
    explicit TimelineCompositionPlayerItem(TimelineCompositionBuilder::Result result)
        : m_result(std::move(result))
    {
    }

    const Composition& composition() const { return m_result.composition; }
    bool isGraded() const { return m_result.graded; }
    double frameRate() const { return m_result.frameRate; }
    double durationSeconds() const { return m_result.durationSeconds; }

private:
    TimelineCompositionBuilder::Result m_result;
};

} // namespace oryn
