/*
 * Measures a clip's camera motion and warps each decoded picture to steady it. The node's clipPass
 * turns the clip and its settings into a StabilizationPassSource and returns a StabilizationPlan
 * with the measured track or the progress of a pending pass. The kernel fetches that plan from the
 * context's analyses under the node's type name and applies the correction for the picture's
 * source time. Of the settings, only the mode changes how motion is measured; strength, smoothing,
 * crop and levelling enter later through pathOf(), on the same track.
 */
#include "Core/Engine/Picture/StabilizationNode.h"

#include "Core/Engine/Analysis/StabilizationPassSource.h"
#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/RenderClip.h"
#include "Core/Engine/Picture/StabilizationPlan.h"
#include "Platform/Vision/StabilizationWarp.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn::StabilizationNode {

namespace {

EffectParameterSchema parameter(const char* key, const char* label, EffectParameterSchema::Kind kind,
                                CodableValue fallback, double lower = 0, double upper = 1)
{
    EffectParameterSchema s;
    s.key = QString::fromLatin1(key);
    s.label = QString::fromLatin1(label);
    s.kind = kind;
    s.defaultValue = std::move(fallback);
    s.minimum = lower;
    s.maximum = upper;
    return s;
}

// The choices come from the enum's own table, and the default is stored as the same raw text that
// chosen() parses back.
template <StringEnum E>
EffectParameterSchema choiceOf(const char* key, const char* label, E fallback)
{
    EffectParameterSchema s = parameter(key, label, EffectParameterSchema::Kind::choice, rawValue(fallback));
    for (const auto& c : EnumTraits<E>::cases)
        s.choices.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    return s;
}

// A missing value, one that is not text and a text that names no case all give the fallback.
template <StringEnum E>
E chosen(const EffectValues& values, const char* key, E fallback)
{
    const CodableValue value = values.value(QString::fromLatin1(key));
    const QString* raw = value.asString();
    return raw ? enumFromRaw<E>(QStringView(*raw)).value_or(fallback) : fallback;
}

// Numbers are accepted too: any finite value other than 0 means on. NaN and infinity give the
// fallback.
bool flag(const EffectValues& values, const char* key, bool fallback)
{
    const CodableValue value = values.value(QString::fromLatin1(key));
    if (const bool* b = value.asBool())
        return *b;
    if (const double* n = value.asDouble(); n && std::isfinite(*n))
        return *n != 0;
    return fallback;
}

// Takes a finite double first, then an integer, then the fallback, so callers can clamp the result
// without meeting NaN.
double number(const EffectValues& values, const char* key, double fallback)
{
    const CodableValue value = values.value(QString::fromLatin1(key));
    if (const double* n = value.asDouble(); n && std::isfinite(*n))
        return *n;
    if (const qint64* i = value.asInt())
        return double(*i);
    return fallback;
}

// The badge the viewer shows on a clip whose pass has not finished: a dark box
// with three nested corner marks, and its words where fonts can be drawn (not in
// a process without a GUI).
QImage withBadge(const QImage& picture)
{
    // Drawing goes to a copy of its own, so the caller's picture stays as it was.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // The badge grows with the picture: the unit is 1 up to 360 rows and 3 at 1080.
    const double unit = std::max(1.0, out.height() / 360.0);
    // Fonts need a QGuiApplication. Without one the text width stays 0 and the box shrinks to fit
    // the mark alone.
    const bool words = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const QString text = QStringLiteral("Stabilizing…");
    QFont font;
    double textWidth = 0;
    if (words) {
        font.setPixelSize(int(std::lround(11 * unit)));
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        textWidth = p.fontMetrics().horizontalAdvance(text) + 6 * unit;
    }
    const QRectF box(8 * unit, 8 * unit, 28 * unit + textWidth, 20 * unit);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 170));
    p.drawRoundedRect(box, 4 * unit, 4 * unit);
    p.setPen(QPen(QColor(255, 255, 255), 1.2 * unit));
    p.setBrush(Qt::NoBrush);
    const QRectF mark(box.left() + 7 * unit, box.top() + 4 * unit, 12 * unit, 12 * unit);
    for (int ring = 0; ring < 3; ++ring) {
        // Each ring is inset by another 2.5 units, giving diameters of 12, 7 and 2 units.
        const QRectF r = mark.adjusted(ring * 2.5 * unit, ring * 2.5 * unit, -ring * 2.5 * unit, -ring * 2.5 * unit);
        // Qt counts arc angles in sixteenths of a degree. Each arc spans 240° and starts 120°
        // after the one before: at 45°, 165° and 285°.
        p.drawArc(r, (45 + ring * 120) * 16, 240 * 16);
    }
    if (words) {
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRectF(mark.right() + 6 * unit, box.top(), textWidth, box.height()), Qt::AlignVCenter, text);
    }
    return out;
}

} // namespace

