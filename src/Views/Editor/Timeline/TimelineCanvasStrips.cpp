#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

#include "Core/Models/Clip.h"
#include "Core/Models/Timeline.h"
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

QColor alpha(const QColor& c, double opacity)
{
    return ZODColor::withOpacity(c, opacity);
}

QFont uiFont(double size, QFont::Weight weight, bool mono = false)
{
    QFont f = mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setWeight(weight);
    return f;
}

void fill(QPainter& p, const QRectF& r, const QColor& c)
{
    p.fillRect(r, c);
}

void line(QPainter& p, QPointF a, QPointF b, const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(c, width, style);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(a, b);
}

void polygon(QPainter& p, std::initializer_list<QPointF> pts, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF(QList<QPointF>(pts)));
}

void diamond(QPainter& p, QPointF c, double half, const QColor& color)
{
    polygon(p, {{c.x(), c.y() - half}, {c.x() + half, c.y()}, {c.x(), c.y() + half}, {c.x() - half, c.y()}}, color);
}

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
    for (const Effect& e : clip.effects)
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

} // namespace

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
    const double v = dragging ? in.volumeDrag->second : clip.audio.volume;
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
