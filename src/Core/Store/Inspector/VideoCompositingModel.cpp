/*
 * Holds the compositing controls' state for one clip and reports edits through callbacks, without
 * changing its own copy of the clip. seed() derives the duration, alignment and broadcast-safe
 * switches from that copy. A setter updates its control value, emits changed() and then calls the
 * handler; the edited clip comes back through clipChanged, which seeds again. Keyframe questions
 * are answered from the same copy and the playhead frame.
 */
#include "Core/Store/Inspector/VideoCompositingModel.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Inspector/VideoKeyframeQueries.h"

#include <algorithm>

namespace oryn {

namespace {

// The order here is the order of the list that transitionTypes returns, and each key is used
// unchanged as a transition's type.
constexpr const char* kTransitionKeys[] = {
    "crossfade",  "flow",       "fade_black",   "fade_white", "additive",    "dip_color",   "dip_black",  "dip_white",
    "cross_blur", "luminance",  "push_left",    "push_right", "push_up",     "push_down",   "slide_left", "slide_right",
    "slide_up",   "slide_down", "reveal",       "swap",       "wipe_left",   "wipe_right",  "wipe_up",    "wipe_down",
    "diagonal",   "band_wipe",  "checker_wipe", "clock_wipe", "center_wipe", "radial_wipe", "iris_in",    "iris_out",
    "star_iris",  "zoom_in",    "zoom_out",     "spin_zoom",  "zoom_blur",   "flash",       "blur",       "whip_pan",
    "spin_blur",  "glitch",     "film_burn",    "film_fade",  "light_leak",  "glow",        "prism",      "page_curl",
    "flip",       "cube",       "puzzle"};

// Reads a parameter that may be stored as a boolean or a number: 1 and 0.5 count as on, 0 as off.
// A value of another kind, such as text, counts as off.
bool truth(const CodableValue& v)
{
    if (const bool* b = v.asBool())
        return *b;
    if (const qint64* i = v.asInt())
        return *i != 0;
    if (const double* d = v.asDouble())
        return *d != 0;
    return false;
}

bool isAlignment(const QString& a)
{
    return a == u"start_on_cut" || a == u"centered" || a == u"end_on_cut";
}

} // namespace

VideoCompositingModel::VideoCompositingModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks,
                                             QObject* parent)
    : QObject(parent)
    , m_clip(std::move(clip))
    , m_callbacks(std::move(callbacks))
{
    seed();
}

const QList<std::pair<QString, QString>>& VideoCompositingModel::transitionTypes()
{
    static const QList<std::pair<QString, QString>> types = [] {
        QList<std::pair<QString, QString>> out;
        for (const char* key : kTransitionKeys) {
            // A temporary transition is made only to ask it for the label that belongs to the key.
            TransitionEffect t;
            t.type = QString::fromLatin1(key);
            out.append({t.type, t.displayName()});
        }
        return out;
    }();
    return types;
}

void VideoCompositingModel::seed()
{
    const auto transition = currentTransition();
    // Without a transition the controls show 30 frames, centered, and these values go into the
    // first transition created.
    m_duration = transition ? transition->durationFrames : 30;
    m_alignment = transition ? transition->alignment : QStringLiteral("centered");
    // Reduce White keeps its choice while the switch is off, as the check shows it again.
    m_broadcastSafe = false;
    if (!m_clip)
        return;
    const auto& effects = m_clip->details().effects;
    // The first enabled effect decides; a disabled one is passed over, so the switch then shows
    // off.
    const auto safe = std::find_if(effects.cbegin(), effects.cend(), [](const Effect& e) {
        return e.enabled && e.type == EffectTypeName::broadcastSafe;
    });
    if (safe != effects.cend()) {
        m_broadcastSafe = true;
        m_reduceWhite = truth(safe->parameters.value(QStringLiteral("reduceWhite")));
    }
}

std::optional<TransitionEffect> VideoCompositingModel::currentTransition() const
{
    return m_clip ? m_clip->details().transitionOut : std::nullopt;
}

void VideoCompositingModel::setBroadcastSafe(bool on)
{
    if (on == m_broadcastSafe)
        return;
    // The state is set before both the signal and the handler, so either may read the model and
    // see the new value.
    m_broadcastSafe = on;
    Q_EMIT changed();
    sendBroadcastSafe();
}

