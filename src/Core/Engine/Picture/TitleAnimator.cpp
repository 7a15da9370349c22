/*
 * Works out how each part of an animated title looks at a given time. The two of() factories turn
 * stored settings or a title configuration into a category, a kind of part and clamped numbers;
 * stateAt() then finds a part's progress from the trigger and its place in the queue, eases it,
 * and hands it to motion(), which turns it into opacity, offset, scale and the like. Nothing is
 * remembered between calls, so frames can be asked for in any order.
 */
#include "Core/Engine/Picture/TitleAnimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

using C = TitleAnimationPreset::AnimCategory;

// Runs before the clamps, since std::clamp lets a NaN through.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

double bounceOut(double t)
{
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Scrambles a number so that neighbouring inputs give unrelated results. The same input always
// gives the same output, which keeps glitch frames repeatable.
quint32 mixBits(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

} // namespace

double TitleAnimator::ease(const QString& name, double t)
{
    t = std::clamp(finiteOr(t, 0), 0.0, 1.0);
    const QString n = name.toLower();
    if (n == u"linear")
        return t;
    if (n == u"ease in")
        return t * t;
    if (n == u"ease out")
        return 1 - (1 - t) * (1 - t);
    if (n == u"spring") {
        // The formula itself ends near 1.0025, so the end is set to exactly 1.
        if (t >= 1)
            return 1;
        return 1 - std::exp(-6 * t) * std::cos(3 * std::numbers::pi * t);
    }
    if (n == u"bounce")
        return bounceOut(t);
    return t * t * (3 - 2 * t); // "ease", "ease in out"
}

TitleAnimator TitleAnimator::of(const TitleAnimationSettings& settings)
{
    TitleAnimator a;
    a.m_settings = settings;
    // The duration is a divisor in stateAt(), hence a lower bound above zero.
    a.m_settings.duration = std::clamp(finiteOr(settings.duration, 0.4), 0.01, 3600.0);
    a.m_settings.stagger = std::clamp(finiteOr(settings.stagger, 0), 0.0, 60.0);
    a.m_settings.strength = std::clamp(finiteOr(settings.strength, 1), 0.0, 10.0);
    const std::optional<TitleAnimationPreset> preset = TitleAnimationPreset::withID(settings.presetID);
    const QString& d = settings.direction;
    if (preset)
        a.m_category = preset->category;
    else
        a.m_category = d == u"up" || d == u"down" || d == u"left" || d == u"right" ? C::slide : C::fade;
    // A stagger needs parts to apply to: words when the preset's name contains "Word", characters
    // otherwise.
    if (a.m_settings.stagger > 0) {
        const bool words = preset && preset->name.contains(QLatin1String("Word"));
        a.m_units = words ? TitleUnitKind::word : TitleUnitKind::character;
    } else if (a.m_category == C::typewriter) {
        a.m_units = TitleUnitKind::character;
    }
    return a;
}

TitleAnimator TitleAnimator::of(const TitleAnimationConfig& config, bool entrance)
{
    using T = TitleAnimationType;
    const T type = entrance ? config.inType : config.outType;
    TitleAnimationSettings s;
    s.duration = entrance ? config.inDuration : config.outDuration;
    s.easing = config.ease;
    s.trigger = entrance ? AnimPresetTrigger::entry : AnimPresetTrigger::exit;
    const QString d = (entrance ? config.inDirection : config.outDirection).toLower();
    // Corner directions keep only their vertical half, so "top-left" becomes "up".
    s.direction = d.startsWith(u"top") ? QStringLiteral("up") : d.startsWith(u"bottom") ? QStringLiteral("down") : d;
    // Seconds between parts. If several splits are set, characters win over words and words over
    // lines, in the same order as the choice of units below.
    s.stagger = config.charByChar ? 0.03 : config.wordByWord ? 0.08 : config.lineByLine ? 0.15 : 0.0;
    // Supplies the clamped numbers. The category is then replaced by the one for the configured
    // type, and an explicit split replaces the units.
    TitleAnimator a = of(s);
    switch (type) {
    case T::fade: a.m_category = C::fade; break;
    case T::slide: a.m_category = C::slide; break;
    case T::scale: a.m_category = C::scale; break;
    case T::bounce: a.m_category = C::bounce; break;
    case T::typewriter: a.m_category = C::typewriter; break;
    case T::kinetic: a.m_category = C::bounce; break;
    case T::glitch: a.m_category = C::glitch; break;
    case T::reveal: a.m_category = C::typewriter; break;
    case T::roll: a.m_category = C::rotate; break;
    case T::fly:
        a.m_category = C::slide;
        // Three times the usual travel: 0.3 of the frame's height instead of 0.1.
        a.m_settings.strength = 3;
        break;
    }
    // These types move in turn even when no split is configured. It stands before the explicit
    // splits so that they can override the words: a kinetic title split by lines keeps lines and
    // their 0.15 seconds.
    if (type == T::kinetic || type == T::reveal) {
        a.m_settings.stagger = std::max(a.m_settings.stagger, 0.08);
        a.m_units = TitleUnitKind::word;
    }
    if (config.charByChar || type == T::typewriter)
        a.m_units = TitleUnitKind::character;
    else if (config.wordByWord)
        a.m_units = TitleUnitKind::word;
    else if (config.lineByLine)
        a.m_units = TitleUnitKind::line;
    // Without a delay all characters would appear at the same moment.
    if (type == T::typewriter)
        a.m_settings.stagger = std::max(a.m_settings.stagger, 0.05);
    return a;
}

TitleUnitState TitleAnimator::stateAt(qsizetype index, qsizetype count, double seconds, double clipSeconds) const
{
    const double duration = m_settings.duration;
    const double stagger = m_units ? m_settings.stagger : 0.0;
    seconds = finiteOr(seconds, 0);
    clipSeconds = std::max(0.0, finiteOr(clipSeconds, 0));
    index = std::clamp<qsizetype>(index, 0, std::max<qsizetype>(0, count - 1));
    // A typewriter's part appears at the end of its turn: k parts after k turns.
    const double lead = m_category == C::typewriter ? stagger : 0.0;
    // Progress of the k-th part in the queue, 0 before its turn and 1 after it. With duration 0.4
    // and stagger 0.1, part 2 at 0.4 seconds is at (0.4 − 0.2) / 0.4 = 0.5.
    const auto local = [&](double t, qsizetype k) {
        return std::clamp((t - lead - stagger * double(k)) / duration, 0.0, 1.0);
    };
    switch (m_settings.trigger) {
    case AnimPresetTrigger::entry: {
        const double t = local(seconds, index);
        return motion(ease(m_settings.easing, t), t, index, false);
    }
    case AnimPresetTrigger::exit: {
        // Played backwards from the clip's end: the last part leaves last.
        const double t = local(clipSeconds - seconds, count - 1 - index);
        return motion(ease(m_settings.easing, t), t, index, true);
    }
    case AnimPresetTrigger::both: {
        const double in = local(seconds, index);
        const double out = local(clipSeconds - seconds, count - 1 - index);
        // The motion further from rest wins, so in a clip too short for both the parts turn back
        // partway. On a tie the entrance is used.
        return out < in ? motion(ease(m_settings.easing, out), out, index, true)
                        : motion(ease(m_settings.easing, in), in, index, false);
    }
    case AnimPresetTrigger::loop: {
        const double start = seconds - lead - stagger * double(index);
        // A part waits at the start of the motion until its turn, then repeats it: 1.0 second into
        // a loop of 0.4 is 0.2 into the third pass, progress 0.5.
        const double t = start < 0 ? 0.0 : std::fmod(start, duration) / duration;
        return motion(ease(m_settings.easing, t), t, index, false);
    }
    }
    return {};
}

// Takes progress twice: e is eased and drives the movement, linear is the plain share of time for
// steps that must not follow the curve.
TitleUnitState TitleAnimator::motion(double e, double linear, qsizetype index, bool leaving) const
{
    TitleUnitState s;
    const double k = m_settings.strength;
    const double away = 1 - e; // 1 where the motion starts (or a leaving part ends), 0 at rest
    double ux = 0, uy = 0;
    const QString& d = m_settings.direction;
    if (d == u"up")
        uy = -1;
    else if (d == u"down")
        uy = 1;
    else if (d == u"left")
        ux = -1;
    else if (d == u"right")
        ux = 1;
    // Entering moves toward the direction into place; leaving moves on toward it.
    const double sign = leaving ? 1.0 : -1.0;
    constexpr double kTravel = 0.1; // of the frame's height
    switch (m_category) {
    case C::fade: s.opacity = e; break;
    // Entering "up" at e = 0.25 gives dy = 0.075, below the resting place and rising; leaving
    // gives −0.075, above it. Full opacity is reached halfway.
    case C::slide:
        s.dx = sign * ux * away * kTravel * k;
        s.dy = sign * uy * away * kTravel * k;
        s.opacity = std::min(1.0, 2 * e);
        break;
    case C::scale:
        // Strength above 1 counts as 1, as the scale already starts from nothing there.
        s.scale = std::max(0.0, 1 - away * std::min(1.0, k));
        s.opacity = std::min(1.0, 3 * e);
        break;
    case C::rotate:
        // A loop makes a full turn in each pass and stays opaque; an entrance or exit swings
        // through 90 degrees times the strength while fading. "left" reverses either.
        if (m_settings.trigger == AnimPresetTrigger::loop) {
            s.rotation = 360 * e * (ux < 0 ? -1 : 1);
        } else {
            s.rotation = sign * (ux < 0 ? -1 : 1) * away * 90 * k;
            s.opacity = e;
        }
        break;
    case C::typewriter:
        // Each part appears whole once its turn has come; a staggered ease lifts it in.
        s.opacity = linear > 0 ? 1 : 0;
        if (m_settings.easing != u"linear") {
            s.opacity = std::min(1.0, 2 * linear);
            s.dy = sign * uy * away * 0.03 * k;
        }
        break;
    case C::glitch: {
        // The pattern changes 24 times over the motion and differs from part to part.
        const quint32 h = mixBits(quint32(index) * 2654435761U + quint32(std::floor(linear * 24)));
        // The remainder maps to −1…1, so the shift is at most 0.03 of the height at strength 1 and
        // shrinks as the part settles.
        s.jitter = away * k * 0.03 * (double(h % 2001) / 1000.0 - 1.0);
        s.opacity = linear <= 0 ? 0 : (away > 0 && h % 3 == 0 ? 0.4 : 1.0);
        break;
    }
    case C::blur:
        s.blur = away * 0.02 * k;
        s.opacity = e;
        break;
    case C::bounce:
        // Without a vertical direction the part moves as for "up".
        s.dy = sign * (uy == 0 ? -1 : uy) * away * kTravel * k;
        s.opacity = linear > 0 ? std::min(1.0, 4 * linear) : 0;
        break;
    }
    for (double* v : {&s.opacity, &s.dx, &s.dy, &s.scale, &s.rotation, &s.blur, &s.jitter})
        *v = finiteOr(*v, 0);
    s.opacity = std::clamp(s.opacity, 0.0, 1.0);
    // Resets every field, because atRest() compares exactly and draw() returns the plain still
    // only if all parts pass.
    if (e >= 1 && m_category != C::rotate)
        s = {}; // exactly at rest
    // A looping rotation is left out of the reset and keeps its computed angle.
    if (e >= 1 && m_category == C::rotate && m_settings.trigger != AnimPresetTrigger::loop)
        s = {};
    return s;
}

} // namespace oryn
