#include "Core/Engine/Picture/ClipMotion.h"

#include "Core/Engine/Picture/ClipPlacement.h"
#include "Core/Engine/Timeline/KeyframeSampling.h"
#include "Core/Models/Animation/AnimCurve.h"
#include "Core/Models/Animation/MotionPathNode.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

Q_LOGGING_CATEGORY(lcClipMotion, "oryn.motion")

namespace {

// The value under `key`, or null: a reference into the map, never a copy.
const CodableValue& member(const QMap<QString, CodableValue>& map, const QString& key)
{
    static const CodableValue none;
    const auto it = map.constFind(key);
    return it == map.constEnd() ? none : *it;
}

// The transform fields a motion effect may set, by the name its keyframes use.
double* field(Transform& t, QStringView name)
{
    const std::pair<const char*, double Transform::*> fields[] = {
        {"positionX", &Transform::positionX},   {"positionY", &Transform::positionY},
        {"scale", &Transform::scale},           {"rotation", &Transform::rotation},
        {"opacity", &Transform::opacity},       {"cropLeft", &Transform::cropLeft},
        {"cropRight", &Transform::cropRight},   {"cropTop", &Transform::cropTop},
        {"cropBottom", &Transform::cropBottom}, {"anchorX", &Transform::anchorX},
        {"anchorY", &Transform::anchorY},
    };
    for (const auto& [key, member] : fields) {
        if (name == QLatin1StringView(key))
            return &(t.*member);
    }
    return nullptr;
}

void setFinite(double& target, std::optional<double> value)
{
    if (value && std::isfinite(*value))
        target = *value;
}

void applyTransformKeyframes(const Effect& effect, qint64 frame, Transform& t)
{
    QSet<QString> keyed;
    for (const Keyframe& k : effect.keyframes)
        keyed.insert(k.parameter);
    for (const QString& name : keyed) {
        if (name == u"position") {
            setFinite(t.positionX, KeyframeSampling::valueAt(effect.keyframes, name, frame, QStringLiteral("x")));
            setFinite(t.positionY, KeyframeSampling::valueAt(effect.keyframes, name, frame, QStringLiteral("y")));
        } else if (double* target = field(t, name)) {
            setFinite(*target, KeyframeSampling::valueAt(effect.keyframes, name, frame));
        }
    }
}

void applyCurves(const Effect& effect, double progress, const Clip& clip, Transform& t)
{
    const CodableValue::Array* curves = member(effect.parameters, QStringLiteral("curves")).asArray();
    if (!curves)
        return;
    for (const CodableValue& value : *curves) {
        const std::optional<AnimCurve> curve = curveFromStoredForm(value);
        if (!curve) {
            qCWarning(lcClipMotion) << "clip" << clip.id << "has an unreadable animation curve; it is left out";
            continue;
        }
        if (!curve->isEnabled)
            continue;
        const double v = curve->value(progress);
        if (!std::isfinite(v))
            continue;
        switch (curve->param) {
        case AnimatableParam::positionX: t.positionX = v; break;
        case AnimatableParam::positionY: t.positionY = v; break;
        case AnimatableParam::scale: t.scale = v / 100; break;
        case AnimatableParam::rotation: t.rotation = v; break;
        case AnimatableParam::opacity: t.opacity = v / 100; break;
        case AnimatableParam::cropLeft: t.cropLeft = v / 100; break;
        case AnimatableParam::cropRight: t.cropRight = v / 100; break;
        case AnimatableParam::cropTop: t.cropTop = v / 100; break;
        case AnimatableParam::cropBottom: t.cropBottom = v / 100; break;
        }
    }
}

bool flagIn(const Effect& effect, const QString& key, bool fallback)
{
    const bool* flag = member(effect.parameters, key).asBool();
    return flag ? *flag : fallback;
}

QPointF catmullRom(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double s)
{
    const double s2 = s * s, s3 = s2 * s;
    return 0.5 * ((2 * p1) + (-p0 + p2) * s + (2 * p0 - 5 * p1 + 4 * p2 - p3) * s2 + (-p0 + 3 * p1 - 3 * p2 + p3) * s3);
}

QPointF catmullRomSlope(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double s)
{
    return 0.5 * ((-p0 + p2) + 2 * (2 * p0 - 5 * p1 + 4 * p2 - p3) * s + 3 * (-p0 + 3 * p1 - 3 * p2 + p3) * s * s);
}

void applyCustomMotion(const Effect& effect, double progress, QSizeF project, const Clip& clip, Transform& t)
{
    const auto it = effect.parameters.constFind(QStringLiteral("nodesJSON"));
    const QString* text = it == effect.parameters.constEnd() ? nullptr : it->asString();
    auto decoded = decodeValue<QList<MotionPathNode>>(text ? text->toUtf8() : QByteArray("[]"));
    if (!decoded) {
        qCWarning(lcClipMotion) << "clip" << clip.id << "has an unreadable motion path; it is left out";
        return;
    }
    QList<MotionPathNode> nodes;
    for (const MotionPathNode& n : *decoded) {
        if (std::isfinite(n.normalizedX) && std::isfinite(n.normalizedY) && std::isfinite(n.normalizedTime))
            nodes.append(n);
    }
    if (nodes.isEmpty())
        return;
    std::stable_sort(nodes.begin(), nodes.end(), [](const MotionPathNode& a, const MotionPathNode& b) {
        return a.normalizedTime < b.normalizedTime;
    });
    // Where along one pass the frame lies.
    double local = std::clamp(progress, 0.0, 1.0);
    if (flagIn(effect, QStringLiteral("loop"), false)) {
        const double count =
            std::clamp(CodableNumber::in(effect.parameters, QStringLiteral("loopCount"), 1), 1.0, 100.0);
        const double passes = std::floor(count);
        const double u = local * passes;
        const double pass = std::min(std::floor(u), passes - 1);
        local = u - pass;
        if (flagIn(effect, QStringLiteral("reverseOnLoop"), false) && std::fmod(pass, 2.0) == 1.0)
            local = 1 - local;
    }
    const auto point = [&](qsizetype i) {
        const MotionPathNode& n = nodes[std::clamp<qsizetype>(i, 0, nodes.size() - 1)];
        return QPointF(n.normalizedX, n.normalizedY);
    };
    qsizetype b = 0;
    while (b < nodes.size() && nodes[b].normalizedTime <= local)
        ++b;
    QPointF at, slope;
    if (b == 0 || b == nodes.size()) {
        const qsizetype i = b == 0 ? 0 : nodes.size() - 1;
        at = point(i);
        slope = nodes.size() > 1 ? point(b == 0 ? 1 : i) - point(b == 0 ? 0 : i - 1) : QPointF();
    } else {
        const qsizetype a = b - 1;
        const double span = nodes[b].normalizedTime - nodes[a].normalizedTime;
        const double g = span > 0 ? (local - nodes[a].normalizedTime) / span : 1.0;
        const bool out = nodes[a].easeOut, in = nodes[b].easeIn;
        const double e = out && in ? g * g * (3 - 2 * g) : out ? g * g : in ? 1 - (1 - g) * (1 - g) : g;
        if (flagIn(effect, QStringLiteral("smoothPath"), false)) {
            at = catmullRom(point(a - 1), point(a), point(b), point(b + 1), e);
            slope = catmullRomSlope(point(a - 1), point(a), point(b), point(b + 1), e);
        } else {
            at = point(a) + (point(b) - point(a)) * e;
            slope = point(b) - point(a);
        }
    }
    t.positionX = (at.x() - 0.5) * project.width();
    t.positionY = (0.5 - at.y()) * project.height();
    if (flagIn(effect, QStringLiteral("rotateToPath"), false)) {
        const double dx = slope.x() * project.width(), dy = slope.y() * project.height();
        if (std::hypot(dx, dy) > 1e-9)
            t.rotation = std::atan2(dy, dx) * 180 / std::numbers::pi;
    }
}

} // namespace

Transform ClipMotion::transformAt(const Clip& clip, qint64 clipFrame, QSizeF project)
{
    Transform t = clip.details().transform;
    const double progress = ClipPlacement::progressAt(clipFrame, clip.durationFrames);
    for (const Effect& effect : clip.details().effects) {
        if (!effect.enabled)
            continue;
        if (effect.type == EffectTypeName::transform)
            applyTransformKeyframes(effect, clipFrame, t);
        else if (effect.type == EffectTypeName::videoAnimation)
            applyCurves(effect, progress, clip, t);
        else if (effect.type == EffectTypeName::customMotion)
            applyCustomMotion(effect, progress, project, clip, t);
    }
    return t;
}

bool ClipMotion::animates(const Clip& clip)
{
    return std::any_of(clip.details().effects.begin(), clip.details().effects.end(), [](const Effect& e) {
        return e.enabled
            && ((e.type == EffectTypeName::transform && !e.keyframes.isEmpty())
                || e.type == EffectTypeName::videoAnimation || e.type == EffectTypeName::customMotion);
    });
}

} // namespace oryn
