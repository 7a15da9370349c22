#pragma once

#include "Core/Engine/Audio/AudioClipSource.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"

#include <QString>

#include <memory>
#include <vector>

namespace oryn {

struct Timeline;

/// The sound of a nested timeline (a compound clip's, a synchronized clip's, a
/// multicam angle's) read as a source, by sample of that timeline: its clips of one
/// role mixed at unity, with no buses, no master gain and no limiter.
///
/// The clip that nests the timeline plays this source as an ordinary clip plays
/// its file, so the clip's own speed, reverse, fades, pan, channels and effects
/// treat the mix of its clips as a whole, and the result goes to the bus of that
/// role in the timeline the clip lies in (as each nested clip went before it was
/// nested). One source is made per role the nested clips sound on.
///
/// Threads: made where the mix is planned (it opens files); read on the mixing
/// thread, where it neither allocates nor locks once prepared.
class NestedMixSource final : public AudioClipSource {
public:
    /// The clips of `nested` whose role is `roleKey` (lower case), heard as `outer`
    /// hears its own: the same files, sources and monitoring, one level deeper.
    NestedMixSource(const TimelineAudioMix::Input& outer, const Timeline& nested, const QString& roleKey);
    ~NestedMixSource() override;

    void read(qint64 position, int count, float* out) override;
    void prepare(int maxFrames) override;

    /// Renders [from, to) once, ahead, and reads that stretch from memory: for a
    /// clip that reads its source backwards or in jumps (reversed, or on a speed
    /// ramp), whose nested effects would otherwise lose their state between reads.
    /// Up to kMaxBouncedFrames; a longer stretch is read as it plays.
    void bounce(qint64 from, qint64 to);
    static constexpr qint64 kMaxBouncedFrames = qint64(AudioClipSource::kSampleRate) * 600;

    /// What planning the nested mix found (unreadable files, effects passed through);
    /// null when the nested mix could not be made (it then reads as silence).
    const TimelineAudioMix::Report* report() const;
    /// Where the nested clips it hears stop sounding, in samples of the nested
    /// timeline; 0 when none sounds.
    qint64 soundingEnd() const;

private:
    void render(qint64 position, int count, float* out);

    std::unique_ptr<TimelineAudioMix> m_mix;
    std::vector<float> m_bounced; ///< interleaved stereo from m_bouncedFrom on
    qint64 m_bouncedFrom = 0;
};

} // namespace oryn
