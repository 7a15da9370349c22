#include "Core/Engine/Picture/ClipPlacement.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

double clampedFinite(double value, double fallback, double low, double high)
{
    return std::clamp(finiteOr(value, fallback), low, high);
}

} // namespace

bool ClipPlacement::isVisible() const
{
    return opacity > 0 && sourceRect.width() > 0 && sourceRect.height() > 0 && toFrame.isInvertible();
}

std::array<QPointF, 4> ClipPlacement::corners() const
{
    const QRectF& r = sourceRect;
    return {toFrame.map(r.topLeft()), toFrame.map(r.topRight()), toFrame.map(r.bottomLeft()),
            toFrame.map(r.bottomRight())};
}

Transform ClipPlacement::drawable(const Transform& t, QSizeF project)
{
    Transform d = t;
    const double reachX = 100.0 * std::max(1.0, finiteOr(project.width(), 1.0));
    const double reachY = 100.0 * std::max(1.0, finiteOr(project.height(), 1.0));
    d.positionX = clampedFinite(t.positionX, 0, -reachX, reachX);
    d.positionY = clampedFinite(t.positionY, 0, -reachY, reachY);
    d.scale = clampedFinite(t.scale, 1, 0.001, 100);
    d.rotation = std::fmod(finiteOr(t.rotation, 0), 360.0);
    d.anchorX = clampedFinite(t.anchorX, 0.5, -10, 10);
    d.anchorY = clampedFinite(t.anchorY, 0.5, -10, 10);
    for (double* crop : {&d.cropLeft, &d.cropRight, &d.cropTop, &d.cropBottom})
        *crop = clampedFinite(*crop, 0, 0, 1);
    d.opacity = clampedFinite(t.opacity, 1, 0, 1);
    for (double* x : {&d.cornerTLX, &d.cornerTRX, &d.cornerBLX, &d.cornerBRX})
        *x = clampedFinite(*x, 0, -reachX, reachX);
    for (double* y : {&d.cornerTLY, &d.cornerTRY, &d.cornerBLY, &d.cornerBRY})
        *y = clampedFinite(*y, 0, -reachY, reachY);
    return d;
}

