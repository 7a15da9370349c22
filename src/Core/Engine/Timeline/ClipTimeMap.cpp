/*
 * Maps a clip's frames to positions in its source, whatever mix of speed, reversal, ramps,
 * keyframes, freezes or timelapse it carries. of() turns those settings into knots of speed over
 * clip time, sums them into source offsets and anchors the result at the clip's in-point.
 * velocityAt() and sourceFrameAt() read the knots back, and shownAt(), blurredAt() and
 * ratePieces() build on those two. Positions are counted in frames at the timeline's rate; the
 * source scale converts them to the media's own frames and back. heldPicture() uses no map and
 * only searches a storyline.
 */
#include "Core/Engine/Timeline/ClipTimeMap.h"

#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

Q_LOGGING_CATEGORY(lcTimeMap, "oryn.timemap")

namespace {

// Positions within this much of a frame boundary count as on it, as the
// compositor rounds them.
constexpr double kFrameSlack = 0.1;

bool hasMedia(const Clip& clip)
{
    return !ClipKind::isGap(clip.type) && clip.assetId.has_value() && !ClipTimeMap::isHoldFrameGap(clip);
}

// Limits the size of a speed and keeps its sign. NaN cannot be ordered and so has no place in a
// clamp; both callers drop non-finite values first.
double limitedSpeed(double v)
{
    return std::clamp(v, -ClipTimeMap::kMaxSpeed, ClipTimeMap::kMaxSpeed);
}

// The first enabled effect of the type wins and later ones are ignored. The pointer leads into the
// clip's own effect list, so it must not outlive the clip or a change to that list.
const Effect* enabledEffect(const Clip& clip, EffectType type)
{
    for (const Effect& e : clip.details().effects) {
        if (e.enabled && e.type == type)
            return &e;
    }
    return nullptr;
}

// A missing key and a value that is not text both come back as empty bytes, which leaves it to the
// decoder to tell readable settings from unreadable ones.
QByteArray textParameter(const Effect& effect, const QString& key)
{
    const auto it = effect.parameters.constFind(key);
    if (it == effect.parameters.constEnd())
        return {};
    const QString* text = it->asString();
    return text ? text->toUtf8() : QByteArray();
}

// No effect and unreadable settings both give none, but only the second is logged.
std::optional<ClipRetimingSettings> retimeSettings(const Clip& clip)
{
    const Effect* effect = enabledEffect(clip, EffectTypeName::videoRetime);
    if (!effect)
        return std::nullopt;
    auto settings = decodeValue<ClipRetimingSettings>(textParameter(*effect, QStringLiteral("settingsJSON")));
    if (!settings) {
        qCWarning(lcTimeMap) << "clip" << clip.id << "has unreadable retime settings; they are left out";
        return std::nullopt;
    }
    return *settings;
}

// The ramp's points, usable ones only, in time order (equal times keep their
// stored order). None when the clip has no readable ramp.
std::optional<QList<SpeedRampPoint>> rampPoints(const Clip& clip)
{
    const Effect* effect = enabledEffect(clip, EffectTypeName::speedRamp);
    if (!effect)
        return std::nullopt;
    auto points = decodeValue<QList<SpeedRampPoint>>(textParameter(*effect, QStringLiteral("pointsJSON")));
    if (!points) {
        qCWarning(lcTimeMap) << "clip" << clip.id << "has an unreadable speed ramp; it is left out";
        return std::nullopt;
    }
    QList<SpeedRampPoint> usable;
    usable.reserve(points->size());
    for (SpeedRampPoint p : *points) {
        // A NaN time would break the ordering the sort relies on, and a NaN speed would spread
        // into every later offset of the map.
        if (!std::isfinite(p.normalizedTime) || !std::isfinite(p.speedFactor))
            continue;
        p.normalizedTime = std::clamp(p.normalizedTime, 0.0, 1.0);
        p.speedFactor = limitedSpeed(p.speedFactor);
        usable.append(p);
    }
    if (usable.size() != points->size())
        qCWarning(lcTimeMap) << "clip" << clip.id << "has" << points->size() - usable.size()
                             << "speed ramp points that are not numbers; they are left out";
    // Points at one time describe a jump in speed, so their stored order carries meaning and the
    // sort has to be stable.
    std::stable_sort(usable.begin(), usable.end(), [](const SpeedRampPoint& a, const SpeedRampPoint& b) {
        return a.normalizedTime < b.normalizedTime;
    });
    // An empty list still counts as a ramp: of() then plays the clip at normal speed and does not
    // look at its plain speed.
    return usable;
}

// A knot before integration: a clip time in frames and the speed there, in source frames per clip
// frame, negative for backward. Speed runs in a straight line between knots, and two knots at one
// time make a jump.
struct Velocity {
    double at;
    double v;
};

// Outside its first and last points the ramp plays at normal speed. With 100 frames and points
// (0.25, 2) and (0.75, 0.5), the knots are 0:1, 25:1, 25:2, 75:0.5, 75:1, 100:1, so the speed
// jumps to 2 at 25, glides to 0.5 at 75 and jumps back to 1.
QList<Velocity> rampKnots(const QList<SpeedRampPoint>& points, double duration)
{
    QList<Velocity> knots{{0.0, 1.0}};
    for (const SpeedRampPoint& p : points) {
        const double at = p.normalizedTime * duration;
        if (&p == &points.front() && at > 0)
            knots.append({at, 1.0});
        knots.append({at, p.speedFactor});
    }
    if (!points.isEmpty())
        knots.append({points.back().normalizedTime * duration, 1.0});
    knots.append({duration, 1.0});
    return knots;
}

// Each key sets the speed that holds until the next one, and the clip starts at normal speed. The
// keys are taken by value so that they can be sorted here.
QList<Velocity> keyframeKnots(QList<SpeedKeyframe> keys, double duration, double frameRate)
{
    std::stable_sort(keys.begin(), keys.end(), [](const SpeedKeyframe& a, const SpeedKeyframe& b) {
        return a.timelineOffset < b.timelineOffset;
    });
    QList<Velocity> knots{{0.0, 1.0}};
    double previousAt = 0, previousV = 1.0;
    for (const SpeedKeyframe& k : keys) {
        if (!std::isfinite(k.velocity))
            continue;
        const double at = std::clamp(double(k.timelineOffset), 0.0, duration);
        const double v = limitedSpeed(k.velocity);
        // Easing lasts a quarter second but at most half the gap since the previous key, which
        // keeps the knots in time order. At 24 fps an eased key at 48 starts changing at 42; with
        // a next key at 52 the easing shrinks from 6 frames to 2.
        const double ease = k.ease ? std::min(0.25 * frameRate, (at - previousAt) / 2) : 0.0;
        knots.append({at - ease, previousV});
        knots.append({at, v});
        previousAt = at;
        previousV = v;
    }
    knots.append({duration, previousV});
    return knots;
}

// Shapes one signed speed with optional ramps at both ends and an optional freeze at the end. For
// 100 frames at speed 2, with a ramp-in of 30, a ramp-out of 60 and a freeze of 20, the ramp-out
// is cut to 50: the speed climbs from 1 to 2 by 30, falls to 1 by 80, then stays 0.
QList<Velocity> constantKnots(double w, double duration, const std::optional<ClipRetimingSettings>& settings,
                              bool holdRampIn)
{
    if (!settings)
        return {{0.0, w}, {duration, w}};
    // "Freeze + Speed" holds the first frame over the ramp-in instead of easing.
    const double one = holdRampIn ? 0.0 : w < 0 ? -1.0 : 1.0;
    const double freeze =
        settings->freezeAtEnd ? std::clamp(double(settings->freezeDurationFrames), 0.0, duration) : 0.0;
    const double moving = duration - freeze;
    // The freeze takes its share first, then the ramp-in, and the ramp-out gets what is left. Each
    // clamp depends on the one before it, and together they keep the knots in rising order.
    const double in = std::clamp(double(settings->rampInFrames), 0.0, moving);
    const double out = std::clamp(double(settings->rampOutFrames), 0.0, moving - in);
    QList<Velocity> knots;
    knots.append({0.0, in > 0 ? one : w});
    // Without this second zero knot the speed would climb gradually from 0; with it the picture
    // stands still and then jumps to full speed.
    if (holdRampIn && in > 0)
        knots.append({in, 0.0});
    knots.append({in, w});
    knots.append({moving - out, w});
    knots.append({moving, out > 0 ? one : w});
    if (freeze > 0) {
        knots.append({moving, 0.0});
        knots.append({duration, 0.0});
    }
    return knots;
}

// A timelapse's ramps (seconds at the timeline's rate) as retime settings, its
// mode and its motion blur.
struct Timelapse {
    ClipRetimingSettings ramps;
    bool freezeThenSpeed = false;
    bool reversed = false;
    double blur = 0; ///< share of each skipped interval averaged; 0 none
};

std::optional<Timelapse> timelapseOf(const Clip& clip, double fps)
{
    const Effect* effect = enabledEffect(clip, EffectTypeName::timelapse);
    if (!effect)
        return std::nullopt;
    const auto seconds = [&](const char* key) {
        const double v = CodableNumber::in(effect->parameters, QString::fromLatin1(key), 0);
        // Seconds are limited to the range from 0 to one hour, then rounded to whole frames: 2
        // seconds at 24 fps make 48. A value that is not finite means no ramp.
        return std::isfinite(v) ? qint64(std::llround(std::clamp(v, 0.0, 3600.0) * fps)) : qint64(0);
    };
    Timelapse t;
    t.ramps.rampInFrames = seconds("rampInSeconds");
    t.ramps.rampOutFrames = seconds("rampOutSeconds");
    t.ramps.freezeAtEnd = false;
    const auto mode = effect->parameters.constFind(QStringLiteral("mode"));
    const QString* text = mode == effect->parameters.constEnd() ? nullptr : mode->asString();
    t.freezeThenSpeed = text && *text == QLatin1String("Freeze + Speed");
    t.reversed = text && *text == QLatin1String("Reverse Timelapse");
    const auto blurOn = effect->parameters.constFind(QStringLiteral("motionBlurEnabled"));
    // Blur needs a switch that is present, is a boolean and is on; otherwise the amount is not
    // read and blur stays 0.
    if (blurOn != effect->parameters.constEnd() && blurOn->asBool() && *blurOn->asBool()) {
        const double amount = CodableNumber::in(effect->parameters, QStringLiteral("motionBlurAmount"), 0.3);
        t.blur = std::isfinite(amount) ? std::clamp(amount, 0.0, 1.0) : 0.0;
    }
    return t;
}

// The retime settings come first, then the clip's retimer quality, then its older text field or
// the default. `chosen` reports whether the clip asked for a quality at all: absent text gives
// blending with `chosen` false, while an unknown text gives sampling with `chosen` true.
ClipTimeMap::FramePick pickOf(const Clip& clip, const std::optional<ClipRetimingSettings>& settings, bool& chosen)
{
    using Pick = ClipTimeMap::FramePick;
    chosen = true;
    if (settings) {
        switch (settings->quality) {
        case RetimeQuality::frame: return Pick::sampling;
        case RetimeQuality::optical: return Pick::opticalFlow;
        case RetimeQuality::opticalBetter: return Pick::opticalFlowBetter;
        case RetimeQuality::nearestFrame: return Pick::nearest;
        }
    }
    if (const auto quality = clip.details().retimerQuality) {
        switch (*quality) {
        case RetimerQuality::none: return Pick::sampling;
        case RetimerQuality::frameBlend: return Pick::blending;
        case RetimerQuality::opticalFlow: return Pick::opticalFlow;
        }
    }
    const auto& text = clip.details().retimeQuality;
    chosen = text.has_value();
    if (!text || *text == QLatin1String("frame_blend"))
        return Pick::blending;
    if (*text == QLatin1String("optical_flow"))
        return Pick::opticalFlow;
    if (*text == QLatin1String("nearest_frame"))
        return Pick::nearest;
    return Pick::sampling;
}

} // namespace