void VideoCompositingModel::setReduceWhite(bool on)
{
    if (on == m_reduceWhite)
        return;
    m_reduceWhite = on;
    Q_EMIT changed();
    // While Broadcast Safe is off the choice is only remembered; switching it on later sends both
    // flags together.
    if (m_broadcastSafe)
        sendBroadcastSafe();
}

void VideoCompositingModel::sendBroadcastSafe()
{
    if (m_callbacks.onBroadcastSafeChange)
        m_callbacks.onBroadcastSafeChange(m_broadcastSafe, m_reduceWhite);
}

void VideoCompositingModel::sendTransition(TransitionEffect transition, const QString& mergeKey)
{
    if (m_callbacks.onTransitionChange)
        m_callbacks.onTransitionChange(transition, mergeKey);
}

void VideoCompositingModel::chooseTransitionType(const QString& key)
{
    // An existing transition keeps its other fields and changes only its type; otherwise a new one
    // takes the duration and alignment the controls show.
    TransitionEffect t = currentTransition().value_or(TransitionEffect{{}, m_duration, {}, m_alignment});
    t.type = key;
    sendTransition(std::move(t), {});
}

void VideoCompositingModel::removeTransition()
{
    // Removal travels through the same callback as an edit, marked by a special type. Its duration
    // of 0 is sent directly, without the clamp in setTransitionDuration.
    sendTransition(
        TransitionEffect{QString::fromLatin1(TransitionEffect::kRemoveType), 0, {}, QStringLiteral("centered")}, {});
}

void VideoCompositingModel::setTransitionDuration(qint64 frames)
{
    // Clamping comes first, so the comparison, the stored value and the sent value agree.
    frames = std::clamp(frames, kMinimumDuration, kMaximumDuration);
    if (frames != m_duration) {
        m_duration = frames;
        Q_EMIT changed();
    }
    // With no transition on the clip, setting a duration creates a crossfade of that length.
    TransitionEffect t =
        currentTransition().value_or(TransitionEffect{QStringLiteral("crossfade"), m_duration, {}, m_alignment});
    t.durationFrames = m_duration;
    // Each duration edit carries the same merge key, by which the receiver can fold a drag into
    // one undo step; the type and alignment edits send an empty key.
    sendTransition(std::move(t), QStringLiteral("transition.duration"));
}

void VideoCompositingModel::setTransitionAlignment(const QString& alignment)
{
    // An unknown name is dropped before anything is stored, signalled or sent.
    if (!isAlignment(alignment))
        return;
    if (alignment != m_alignment) {
        m_alignment = alignment;
        Q_EMIT changed();
    }
    TransitionEffect t =
        currentTransition().value_or(TransitionEffect{QStringLiteral("crossfade"), m_duration, {}, m_alignment});
    t.alignment = m_alignment;
    sendTransition(std::move(t), {});
}

void VideoCompositingModel::setPlayheadFrame(qint64 frame)
{
    if (frame == m_playhead)
        return;
    // The answers of keyframeExists and canToggleKeyframe depend on this frame, so listeners are
    // told to ask again.
    m_playhead = frame;
    Q_EMIT changed();
}

bool VideoCompositingModel::keyframeExists(const QString& parameter) const
{
    return VideoKeyframeQueries::keyframeExists(m_clip, parameter, m_playhead);
}

int VideoCompositingModel::keyframeCount(const QString& parameter) const
{
    return VideoKeyframeQueries::keyframeCount(m_clip, parameter);
}

bool VideoCompositingModel::canToggleKeyframe() const
{
    // Also serves as the check that a handler is bound, which toggleKeyframe relies on before
    // calling it.
    return m_callbacks.onKeyframeToggle && VideoKeyframeQueries::playheadOnClip(m_clip, m_playhead);
}

void VideoCompositingModel::toggleKeyframe(const QString& parameter)
{
    if (canToggleKeyframe())
        m_callbacks.onKeyframeToggle(parameter, m_playhead);
}

void VideoCompositingModel::clipChanged(const std::optional<Clip>& clip)
{
    // The model stays with the clip it was built for: another id is ignored, and a model created
    // without a clip does not take one on. An equal clip is skipped too, so nothing is reseeded or
    // signalled needlessly.
    if (!clip || !m_clip || clip->id != m_clip->id || *clip == *m_clip)
        return;
    // The copy must be replaced before seeding, because seed() reads from it.
    m_clip = clip;
    seed();
    Q_EMIT changed();
}

} // namespace oryn
