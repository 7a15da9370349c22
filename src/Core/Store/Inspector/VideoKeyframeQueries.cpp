#include "Core/Store/Inspector/VideoKeyframeQueries.h"
#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn::VideoKeyframeQueries {

namespace {

bool isMotion(const Effect& e)
{
    return e.type == EffectTypeName::transform || e.type == EffectTypeName::motion;
}

template <class Visit>
void eachKeyframe(const std::optional<Clip>& clip, const QString& parameter, Visit visit)
{
    if (!clip)
        return;
    for (const Effect& e : clip->details().effects)
        if (isMotion(e))
            for (const Keyframe& k : e.keyframes)
                if (k.parameter == parameter)
                    visit(k);
}

} // namespace

bool isKeyframeParameter(const QString& parameter)
{
    return parameter == u"opacity" || parameter == u"position" || parameter == u"scale" || parameter == u"rotation";
}

bool keyframeExists(const std::optional<Clip>& clip, const QString& parameter, qint64 playheadFrame)
{
    bool found = false;
    const qint64 at = clip ? playheadFrame - clip->timelineStartFrame : 0;
    eachKeyframe(clip, parameter, [&](const Keyframe& k) { found = found || k.frame == at; });
    return found;
}

int keyframeCount(const std::optional<Clip>& clip, const QString& parameter)
{
    int count = 0;
    eachKeyframe(clip, parameter, [&](const Keyframe&) { ++count; });
    return count;
}

bool playheadOnClip(const std::optional<Clip>& clip, qint64 playheadFrame)
{
    return clip && playheadFrame >= clip->timelineStartFrame
        && playheadFrame - clip->timelineStartFrame < clip->durationFrames;
}

} // namespace oryn::VideoKeyframeQueries