ClipPlacement ClipPlacement::of(const Transform& transform, QSizeF source, QSizeF frame, QSizeF project,
                                ConformMode conform, const std::optional<KenBurns>& kenBurns, double progress)
{
    ClipPlacement p;
    if (!(source.width() > 0 && source.height() > 0 && frame.width() > 0 && frame.height() > 0)) {
        p.opacity = 0;
        return p;
    }
    if (!(project.width() > 0 && project.height() > 0))
        project = frame;
    const Transform t = drawable(transform, project);
    const double kx = frame.width() / project.width(); // frame pixels per project pixel
    const double ky = frame.height() / project.height();

    // Conform, with the Ken Burns framing on top of it.
    double c = 1;
    switch (conform) {
    case ConformMode::fit: c = std::min(frame.width() / source.width(), frame.height() / source.height()); break;
    case ConformMode::fill: c = std::max(frame.width() / source.width(), frame.height() / source.height()); break;
    case ConformMode::none: c = kx; break;
    }
    QPointF centre(frame.width() / 2, frame.height() / 2);
    if (kenBurns) {
        const double u = std::clamp(finiteOr(progress, 0), 0.0, 1.0);
        const auto lerp = [u](double a, double b) { return finiteOr(a + (b - a) * u, 0); };
        c *= std::clamp(lerp(kenBurns->startScale, kenBurns->endScale), 1.0, 1000.0) / 100.0;
        centre +=
            QPointF(std::clamp(lerp(kenBurns->startX, kenBurns->endX), -1000.0, 1000.0) / 100.0 * frame.width(),
                    -std::clamp(lerp(kenBurns->startY, kenBurns->endY), -1000.0, 1000.0) / 100.0 * frame.height());
    }
    const QTransform conformed = QTransform::fromTranslate(-source.width() / 2, -source.height() / 2)
        * QTransform::fromScale(c, c) * QTransform::fromTranslate(centre.x(), centre.y());

    // Crop: the kept part stays where it was.
    const double left = t.cropLeft * source.width();
    const double top = t.cropTop * source.height();
    p.sourceRect = QRectF(left, top, std::max(0.0, source.width() * (1 - t.cropLeft - t.cropRight)),
                          std::max(0.0, source.height() * (1 - t.cropTop - t.cropBottom)));

    // Flips mirror the kept part in place.
    const QPointF kept = p.sourceRect.center();
    const QTransform flips = QTransform::fromTranslate(-kept.x(), -kept.y())
        * QTransform::fromScale(t.flipHorizontal ? -1 : 1, t.flipVertical ? -1 : 1)
        * QTransform::fromTranslate(kept.x(), kept.y());

    // Scale and rotation about the anchor, then the position (y up).
    const QPointF anchor = conformed.map(QPointF(t.anchorX * source.width(), t.anchorY * source.height()));
    QTransform about = QTransform::fromTranslate(-anchor.x(), -anchor.y());
    about *= QTransform::fromScale(t.scale, t.scale);
    QTransform turn;
    turn.rotate(t.rotation); // clockwise on a y-down frame
    about *= turn;
    about *= QTransform::fromTranslate(anchor.x() + t.positionX * kx, anchor.y() - t.positionY * ky);

    p.toFrame = flips * conformed * about;
    const bool pinned = t.cornerPinEnabled
        && (t.cornerTLX != 0 || t.cornerTLY != 0 || t.cornerTRX != 0 || t.cornerTRY != 0 || t.cornerBLX != 0
            || t.cornerBLY != 0 || t.cornerBRX != 0 || t.cornerBRY != 0);
    if (pinned) {
        const std::array<QPointF, 4> at = p.corners();
        QPolygonF to;
        to << at[0] + QPointF(t.cornerTLX * kx, t.cornerTLY * ky) << at[1] + QPointF(t.cornerTRX * kx, t.cornerTRY * ky)
           << at[3] + QPointF(t.cornerBRX * kx, t.cornerBRY * ky)
           << at[2] + QPointF(t.cornerBLX * kx, t.cornerBLY * ky);
        QTransform warp;
        // The flips are in the placed corners already: the source rectangle's own
        // corners go to where its flipped, placed corners went, plus their offsets.
        QPolygonF source4;
        source4 << p.sourceRect.topLeft() << p.sourceRect.topRight() << p.sourceRect.bottomRight()
                << p.sourceRect.bottomLeft();
        if (QTransform::quadToQuad(source4, to, warp))
            p.toFrame = warp;
        else
            p.opacity = 0; // corners pinned onto a line: nothing to draw
    }
    p.opacity = std::min(p.opacity, t.opacity);
    return p;
}

ConformMode ClipPlacement::conformOf(const QList<Effect>& effects)
{
    const Effect* effect = EffectNodeRegistry::firstEnabled(effects, EffectTypeName::spatialConform);
    if (!effect)
        return ConformMode::fit;
    const EffectValues values = EffectNodeRegistry::shared().sample(*effect, 0);
    const CodableValue stored = values.value(QStringLiteral("mode"));
    const QString* mode = stored.asString();
    if (mode && *mode == QLatin1String("fill"))
        return ConformMode::fill;
    if (mode && *mode == QLatin1String("none"))
        return ConformMode::none;
    return ConformMode::fit;
}

std::optional<KenBurns> ClipPlacement::kenBurnsOf(const QList<Effect>& effects)
{
    const Effect* effect = EffectNodeRegistry::firstEnabled(effects, EffectTypeName::kenBurns);
    if (!effect)
        return std::nullopt;
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(effect->type);
    const EffectValues v = registry.sample(*effect, 0);
    const auto n = [&](const char* key) { return node->number(v, QString::fromLatin1(key)); };
    return KenBurns{n("startScale"), n("endScale"), n("startX"), n("startY"), n("endX"), n("endY")};
}

double ClipPlacement::progressAt(qint64 clipFrame, qint64 durationFrames)
{
    if (durationFrames <= 1)
        return 0;
    return std::clamp(double(clipFrame) / double(durationFrames - 1), 0.0, 1.0);
}

} // namespace oryn