// Missing or unreadable values keep the defaults of StabilizationSettings, and numbers are clamped
// to the ranges the panel offers.
StabilizationSettings settingsOf(const EffectValues& values)
{
    StabilizationSettings s;
    s.enabled = flag(values, "enabled", s.enabled);
    s.mode = chosen(values, "mode", s.mode);
    s.strength = std::clamp(number(values, "strength", s.strength), 0.0, 1.0);
    // Clamped before rounding, so a huge value cannot overflow the int.
    s.smoothingWindow = int(std::lround(std::clamp(number(values, "smoothingWindow", s.smoothingWindow), 4.0, 120.0)));
    s.cropMode = chosen(values, "cropMode", s.cropMode);
    s.rollingShutterCorrection = flag(values, "rollingShutterCorrection", s.rollingShutterCorrection);
    s.horizonLeveling = flag(values, "horizonLeveling", s.horizonLeveling);
    s.horizonAngle = std::clamp(number(values, "horizonAngle", s.horizonAngle), -15.0, 15.0);
    s.zoomToFillEnabled = flag(values, "zoomToFillEnabled", s.zoomToFillEnabled);
    return s;
}

// Only the locked mode changes the tuning; the other modes are measured alike, so switching among
// them gives an equal pass source.
CameraMotionTuning tuningOf(const StabilizationSettings& settings)
{
    CameraMotionTuning t;
    if (settings.mode == StabMode::locked) {
        // Every frame is measured against the first, so the search must reach as
        // far as the camera wanders, not only one frame's shake.
        t.tripod = true;
        t.shakiness = 10;
    }
    return t;
}

CameraPathOptions pathOf(const StabilizationSettings& s, QSize measured)
{
    CameraPathOptions o;
    // Limited again here, because settings can also be built without settingsOf().
    const int window = std::clamp(s.smoothingWindow, 4, 120);
    const double strength = std::isfinite(s.strength) ? std::clamp(s.strength, 0.0, 1.0) : 0.6;
    // The largest correction: the panel's crop estimate, 15 × strength percent of
    // the picture per edge; full strength sets no limit.
    const int side = std::max(1, std::min(measured.width(), measured.height()));
    // A strength of 0.6 on a track measured at 1920 × 1080 gives 0.15 · 0.6 · 1080 = 97 pixels.
    // The limit is in pixels of the measured size, not of the picture being drawn. −1 stands for
    // no limit.
    int shift = strength >= 1 ? -1 : std::max(1, int(std::lround(0.15 * strength * side)));
    double angle = strength >= 1 ? -1 : std::max(0.01, 0.15 * strength);
    switch (s.mode) {
    // With a window of 30, smooth gives 15, cinematic 30 and handheld 7.
    case StabMode::smooth: o.smoothing = window / 2; break;
    case StabMode::cinematic: o.smoothing = window; break;
    case StabMode::handheld:
        o.smoothing = std::max(1, window / 4);
        // The test keeps −1 as it is: halving it would give 0, and the maximum would turn that
        // into a limit of one pixel.
        shift = shift < 0 ? -1 : std::max(1, shift / 2);
        angle = angle < 0 ? -1 : angle / 2;
        break;
    case StabMode::locked:
        // Locked holds to the fixed reference that tuningOf() measures against, so there is no
        // path to smooth.
        o.smoothing = 0;
        o.relative = false;
        break;
    }
    o.maxShift = shift;
    o.maxAngle = angle;
    o.optimalZoom = s.cropMode == CropMode::stabilizeAndCrop ? (s.zoomToFillEnabled ? 1 : 2) : 0;
    const double level = std::isfinite(s.horizonAngle) ? std::clamp(s.horizonAngle, -15.0, 15.0) : 0.0;
    o.levelAngle = s.horizonLeveling ? level * std::numbers::pi / 180.0 : 0.0;
    return o;
}

