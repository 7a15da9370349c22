#include "Core/Engine/Audio/NestedMixSource.h"

#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QSet>

#include <algorithm>

namespace oryn {

NestedMixSource::NestedMixSource(const TimelineAudioMix::Input& outer, const Timeline& nested, const QString& roleKey)
{
    TimelineAudioMix::Input input;
    input.timeline = &nested;
    input.assetPaths = outer.assetPaths;
    input.assetFrames = outer.assetFrames;
    input.sources = outer.sources;
    input.nested = outer.nested;
    input.nestingDepth = outer.nestingDepth + 1;
    // No buses and no master of its own: the nesting clip's voice reaches the
    // buses and the master of the timeline it lies in. A nested clip's own
    // automation is kept.
    AudioPostModel post;
    post.masterBus.limiterEnabled = false;
    if (outer.post) {
        post.automationLanes = outer.post->automationLanes;
        post.automationLanes.remove(QStringLiteral("master"));
    }
    input.post = &post;
    // Monitoring is heard as the outer mix hears it; role trims apply once, to the
    // nesting clip's voice.
    input.settings.purpose = outer.settings.purpose;
    input.settings.mutedRoles = outer.settings.mutedRoles;
    input.settings.soloedRoles = outer.settings.soloedRoles;
    input.settings.onlyRoles = QSet<QString>{roleKey};
    // A stem by clip hears the nested clips it names, the others shaping them as
    // in the full mix.
    input.settings.onlyClips = outer.settings.onlyClips;
    if (auto made = TimelineAudioMix::make(std::move(input)))
        m_mix = std::move(*made);
}

NestedMixSource::~NestedMixSource() = default;

qint64 NestedMixSource::soundingEnd() const
{
    return m_mix ? m_mix->frameCount() : 0;
}

void NestedMixSource::read(qint64 position, int count, float* out)
{
    const qint64 bouncedTo = m_bouncedFrom + qint64(m_bounced.size() / 2);
    for (int done = 0; done < count;) {
        const qint64 at = position + done;
        float* into = out + qsizetype(done) * 2;
        if (at >= m_bouncedFrom && at < bouncedTo) {
            const int n = int(std::min<qint64>(count - done, bouncedTo - at));
            std::copy_n(m_bounced.data() + (at - m_bouncedFrom) * 2, size_t(n) * 2, into);
            done += n;
        } else {
            const int n = at < m_bouncedFrom ? int(std::min<qint64>(count - done, m_bouncedFrom - at)) : count - done;
            render(at, n, into);
            done += n;
        }
    }
}

void NestedMixSource::render(qint64 position, int count, float* out)
{
    if (m_mix)
        m_mix->render(position, count, out);
    else
        std::fill(out, out + qsizetype(count) * 2, 0.0f);
}

void NestedMixSource::bounce(qint64 from, qint64 to)
{
    if (!m_mix || to <= from || to - from > kMaxBouncedFrames)
        return;
    std::vector<float> bounced(size_t(to - from) * 2, 0.0f);
    constexpr int kChunk = TimelineAudioMix::kDefaultBlockFrames;
    for (qint64 at = from; at < to; at += kChunk)
        m_mix->render(at, int(std::min<qint64>(kChunk, to - at)), bounced.data() + (at - from) * 2);
    m_mix->reset();
    m_bounced = std::move(bounced);
    m_bouncedFrom = from;
}

void NestedMixSource::prepare(int maxFrames)
{
    if (m_mix)
        m_mix->prepare(maxFrames);
}

const TimelineAudioMix::Report* NestedMixSource::report() const
{
    return m_mix ? &m_mix->report() : nullptr;
}

} // namespace oryn
