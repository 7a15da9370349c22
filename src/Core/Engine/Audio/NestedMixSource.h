#pragma once

#include "Core/Engine/Audio/AudioClipSource.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"

#include <QString>

#include <memory>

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

    /// What planning the nested mix found (unreadable files, effects passed through);
    /// null when the nested mix could not be made (it then reads as silence).
    const TimelineAudioMix::Report* report() const;

private:
    std::unique_ptr<TimelineAudioMix> m_mix;
};

} // namespace oryn