StabilizationPassSource sourceOf(const RenderClip& clip, double timelineRate, const StabilizationSettings& settings)
{
    // The rate is a divisor below, so zero, negative and non-finite rates fall back to 30.
    const double rate = std::isfinite(timelineRate) && timelineRate > 0 ? timelineRate : 30.0;
    const double first = clip.time.sourceFrameAt(0);
    const double last = clip.time.sourceFrameAt(double(std::max<qint64>(clip.clip.durationFrames, 1)));
    // The ends are ordered first, so a clip played backwards gives the same range, then rounded
    // outward to whole frames and kept at least one frame long. Source frames 45.5 to 120.2 at
    // rate 30 become 45 to 121: a start of 1.5 s and a duration of 76 / 30 ≈ 2.53 s.
    const double from = std::max(0.0, std::floor(std::min(first, last)));
    const double to = std::max(from + 1, std::ceil(std::max(first, last)));
    StabilizationPassSource source;
    source.filePath = clip.filePath;
    source.startSeconds = std::isfinite(from) ? from / rate : 0.0;
    source.durationSeconds = std::isfinite(to) ? (to - from) / rate : 0.0;
    source.tuning = tuningOf(settings);
    return source;
}

StabilizationPlan planOf(const StabilizationPassSource& source, bool waits)
{
    StabilizationPasses& passes = StabilizationPasses::shared();
    StabilizationPlan plan;
    // A waiting caller gets the pass measured on the spot; if that yields nothing, the plan has no
    // track and the picture is drawn unsteadied. Otherwise nothing blocks: a finished track is
    // used, and a pass is requested only if it has neither failed nor been stopped, so a failed
    // one is not requested again with each call.
    if (waits) {
        if (auto measured = passes.measureHere(source))
            plan.track = *measured;
    } else if (!(plan.track = passes.find(source)) && !passes.failure(source) && !passes.isStopped(source)) {
        // A pass the user stopped leaves the clip drawn as it is, without the badge.
        passes.request(source);
        plan.pendingProgress = passes.progress(source).value_or(0.0);
    }
    return plan;
}

// The plain path without rolling shutter correction. The kernel uses it for pending plans as well,
// which get the badge here.
QImage steadied(const QImage& picture, const StabilizationPlan& plan, const StabilizationSettings& settings,
                double sourceSeconds)
{
    if (picture.isNull())
        return picture;
    // Tested before the track, since a pending plan has none and would otherwise be returned
    // without its badge.
    if (plan.isPending())
        return withBadge(picture);
    if (!plan.track || plan.track->motions.isEmpty())
        return picture;
    const CameraMotionTrack& track = *plan.track;
    const qsizetype i = track.indexAt(sourceSeconds);
    const auto corrections = StabilizationPasses::shared().corrections(plan.track, pathOf(settings, track.size));
    // No corrections, or an index past their end, leaves the picture as it is instead of reading
    // out of range.
    if (!corrections || i >= corrections->size())
        return picture;
    const auto edges =
        settings.cropMode == CropMode::edgePad ? StabilizationWarp::Edges::repeated : StabilizationWarp::Edges::black;
    return StabilizationWarp::apply(picture, corrections->at(i), track.size, edges);
}