// The order of sources matters: a speed ramp wins over keyframes, and keyframes win over the plain
// speed. The reversed flag, the timelapse and the ramps of the retime settings shape only the
// plain-speed case.
ClipTimeMap ClipTimeMap::of(const Clip& clip, double frameRate, qint64 mediaFrames, double sourceRate)
{
    ClipTimeMap map;
    const double fps = std::isfinite(frameRate) && frameRate > 0 ? frameRate : 30.0;
    map.m_duration = std::max<qint64>(0, clip.durationFrames);
    // Zero stands for media of unknown length, in which case the frame picks have practically no
    // upper end.
    map.m_mediaFrames = std::max<qint64>(0, mediaFrames);
    const std::optional<ClipRetimingSettings> settings = retimeSettings(clip);
    bool chosen = false;
    map.m_pick = pickOf(clip, settings, chosen);
    // Media at another rate than the timeline's picks its frames by the clip's
    // quality once the clip asks for one; else it shows the frame on screen.
    if (chosen && std::isfinite(sourceRate) && sourceRate > 0 && std::abs(sourceRate - fps) > 1e-3)
        map.m_sourceScale = sourceRate / fps;
    if (settings) {
        map.m_preservePitch = settings->preservePitch;
        map.m_pitchChosen = true;
    }
    // Read after the retime settings on purpose, so the ramp's own pitch choice replaces theirs.
    if (const Effect* ramp = enabledEffect(clip, EffectTypeName::speedRamp)) {
        const auto it = ramp->parameters.constFind(QStringLiteral("preservePitch"));
        if (it != ramp->parameters.constEnd() && it->asBool()) {
            map.m_preservePitch = *it->asBool();
            map.m_pitchChosen = true;
        }
    }

    const double duration = double(map.m_duration);
    QList<Velocity> knots;
    if (const auto points = rampPoints(clip)) {
        knots = rampKnots(*points, duration);
        map.m_constant = false;
    } else if (!clip.details().speedKeyframes.isEmpty()) {
        knots = keyframeKnots(clip.details().speedKeyframes, duration, fps);
        map.m_constant = false;
    } else {
        const std::optional<double> speed = clip.details().speed;
        const bool finite = speed && std::isfinite(*speed);
        if (speed && !finite)
            qCWarning(lcTimeMap) << "clip" << clip.id << "has a speed that is not a number; it plays at normal speed";
        // The rate holds only the size of the speed; the direction is kept apart in m_reversed. A
        // negative speed and the reversed flag do not cancel out: -2 with the flag set still plays
        // backward at 2.
        map.m_rate = finite ? std::min(std::abs(*speed), kMaxSpeed) : 1.0;
        map.m_reversed = clip.details().reversed.value_or(false) || (finite && *speed < 0);
        const std::optional<Timelapse> lapse = timelapseOf(clip, fps);
        // A timelapse brings its own ramps, and these replace the retime settings as a whole, end
        // freeze included.
        std::optional<ClipRetimingSettings> shape = lapse ? std::optional(lapse->ramps) : settings;
        if (lapse) {
            map.m_reversed = map.m_reversed || lapse->reversed;
            // The count is the share of skipped source frames: blur 0.5 at 8x averages 4 frames.
            // The lower limit of 1 means no blur.
            map.m_blurFrames = int(std::clamp<double>(std::round(lapse->blur * map.m_rate), 1, kMaxBlurFrames));
        }
        knots =
            constantKnots(map.m_reversed ? -map.m_rate : map.m_rate, duration, shape, lapse && lapse->freezeThenSpeed);
        map.m_constant = !shape
            || (!(shape->freezeAtEnd && shape->freezeDurationFrames > 0) && shape->rampInFrames <= 0
                && shape->rampOutFrames <= 0);
    }

    // Integrate, and find the furthest the map runs back before its start.
    double offset = 0, lowest = 0;
    map.m_knots.reserve(knots.size());
    for (qsizetype i = 0; i < knots.size(); ++i) {
        if (i > 0) {
            const Velocity a = knots[i - 1], b = knots[i];
            const double span = b.at - a.at;
            // Where the speed changes sign, the furthest point lies inside the span and neither
            // end shows it. From -2 to 2 over 10 frames the turn comes at 5 with an offset of -5,
            // although both ends have the same offset.
            if (a.v * b.v < 0 && span > 0) { // turns round inside the span
                const double turn = span * a.v / (a.v - b.v);
                lowest = std::min(lowest, offset + turn * a.v / 2);
            }
            // Speed is linear over the span, so its mean times the length is exact: 30 frames
            // going from 1 to 2 use 45 source frames.
            offset += span * (a.v + b.v) / 2;
        }
        lowest = std::min(lowest, offset);
        map.m_knots.append(Knot{knots[i].at, knots[i].v, offset});
    }
    // Shifts the map so that its lowest point falls on the in-point. A clip of 50 frames at -1
    // reaches -50, so it starts 50 frames after the in-point and runs back to it.
    map.m_anchor = double(clip.sourceInFrame) - lowest;
    return map;
}

