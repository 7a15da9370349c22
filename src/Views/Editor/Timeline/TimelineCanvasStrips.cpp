#include "Views/Editor/Timeline/TimelineCanvasDrawing.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "TimelineCanvas/CanvasGestures.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "TimelineCanvas/ClipAppearance.h"
#include "TimelineCanvas/ClipGeometry.h"
#include "TimelineCanvas/RulerTicks.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <variant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>

namespace oryn::TimelineCanvasPainter {

namespace {

using namespace TimelineCanvasDrawing;

/// Text on a padded rounded background, centred at `centre`.
} // namespace

namespace {

struct Key {
    qint64 frame;
    std::optional<double> value;
};

/// Keyframes of every effect (enabled or not) for one parameter, stably sorted by frame.
QList<Key> keysFor(const Clip& clip, const QString& parameter)
{
    QList<Key> keys;
    for (const Effect& e : clip.details().effects)
        for (const Keyframe& k : e.keyframes) {
            if (k.parameter != parameter)
                continue;
            std::optional<double> v;
            if (const double* d = std::get_if<double>(&k.value.value))
                v = *d;
            else if (const qint64* i = std::get_if<qint64>(&k.value.value))
                v = double(*i);
            keys.append({k.frame, v});
        }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
    return keys;
}

void keyCurve(QPainter& p, const QList<Key>& keys, double ppf, qint64 start, const std::function<double(double)>& yOf,
              const QColor& curve, const QColor& mark, double half)
{
    if (keys.size() >= 2) {
        QPolygonF poly;
        for (const Key& k : keys)
            if (k.value)
                poly.append({ppf * double(k.frame - start), yOf(*k.value)});
        p.setPen(QPen(curve, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
    }
    for (const Key& k : keys)
        diamond(p, {ppf * double(k.frame - start), yOf(k.value.value_or(1.0))}, half, mark);
}

QString capitalizedParameter(const QString& s)
{
    return s.left(1).toUpper() + s.mid(1).toLower();
}

/// Text on a padded rounded background, centred at `centre`.
} // namespace

void paintClipMarks(QPainter& p, const CanvasPaintInputs& in, const Clip& clip, QSizeF size, double score)
{
    const double w = size.width(), h = size.height();
    // Speed ramp along the bottom edge.
    if (!clip.details().speedKeyframes.isEmpty() && w > 40 && h > 18) {
        QList<SpeedKeyframe> keys = clip.details().speedKeyframes;
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.timelineOffset < b.timelineOffset; });
        const double d = double(std::max<qint64>(clip.durationFrames, 1));
        for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
            const double m = (keys[i].velocity + keys[i + 1].velocity) / 2;
            const QColor c = m < 0.99 ? alpha(ZODColor::accent(), 0.75)
                : m > 1.01            ? alpha(ZODColor::yellow(), 0.75)
                                      : alpha(ZODColor::green(), 0.55);
            const double a = w * double(keys[i].timelineOffset) / d, b2 = w * double(keys[i + 1].timelineOffset) / d;
            fill(p, QRectF(a, h - 4, std::max(b2 - a, 1.0), 4), c);
        }
        for (const auto& k : keys)
            line(p, {w * double(k.timelineOffset) / d, h - 6}, {w * double(k.timelineOffset) / d, h},
                 ZODColor::literal(1, 1, 1, 0.6), 1);
    }
    // Effect keyframes along the bottom edge.
    if (w > 24 && h > 14) {
        bool any = false;
        for (const Effect& e : clip.details().effects)
            any = any || (e.enabled && !e.keyframes.isEmpty());
        if (any) {
            fill(p, QRectF(0, h - 4, w, 4), alpha(ZODColor::bgDeep(), 0.28));
            for (const Effect& e : clip.details().effects)
                if (e.enabled)
                    for (const Keyframe& k : e.keyframes)
                        if (k.frame >= clip.sourceInFrame && clip.durationFrames > 0)
                            diamond(p, {w * double(k.frame - clip.sourceInFrame) / double(clip.durationFrames), h - 2},
                                    2.5, alpha(ZODColor::accent(), 0.9));
        }
    }
    // Audition.
    if (clip.details().auditionGroupID && w > 32)
        label(p,
              clip.details().auditionPickIndex ? QStringLiteral("\u25A4 T%1").arg(*clip.details().auditionPickIndex + 1)
                                               : QStringLiteral("\u25A4"),
              {4 + 14, std::min(h * 0.38, 16.0) + 9}, uiFont(7, QFont::DemiBold), alpha(ZODColor::orange(), 0.9),
              alpha(ZODColor::bgDeep(), 0.4), 4, 1, 2);
    // Quality score.
    if (score >= 0 && w > 36 && h > 18) {
        const QColor bg = score >= 0.7 ? ZODColor::literal(0.15, 0.75, 0.32)
            : score >= 0.4             ? ZODColor::aiGold()
                                       : ZODColor::literal(0.85, 0.22, 0.22);
        const QString text = QString::asprintf("%.0f%%", score * 100);
        const QFont f = uiFont(7, QFont::Bold, true);
        const double tw = QFontMetricsF(f).horizontalAdvance(text) + 8;
        const bool missing = clip.assetId && in.missingAssets->contains(*clip.assetId);
        const double inset = missing ? 16 : 4;
        label(p, text, {w - inset - tw / 2, h - 4 - 6}, f, ZODColor::textPrimary(), alpha(bg, 0.82), 4, 1, 4);
    }
}

