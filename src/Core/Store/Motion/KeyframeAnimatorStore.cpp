#include "Core/Store/Motion/KeyframeAnimatorStore.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace oryn {

Q_LOGGING_CATEGORY(lcKeyframeAnimator, "oryn.motion.animator")

KeyframeAnimatorStore::KeyframeAnimatorStore(QObject* parent)
    : QObject(parent)
{
}

KeyframeAnimatorStore& KeyframeAnimatorStore::of(QObject& owner)
{
    if (auto* found = owner.findChild<KeyframeAnimatorStore*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new KeyframeAnimatorStore(&owner);
}

void KeyframeAnimatorStore::setSelectedParam(AnimatableParam param)
{
    if (param == m_selectedParam)
        return;
    m_selectedParam = param;
    Q_EMIT changed();
}

void KeyframeAnimatorStore::setCurrentTime(double t)
{
    if (!std::isfinite(t))
        return;
    t = std::clamp(t, 0.0, 1.0);
    if (t == m_currentTime)
        return;
    m_currentTime = t;
    Q_EMIT changed();
}

void KeyframeAnimatorStore::setSelectedKeyframeID(const std::optional<QString>& id)
{
    if (id == m_selectedKeyframeID)
        return;
    m_selectedKeyframeID = id;
    Q_EMIT changed();
}

void KeyframeAnimatorStore::setClipDurationSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds == m_clipDurationSeconds)
        return;
    m_clipDurationSeconds = seconds;
    Q_EMIT changed();
}

AnimCurve* KeyframeAnimatorStore::firstCurve(AnimatableParam param)
{
    const auto it =
        std::find_if(m_curves.begin(), m_curves.end(), [&](const AnimCurve& c) { return c.param == param; });
    return it == m_curves.end() ? nullptr : &*it;
}

void KeyframeAnimatorStore::ensureCurve(AnimatableParam param)
{
    if (firstCurve(param))
        return;
    AnimCurve curve;
    curve.param = param;
    for (const double t : {0.0, 1.0}) {
        AnimKeyframe k;
        k.normalizedTime = t;
        k.value = defaultValue(param);
        k.interpolation = InterpolationType::ease;
        curve.keyframes.append(k);
    }
    m_curves.append(curve);
    Q_EMIT changed();
}

std::optional<AnimCurve> KeyframeAnimatorStore::selectedCurve() const
{
    for (const AnimCurve& c : m_curves)
        if (c.param == m_selectedParam)
            return c;
    return std::nullopt;
}

double KeyframeAnimatorStore::activeParamValue() const
{
    const std::optional<AnimCurve> curve = selectedCurve();
    return curve ? curve->value(m_currentTime) : defaultValue(m_selectedParam);
}

void KeyframeAnimatorStore::addKeyframe()
{
    ensureCurve(m_selectedParam);
    AnimCurve* curve = firstCurve(m_selectedParam);
    AnimKeyframe k;
    k.normalizedTime = m_currentTime;
    k.value = curve->value(m_currentTime);
    k.interpolation = InterpolationType::ease;
    curve->keyframes.append(k);
    // The new keyframe is the one the editor rows then show and change.
    m_selectedKeyframeID = k.id;
    Q_EMIT changed();
}

void KeyframeAnimatorStore::deleteKeyframe(const QString& id)
{
    AnimCurve* curve = firstCurve(m_selectedParam);
    if (!curve || curve->keyframes.size() < 3)
        return;
    if (curve->keyframes.removeIf([&](const AnimKeyframe& k) { return k.id == id; }) > 0)
        Q_EMIT changed();
}

void KeyframeAnimatorStore::setKeyframeInterpolation(const QString& id, InterpolationType interpolation)
{
    AnimCurve* curve = firstCurve(m_selectedParam);
    if (!curve)
        return;
    for (AnimKeyframe& k : curve->keyframes) {
        if (k.id != id)
            continue;
        if (k.interpolation != interpolation) {
            k.interpolation = interpolation;
            Q_EMIT changed();
        }
        return;
    }
}

QList<AnimCurve> KeyframeAnimatorStore::enabledCurves() const
{
    QList<AnimCurve> enabled;
    for (const AnimCurve& c : m_curves)
        if (c.isEnabled)
            enabled.append(c);
    return enabled;
}

QList<AnimCurve> KeyframeAnimatorStore::storedCurves(const Clip& clip)
{
    QList<AnimCurve> curves;
    for (const Effect& effect : clip.details().effects) {
        if (effect.type != EffectTypeName::videoAnimation)
            continue;
        const auto it = effect.parameters.constFind(QStringLiteral("curves"));
        const CodableValue::Array* list = it == effect.parameters.constEnd() ? nullptr : it->asArray();
        if (!list)
            break;
        for (const CodableValue& value : *list) {
            if (std::optional<AnimCurve> curve = curveFromStoredForm(value))
                curves.append(std::move(*curve));
            else
                qCWarning(lcKeyframeAnimator)
                    << "clip" << clip.id << "has an unreadable animation curve; it is left out";
        }
        break;
    }
    return curves;
}

void KeyframeAnimatorStore::openOn(const EditorStore& store)
{
    const std::optional<Clip> clip = store.selectedClip();
    if (!clip)
        return;
    const std::optional<Timeline> timeline = store.currentTimeline();
    const double fps = timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
    setClipDurationSeconds(double(clip->durationFrames) / fps);
    if (clip->id != m_clipID) {
        m_clipID = clip->id;
        m_curves = storedCurves(*clip);
        // The animator starts where the editor's playhead stands in the clip, so a
        // keyframe added at once lands there rather than on the clip's first one.
        const qint64 into = store.playheadFrame() - clip->timelineStartFrame;
        m_currentTime = clip->durationFrames > 0 && into > 0 && into < clip->durationFrames
            ? double(into) / double(clip->durationFrames)
            : 0.0;
        m_selectedKeyframeID.reset();
        Q_EMIT changed();
    }
    ensureCurve(AnimatableParam::opacity);
}

} // namespace oryn