// A gap whose speed is present and exactly 0 stands for a held picture; a gap without a speed is
// an ordinary one.
bool ClipTimeMap::isHoldFrameGap(const Clip& clip)
{
    return ClipKind::isGap(clip.type) && clip.details().speed && *clip.details().speed == 0.0;
}

double ClipTimeMap::velocityAt(double t) const
{
    if (m_knots.isEmpty())
        return m_reversed ? -m_rate : m_rate;
    // Finds the first knot strictly after t, so at a jump the later of the two knots counts: the
    // speed at the jump is already the new one.
    auto it = std::upper_bound(m_knots.begin(), m_knots.end(), t, [](double x, const Knot& k) { return x < k.at; });
    if (it == m_knots.begin())
        return it->velocity;
    const Knot& a = *(it - 1);
    // Past the last knot its speed carries on. The second test keeps the division below away from
    // a span of no length.
    if (it == m_knots.end() || it->at <= a.at)
        return a.velocity;
    return a.velocity + (it->velocity - a.velocity) * (t - a.at) / (it->at - a.at);
}

double ClipTimeMap::sourceFrameAt(double t) const
{
    if (!std::isfinite(t))
        t = 0;
    if (m_knots.isEmpty())
        return m_anchor + t * (m_reversed ? -m_rate : m_rate);
    auto it = std::upper_bound(m_knots.begin(), m_knots.end(), t, [](double x, const Knot& k) { return x < k.at; });
    // Times before the first knot extend its speed backward, so a negative t still gives a
    // position.
    if (it == m_knots.begin())
        return m_anchor + it->offset + (t - it->at) * it->velocity;
    const Knot& a = *(it - 1);
    const double dt = t - a.at;
    if (it == m_knots.end() || it->at <= a.at)
        return m_anchor + a.offset + dt * a.velocity;
    // Position is the integral of a linear speed. In a ramp from 1 to 2 over 30 frames, t = 15
    // gives 15 + 3.75 = 18.75, and t = 30 gives 45, the same as the next knot's offset, so spans
    // join without a step.
    const double slope = (it->velocity - a.velocity) / (it->at - a.at);
    return m_anchor + a.offset + dt * a.velocity + 0.5 * slope * dt * dt;
}

