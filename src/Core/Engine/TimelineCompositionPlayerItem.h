#pragma once

#include "Core/Engine/TimelineCompositionBuilder.h"
#include "Core/Engine/TimelinePlayerItem.h"

#include <memory>

namespace oryn {

struct TimelineSoundSnapshot;

/// The viewer's item for one build of the timeline: the composition the builder
/// made (with its grade pass when the timeline has one). The player renders from it
/// with the same compositor the exporter uses, so both show the same pictures.
/// Its sound is the timeline mix of `sound()` (when set), built by the player's
/// audio thread. Immutable once made; safe to read from the player's threads.
class TimelineCompositionPlayerItem final : public TimelinePlayerItem {
public:
    explicit TimelineCompositionPlayerItem(TimelineCompositionBuilder::Result result,
                                           std::shared_ptr<const TimelineSoundSnapshot> sound = {})
        : m_result(std::move(result))
        , m_sound(std::move(sound))
    {
    }

    const std::shared_ptr<const TimelineSoundSnapshot>& sound() const { return m_sound; }

    const Composition& composition() const { return m_result.composition; }
    bool isGraded() const { return m_result.graded; }
    double frameRate() const { return m_result.frameRate; }
    double durationSeconds() const { return m_result.durationSeconds; }

private:
    TimelineCompositionBuilder::Result m_result;
    std::shared_ptr<const TimelineSoundSnapshot> m_sound;
};

} // namespace oryn