EffectNode node()
{
    using K = EffectParameterSchema::Kind;
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    // The schema takes its defaults from the same struct that settingsOf() falls back to, so the
    // two cannot drift apart.
    const StabilizationSettings d;
    node.parameters = {
        parameter("enabled", "Enabled", K::flag, d.enabled),
        choiceOf("mode", "Mode", d.mode),
        parameter("strength", "Correction Strength", K::number, d.strength),
        parameter("smoothingWindow", "Smoothing", K::number, double(d.smoothingWindow), 4, 120),
        choiceOf("cropMode", "Crop", d.cropMode),
        parameter("rollingShutterCorrection", "Rolling Shutter Correction", K::flag, d.rollingShutterCorrection),
        parameter("horizonLeveling", "Horizon Leveling", K::flag, d.horizonLeveling),
        parameter("horizonAngle", "Angle", K::number, d.horizonAngle, -15, 15),
        parameter("zoomToFillEnabled", "Zoom to fill after stabilization", K::flag, d.zoomToFillEnabled)};
    // Captured by value, because the kernel outlives this function's local node.
    const QString type = node.type;
    node.clipPass = [](const RenderClip& clip, double timelineRate, bool waits) -> QVariant {
        // An empty QVariant reads back in the kernel as a default StabilizationPlan.
        if (clip.filePath.isEmpty() || clip.missing)
            return {};
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const Effect* effect = EffectNodeRegistry::firstEnabled(clip.clip.details().effects, kType);
        if (!effect)
            return {};
        // One pass serves the whole clip, so its settings are sampled once, at 0. The kernel
        // receives its own values for each picture.
        const StabilizationSettings s = settingsOf(registry.sample(*effect, 0));
        if (!s.enabled)
            return {};
        return QVariant::fromValue(planOf(sourceOf(clip, timelineRate, s), waits));
    };
    node.kernel = [type](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QImage picture = inputs.value(0);
        const StabilizationSettings s = settingsOf(values);
        if (picture.isNull() || !s.enabled)
            return picture;
        const auto plan = context.analyses.value(type).value<StabilizationPlan>();
        // These cases need no motion estimate and share the plain path; what follows repeats its
        // checks and adds the motion.
        if (!s.rollingShutterCorrection || s.mode == StabMode::locked || plan.isPending())
            return steadied(picture, plan, s, context.sourceSeconds);
        if (!plan.track || plan.track->motions.isEmpty())
            return picture;
        const CameraMotionTrack& track = *plan.track;
        const qsizetype i = track.indexAt(context.sourceSeconds);
        const auto corrections = StabilizationPasses::shared().corrections(plan.track, pathOf(s, track.size));
        if (!corrections || i >= corrections->size())
            return picture;
        const auto edges =
            s.cropMode == CropMode::edgePad ? StabilizationWarp::Edges::repeated : StabilizationWarp::Edges::black;
        // The picture's motion per frame: across its two neighbours where both are
        // measured. The pass counts the camera's step; the content moves the other way.
        const qsizetype last = track.motions.size() - 1;
        // With ten entries, frame 4 uses entries 4 and 5, the steps into and out of it. Frame 0
        // has no step into it and uses entry 1 twice; the last frame uses its own entry twice. A
        // track of one entry falls back to entry 0.
        const CameraTransform& in = track.motions[i > 0 ? i : std::min<qsizetype>(1, last)];
        const CameraTransform& out = track.motions[i > 0 && i < last ? i + 1
                                                       : i > 0       ? i
                                                                     : std::min<qsizetype>(1, last)];
        // Motion is measured at the track's size: a track 640 wide for a picture 1920 wide scales
        // by 3.
        const double scale = double(picture.width()) / std::max(track.size.width(), 1);
        // Steps of 4 and 2 at a scale of 3 average to 9 pixels, negated to −9.
        const QPointF motion(-(in.x + out.x) / 2 * scale, -(in.y + out.y) / 2 * scale);
        return StabilizationWarp::apply(picture, corrections->at(i), track.size, edges, motion, kRollingShutterReadout);
    };
    return node;
}

} // namespace oryn::StabilizationNode