ShownSourceFrames ClipTimeMap::shownAt(qint64 clipFrame) const
{
    const double t = double(clipFrame);
    const double scale = m_sourceScale;
    // In the media's own frames from here on: at scale 2, position 10 is media frame 20.
    double q = sourceFrameAt(t) * scale;
    // Direction is judged by looking half a frame ahead, so a freeze counts as forward.
    const bool backward = sourceFrameAt(t + 0.5) * scale < q - 1e-9;
    // The last usable frame index: 100 timeline frames at scale 0.8 make 80 media frames, so 79.
    // The small subtraction stops rounding noise from adding a frame that does not exist.
    const double last = m_mediaFrames > 0 ? std::max(0.0, std::ceil(double(m_mediaFrames) * scale - 1e-6) - 1) : 1e15;
    // Returns the centre of a frame and not its edge, so that small rounding errors later cannot
    // tip the position into a neighbouring frame.
    const auto middle = [&](double index) { return (std::clamp(index, 0.0, last) + 0.5) / scale; };
    const double step = std::abs(velocityAt(t + 0.5)) * scale;
    // Two frames are mixed only in slow motion, where a step covers less than one source frame. A
    // standstill is excluded, so a freeze shows one clean frame.
    if (mixesFrames() && step < 1.0 - 1e-9 && step > 1e-9) {
        // Playing backward, the frame on screen is the one that ends at q and not the one that
        // starts there, hence one index less.
        if (backward)
            q -= 1;
        const double first = std::floor(q + 1e-6);
        const double weight = q - first;
        // At half speed, clip frame 3 lies at 1.5, so frames 1 and 2 are mixed evenly. A tiny
        // weight, or a neighbour outside the media, falls through to a single frame.
        if (weight > 1e-4 && first + 1 <= last && first >= 0)
            return {middle(first), middle(first + 1), float(weight)};
        return {middle(std::round(q))};
    }
    // The nearest frame; halfway between two, the earlier (the one on screen).
    if (m_pick == FramePick::nearest)
        return {middle(std::ceil(q - 0.5 - 1e-6) - (backward ? 1 : 0))};
    // Mirrors the forward case: position 100 played backward gives ceil(99.9) - 1 = 99.
    if (backward)
        return {middle(std::ceil(q - kFrameSlack) - 1)};
    // The slack lifts 4.95 to frame 5, while 4.85 stays on frame 4.
    return {middle(std::floor(q + kFrameSlack))};
}

