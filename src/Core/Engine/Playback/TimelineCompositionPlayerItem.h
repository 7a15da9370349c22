#pragma once

#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Playback/TimelinePlayerItem.h"
#include "Platform/Media/Composition.h"

#include <memory>

namespace oryn {

struct TimelineSoundSnapshot;

/// The viewer's item for one build of the timeline: its pictures (the render graph
/// the exporter draws too, so both show the same pictures) and its sound, the
/// timeline mix of `sound()` built by the player's audio thread. `composition()` is
/// the player's source handle: it carries no tracks, since neither the pictures
/// nor the sound come from one. Immutable once made; safe to read from the
/// player's threads.
class TimelineCompositionPlayerItem final : public TimelinePlayerItem {
public:
    TimelineCompositionPlayerItem(double frameRate, double durationSeconds, std::shared_ptr<const RenderGraph> pictures,
                                  std::shared_ptr<const TimelineSoundSnapshot> sound)
        : m_frameRate(frameRate)
        , m_durationSeconds(durationSeconds)
        , m_pictures(std::move(pictures))
        , m_sound(std::move(sound))
    {
    }

    const std::shared_ptr<const RenderGraph>& pictures() const { return m_pictures; }
    const std::shared_ptr<const TimelineSoundSnapshot>& sound() const { return m_sound; }

    const Composition& composition() const { return m_composition; }
    /// The timeline's rate, at least 1.
    double frameRate() const { return m_frameRate; }
    /// To the end of the last picture or sound.
    double durationSeconds() const { return m_durationSeconds; }

private:
    Composition m_composition;
    double m_frameRate = 1.0;
    double m_durationSeconds = 0.0;
    std::shared_ptr<const RenderGraph> m_pictures;
    std::shared_ptr<const TimelineSoundSnapshot> m_sound;
};

} // namespace oryn
