/*
 * Draws tracked boxes onto a decoded picture. The node's kernel takes the stored text, has
 * parsed() turn it into targets, works out the media frame and hands both to draw(), which asks
 * boxAt() for each target's box and paints or filters that region in place. Targets are handled in
 * list order, so a later one works on pixels an earlier one has changed. The parsed lists are the
 * state shared between calls; they sit in a small mutex-guarded cache and are not modified once
 * stored.
 */
#include "Core/Engine/Picture/TrackedOverlayNode.h"

#include "Core/Models/Video/TrackingTargetJson.h"
#include "Platform/Vision/RegionFilters.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace oryn::TrackedOverlayNode {

namespace {

using Targets = std::shared_ptr<const QList<TrackingTarget>>;

// Parsing a long path for every frame would cost more than drawing it: the last
// few texts read are kept, paths sorted by frame.
Targets parsed(const QString& text)
{
    static QMutex mutex;
    static std::deque<std::pair<QString, Targets>> recent;
    // Held through decoding as well, so threads that draw the same new text at once parse it a
    // single time.
    QMutexLocker lock(&mutex);
    for (const auto& [known, targets] : recent) {
        if (known == text)
            return targets;
    }
    // Text that does not decode becomes an empty list and is cached like any other, so it is not
    // decoded again for the next frame.
    auto list = TrackingTargetJson::decode(text.toUtf8()).value_or(QList<TrackingTarget>());
    for (TrackingTarget& t : list)
        std::stable_sort(t.paths.begin(), t.paths.end(),
                         [](const TrackPoint& a, const TrackPoint& b) { return a.frame < b.frame; });
    auto targets = std::make_shared<const QList<TrackingTarget>>(std::move(list));
    recent.emplace_back(text, targets);
    // The entry added first leaves first; a hit does not renew its place. Callers hold shared
    // pointers, so an evicted list lives on until they finish drawing.
    while (recent.size() > 4)
        recent.pop_front();
    return targets;
}

QColor colourOf(const QString& name)
{
    if (name == QLatin1String("red"))
        return QColor(255, 69, 58);
    if (name == QLatin1String("blue"))
        return QColor(10, 132, 255);
    if (name == QLatin1String("green"))
        return QColor(48, 209, 88);
    if (name == QLatin1String("orange"))
        return QColor(255, 159, 10);
    // Yellow stands for any other name, the empty one included.
    return QColor(255, 214, 10);
}

bool usable(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

QRectF mixed(const QRectF& a, const QRectF& b, double u)
{
    const auto at = [u](double p, double q) { return p + (q - p) * u; };
    return QRectF(at(a.x(), b.x()), at(a.y(), b.y()), at(a.width(), b.width()), at(a.height(), b.height()));
}

} // namespace

// The path must be sorted by frame, as parsed() leaves it, because the search below is binary.
std::optional<QRectF> boxAt(const TrackingTarget& target, double frame)
{
    QRectF box = target.boundingBoxStart;
    const QList<TrackPoint>& path = target.paths;
    if (!path.isEmpty() && std::isfinite(frame)) {
        // Finds the first point later than the frame, so a point exactly on it becomes the left
        // neighbour with a mix of 0. With points at 10 and 20, frame 15 mixes them half and half.
        const auto after = std::upper_bound(path.begin(), path.end(), frame,
                                            [](double f, const TrackPoint& p) { return f < double(p.frame); });
        if (after == path.begin())
            box = path.front().box;
        else if (after == path.end())
            box = path.back().box;
        else {
            const TrackPoint& a = *(after - 1);
            const double span = double(after->frame - a.frame);
            box = span > 0 ? mixed(a.box, after->box, (frame - double(a.frame)) / span) : a.box;
        }
    }
    // Negative widths and heights are turned round first, so what gets rejected is a zero or
    // non-finite box.
    box = box.normalized();
    if (!usable(box) || box.width() <= 0 || box.height() <= 0)
        return std::nullopt;
    return box;
}

void draw(QImage& picture, const QList<TrackingTarget>& targets, double frame, double pixelsPerProjectPixel)
{
    if (picture.isNull() || targets.isEmpty())
        return;
    const double scale = std::isfinite(pixelsPerProjectPixel) && pixelsPerProjectPixel > 0 ? pixelsPerProjectPixel : 1;
    const QSizeF size(picture.size());
    for (const TrackingTarget& t : targets) {
        const auto box = boxAt(t, frame);
        if (!box)
            continue;
        const QRectF r(box->x() * size.width(), box->y() * size.height(), box->width() * size.width(),
                       box->height() * size.height());
        // Grown outward to whole pixels, then cut to the picture, so the filters get a region
        // inside it; a box wholly outside is skipped.
        const QRect pixels = r.toAlignedRect().intersected(picture.rect());
        if (pixels.isEmpty())
            continue;
        // Clamped in project pixels before scaling: a radius of 20 at scale 0.5 becomes 10 picture
        // pixels, and a non-finite radius counts as 20.
        const double radius = std::clamp(std::isfinite(t.blurRadius) ? t.blurRadius : 20.0, 0.0, 500.0) * scale;
        const QColor colour = colourOf(t.color);
        switch (t.overlayMode) {
        case TrackingOverlayMode::blur: RegionFilters::gaussianBlur(picture, pixels, radius); break;
        case TrackingOverlayMode::mosaic:
            RegionFilters::mosaic(picture, pixels, std::max(2, int(std::lround(radius))));
            break;
        case TrackingOverlayMode::highlight:
        case TrackingOverlayMode::label:
        case TrackingOverlayMode::dot: {
            // Lives only within this case, so painting has ended before a filter for the next
            // target touches the same picture.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            const double line = std::max(1.0, 2.0 * scale);
            if (t.overlayMode == TrackingOverlayMode::dot) {
                // Used as a radius, so the dot is 12 project pixels across, plus its white rim.
                const double d = std::max(3.0, 6.0 * scale);
                painter.setPen(QPen(Qt::white, std::max(1.0, scale)));
                painter.setBrush(colour);
                painter.drawEllipse(r.center(), d, d);
                break;
            }
            QColor fill = colour;
            fill.setAlphaF(t.overlayMode == TrackingOverlayMode::highlight ? 0.18f : 0.0f);
            painter.setPen(QPen(colour, line));
            painter.setBrush(fill);
            // Inset by half the pen width so the stroke stays inside the box.
            painter.drawRect(r.adjusted(line / 2, line / 2, -line / 2, -line / 2));
            if (t.overlayMode == TrackingOverlayMode::label && !t.label.isEmpty()) {
                QFont font;
                font.setPixelSize(std::max(8, int(std::lround(12 * scale))));
                font.setBold(true);
                painter.setFont(font);
                const QFontMetricsF metrics(font);
                const QString text = metrics.elidedText(t.label, Qt::ElideRight, std::max(r.width(), 40 * scale));
                const QSizeF tag(metrics.horizontalAdvance(text) + 8 * scale, metrics.height() + 2 * scale);
                // The tag sits on top of the box unless that would cross the picture's upper edge;
                // then it hangs below the box.
                const double top = r.top() - tag.height() >= 0 ? r.top() - tag.height() : r.bottom();
                const QRectF back(QPointF(r.left(), top), tag);
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawRect(back);
                painter.setPen(Qt::black);
                painter.drawText(back, Qt::AlignCenter, text);
            }
            break;
        }
        }
    }
}

EffectNode node()
{
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    EffectParameterSchema targets;
    targets.key = QString::fromLatin1(kTargetsKey);
    targets.label = QStringLiteral("Tracking Targets");
    targets.kind = EffectParameterSchema::Kind::text;
    targets.defaultValue = QString();
    node.parameters = {targets};
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        QImage picture = inputs.value(0);
        const CodableValue stored = values.value(QString::fromLatin1(kTargetsKey));
        const QString* text = stored.asString();
        if (!text || text->isEmpty() || picture.isNull())
            return picture;
        const Targets list = parsed(*text);
        const double frame = context.sourceSeconds * context.sourceFrameRate;
        const double scale = context.projectSize.height() > 0 ? picture.height() / context.projectSize.height() : 1.0;
        // Rounding to a thousandth of a frame removes floating-point noise, so 59.9999999 lands on
        // the path point at frame 60 and not just before it.
        draw(picture, *list, std::round(frame * 1000.0) / 1000.0, scale);
        return picture;
    };
    return node;
}

} // namespace oryn::TrackedOverlayNode