// Lists the frames to average, the shown one first and then its neighbours in playing direction.
// From index 10 with 4 blur frames that is 10 to 13; near either end of the media the list is
// shorter.
QList<double> ClipTimeMap::blurredAt(qint64 clipFrame) const
{
    const double shown = shownAt(clipFrame).first;
    QList<double> frames{shown};
    if (m_blurFrames <= 1)
        return frames;
    const double scale = m_sourceScale;
    const double last = m_mediaFrames > 0 ? std::max(0.0, std::ceil(double(m_mediaFrames) * scale - 1e-6) - 1) : 1e15;
    // Undoes the half-frame centring and the scale of shownAt() to get the whole index back.
    const double index = std::round(shown * scale - 0.5);
    const double direction = sourceFrameAt(double(clipFrame) + 0.5) < sourceFrameAt(double(clipFrame)) ? -1.0 : 1.0;
    for (int k = 1; k < m_blurFrames; ++k) {
        const double next = index + direction * k;
        if (next < 0 || next > last)
            break;
        frames.append((next + 0.5) / scale);
    }
    return frames;
}

// Cuts the clip into consecutive pieces, each with its source position at both ends. A span of
// steady speed stays one piece, while a changing one is cut finely enough for each piece to pass
// as one rate.
QList<ClipTimeMap::RatePiece> ClipTimeMap::ratePieces(double longest) const
{
    QList<RatePiece> pieces;
    const double duration = double(m_duration);
    if (duration <= 0)
        return pieces;
    // Spans whose speed changes share the piece budget by their length.
    double changing = 0;
    for (qsizetype i = 1; i < m_knots.size(); ++i) {
        if (m_knots[i].velocity != m_knots[i - 1].velocity)
            changing += m_knots[i].at - m_knots[i - 1].at;
    }
    // Each span can round up by one piece, and taking off the knot count leaves room for that. If
    // 100 changing frames meet a budget of 50, the step becomes 2 even when `longest` asks for 1.
    const double budget = double(kMaxPieces - m_knots.size());
    const double step = std::max({longest, changing / std::max(budget, 1.0), 1e-3});
    const auto add = [&](double a, double b) {
        if (b > a)
            pieces.append({a, b, sourceFrameAt(a), sourceFrameAt(b)});
    };
    for (qsizetype i = 1; i < m_knots.size(); ++i) {
        const Knot& a = m_knots[i - 1];
        const Knot& b = m_knots[i];
        const double from = std::clamp(a.at, 0.0, duration), to = std::clamp(b.at, 0.0, duration);
        // Skips the spans of no length that jumps leave between two knots.
        if (to <= from)
            continue;
        const qint64 n = a.velocity == b.velocity ? 1 : std::max<qint64>(1, qint64(std::ceil((to - from) / step)));
        // The last piece ends at `to` itself and not at a computed value, so the next span starts
        // exactly where this one stops.
        for (qint64 k = 0; k < n; ++k)
            add(from + (to - from) * double(k) / double(n),
                k + 1 == n ? to : from + (to - from) * double(k + 1) / double(n));
    }
    return pieces;
}

