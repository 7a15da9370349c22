#pragma once

#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/TimelineCompositionBuilder.h"
#include "Core/Engine/TimelinePlayerItem.h"

#include <memory>

namespace oryn {

struct TimelineSoundSnapshot;

/// The viewer's item for one build of the timeline: its pictures (the render graph
/// the exporter draws too, so both show the same pictures) and its sound, the
/// timeline mix of `sound()` (when set) built by the player's audio thread.
/// Immutable once made; safe to read from the player's threads.
class TimelineCompositionPlayerItem final : public TimelinePlayerItem {
public:
    explicit TimelineCompositionPlayerItem(TimelineCompositionBuilder::Result result,
                                           std::shared_ptr<const RenderGraph> pictures = nullptr,
                                           std::shared_ptr<const TimelineSoundSnapshot> sound = {})
        : m_result(std::move(result))
        , m_pictures(std::move(pictures))
        , m_sound(std::move(sound))
    {
    }

    /// The timeline's pictures; null for an item made from a composition alone.
    const std::shared_ptr<const RenderGraph>& pictures() const { return m_pictures; }
    const std::shared_ptr<const TimelineSoundSnapshot>& sound() const { return m_sound; }

    const Composition& composition() const { return m_result.composition; }
    double frameRate() const { return m_result.frameRate; }
    double durationSeconds() const { return m_result.durationSeconds; }

private:
    TimelineCompositionBuilder::Result m_result;
    std::shared_ptr<const RenderGraph> m_pictures;
    std::shared_ptr<const TimelineSoundSnapshot> m_sound;
};

} // namespace oryn
