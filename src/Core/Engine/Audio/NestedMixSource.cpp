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
    if (auto made = TimelineAudioMix::make(std::move(input)))
        m_mix = std::move(*made);
}

NestedMixSource::~NestedMixSource() = default;

void NestedMixSource::read(qint64 position, int count, float* out)
{
    if (m_mix)
        m_mix->render(position, count, out);
    else
        std::fill(out, out + qsizetype(count) * 2, 0.0f);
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