void paintVideoStrip(QPainter& p, const CanvasPaintInputs& in, const Clip& clip)
{
    const double W = std::max(in.ppf * double(clip.durationFrames), 4.0);
    p.save();
    p.translate(in.ppf * double(clip.timelineStartFrame), in.layout->laneY(clip) + in.layout->laneH(clip) - 2);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, W, 40), 4, 4);
    p.setClipPath(shape, Qt::IntersectClip);
    fill(p, QRectF(0, 0, W, 40), ZODColor::bgDeep());
    p.setPen(QPen(alpha(ZODColor::textPrimary(), 0.08), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.25, 0.25, W - 0.5, 39.5));
    p.setFont(uiFont(9, QFont::Medium));
    p.setPen(alpha(ZODColor::textPrimary(), 0.4));
    p.drawText(QPointF(4, 13), capitalizedParameter(in.videoParameter));
    fill(p, QRectF(0, 19.5, W, 1), alpha(ZODColor::textPrimary(), 0.08));
    keyCurve(
        p, keysFor(clip, in.videoParameter), in.ppf, clip.timelineStartFrame, [](double v) { return 36.0 - 32.0 * v; },
        alpha(ZODColor::accent(), 0.7), ZODColor::yellow(), 4);
    p.restore();
}

void paintAudioStrip(QPainter& p, const CanvasPaintInputs& in, const Clip& clip)
{
    const double x = in.ppf * double(clip.timelineStartFrame);
    const double W = std::max(in.ppf * double(clip.durationFrames), 4.0);
    const double top = in.layout->laneY(clip) + in.layout->laneH(clip) + 1;
    const bool dragging = in.volumeDrag && in.volumeDrag->first == clip.id;
    const double v = dragging ? in.volumeDrag->second : clip.details().audio.volume;
    const QColor col = v > 1.02 ? ZODColor::orange() : v < 0.02 ? ZODColor::red() : ZODColor::yellow();
    auto yOf = [](double g) { return 23.0 - (g < 0 ? 0.0 : g >= 2 ? 1.0 : g / 2) * 18.0; };
    p.save();
    p.translate(x, top);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, W, 28), 4, 4);
    p.setClipPath(shape, Qt::IntersectClip);
    fill(p, QRectF(0, 0, W, 28), ZODColor::bgDeep());
    line(p, {0, yOf(1)}, {W, yOf(1)}, alpha(ZODColor::textPrimary(), 0.13), 0.5, Qt::DashLine);
    p.setFont(uiFont(8, QFont::Medium));
    p.setPen(alpha(col, 0.55));
    const QString param = capitalizedParameter(in.audioParameter);
    p.drawText(QPointF(4, 12), param);
    const QList<Key> keys = keysFor(clip, in.audioParameter);
    if (keys.isEmpty())
        line(p, {0, yOf(v)}, {W, yOf(v)}, col, 1.5);
    else
        keyCurve(p, keys, in.ppf, clip.timelineStartFrame, yOf, alpha(col, 0.75), col, 3.5);
    if (dragging) {
        p.setFont(uiFont(9, QFont::Bold, true));
        p.setPen(col);
        p.drawText(QRectF(0, 2, W - 4, 12), Qt::AlignRight | Qt::AlignVCenter, CanvasGestures::volumeReadout(v));
    }
    p.restore();
}

} // namespace oryn::TimelineCanvasPainter