// Finds the clip and the frame within it that a hold shows, trying three rules in order. For a
// hold from 100 to 125, a clip covering 100 that starts at 80 gives its frame 20; failing that, a
// clip starting at 125 gives its first frame; failing that, a 40-frame clip ending at 100 gives
// its frame 39.
std::optional<ClipTimeMap::HeldPicture> ClipTimeMap::heldPicture(const QList<Clip>& storyline, const Clip& hold)
{
    const qint64 p = hold.timelineStartFrame;
    const qint64 holdEnd = p + hold.durationFrames;
    for (const Clip& c : storyline) {
        if (hasMedia(c) && c.timelineStartFrame <= p && p < c.timelineStartFrame + c.durationFrames)
            return HeldPicture{c, p - c.timelineStartFrame};
    }
    // A separate walk for each rule, so a clip early in the list cannot win by a weaker rule over
    // a later clip that meets a stronger one.
    for (const Clip& c : storyline) {
        if (hasMedia(c) && c.durationFrames > 0 && c.timelineStartFrame == holdEnd)
            return HeldPicture{c, 0};
    }
    for (const Clip& c : storyline) {
        if (hasMedia(c) && c.durationFrames > 0 && c.timelineStartFrame + c.durationFrames == p)
            return HeldPicture{c, c.durationFrames - 1};
    }
    return std::nullopt;
}

} // namespace oryn
