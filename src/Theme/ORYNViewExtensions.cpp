#include "Theme/ORYNViewExtensions.h"

#include <QCache>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace oryn {

QMargins ShadowSpec::extent() const
{
    const int r = static_cast<int>(std::ceil(radius));
    const int dx = static_cast<int>(std::ceil(std::abs(offset.x())));
    const int dy = static_cast<int>(std::ceil(std::abs(offset.y())));
    return QMargins(r + dx, r + dy, r + dx, r + dy);
}

ShadowSpec ShadowSpec::panel()
{
    return {QColor::fromRgbF(0, 0, 0, 0.4f), 16, {0, 6}};
}
ShadowSpec ShadowSpec::panelStrong()
{
    return {QColor::fromRgbF(0, 0, 0, 0.5f), 20, {0, 8}};
}

namespace {

void boxBlurAlpha(QImage& img, int radius)
{
    if (radius < 1)
        return;
    const int w = img.width();
    const int h = img.height();
    std::vector<int> line(static_cast<size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto px = [&](int i) -> uchar& { return horizontal ? img.scanLine(o)[i] : img.scanLine(i)[o]; };
            for (int i = 0; i < inner; ++i)
                line[static_cast<size_t>(i)] = px(i);
            int sum = 0;
            const int window = 2 * radius + 1;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < inner) ? line[static_cast<size_t>(i)] : 0;
            for (int i = 0; i < inner; ++i) {
                px(i) = static_cast<uchar>(sum / window);
                const int add = i + radius + 1;
                const int sub = i - radius;
                sum += (add < inner ? line[static_cast<size_t>(add)] : 0)
                    - (sub >= 0 ? line[static_cast<size_t>(sub)] : 0);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

// The shadow colour wherever the alpha mask covers, as a premultiplied image.
QImage tintedMask(const QImage& mask, const QColor& color)
{
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter tp(&tinted);
        tp.drawImage(0, 0, mask);
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(tinted.rect(), color);
    }
    return tinted;
}

} // namespace

void paintDropShadow(QPainter& painter, const QRectF& shape, double cornerRadius, const ShadowSpec& shadow)
{
    if (shadow.color.alpha() == 0 || shape.isEmpty())
        return;
    // The blur "radius" of the design is close to two standard deviations; three box passes
    // of radius r/2 give a comparable falloff.
    const int blur = std::max(1, static_cast<int>(std::lround(shadow.radius / 2)));
    const int pad = blur * 3 + 1;
    const QSize size(static_cast<int>(std::ceil(shape.width())) + 2 * pad,
                     static_cast<int>(std::ceil(shape.height())) + 2 * pad);
    const QString key = QStringLiteral("%1x%2r%3b%4").arg(size.width()).arg(size.height()).arg(cornerRadius).arg(blur);
    static QCache<QString, QImage> cache(64);
    QImage* mask = cache.object(key);
    if (!mask) {
        auto img = std::make_unique<QImage>(size, QImage::Format_Alpha8);
        img->fill(0);
        {
            QPainter mp(img.get());
            mp.setRenderHint(QPainter::Antialiasing);
            mp.setPen(Qt::NoPen);
            mp.setBrush(Qt::black);
            mp.drawRoundedRect(QRectF(pad, pad, shape.width(), shape.height()), cornerRadius, cornerRadius);
        }
        boxBlurAlpha(*img, blur);
        mask = img.get();
        cache.insert(key, img.release());
    }
    // Tinting converts the whole mask, which Qt spreads over its thread pool for a
    // card-sized shadow: each state's colour is tinted once. Bounded by size in KiB.
    static QCache<QString, QImage> tinted(16 * 1024);
    const QString tintKey = key + u'#' + QString::number(shadow.color.rgba64(), 16);
    QImage* shade = tinted.object(tintKey);
    if (!shade) {
        QImage made = tintedMask(*mask, shadow.color);
        const qsizetype kib = std::max<qsizetype>(1, made.sizeInBytes() / 1024);
        if (kib > tinted.maxCost()) {
            painter.drawImage(shape.topLeft() + shadow.offset - QPointF(pad, pad), made);
            return;
        }
        shade = new QImage(std::move(made));
        tinted.insert(tintKey, shade, kib);
    }
    painter.drawImage(shape.topLeft() + shadow.offset - QPointF(pad, pad), *shade);
}

namespace {

int blurPixels(const ShadowSpec& shadow, qreal devicePixelRatio)
{
    return std::max(1, static_cast<int>(std::lround(shadow.radius / 2 * devicePixelRatio)));
}

// The tinted shadow of a rounded rectangle `shapePx` device pixels large, on an image
// `pad` pixels larger on every side.
QImage blurredRoundedRect(QSize shapePx, double cornerPx, int blur, int pad, const QColor& color)
{
    QImage mask(shapePx.width() + 2 * pad, shapePx.height() + 2 * pad, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.setPen(Qt::NoPen);
        mp.setBrush(Qt::black);
        mp.drawRoundedRect(QRectF(pad, pad, shapePx.width(), shapePx.height()), cornerPx, cornerPx);
    }
    boxBlurAlpha(mask, blur);
    return tintedMask(mask, color);
}

} // namespace

QMargins panelShadowRoom(const ShadowSpec& shadow)
{
    // The blur reaches 3 * blur + 1 device pixels; in points that is the most at 1x, and a
    // point more covers rounding at fractional ratios.
    const int reach = 3 * blurPixels(shadow, 1.0) + 2;
    const int dx = static_cast<int>(std::ceil(std::abs(shadow.offset.x())));
    const int dy = static_cast<int>(std::ceil(std::abs(shadow.offset.y())));
    return QMargins(reach + dx, reach + dy, reach + dx, reach + dy);
}

void paintPanelShadow(QPainter& painter, const QRectF& shape, double cornerRadius, const ShadowSpec& shadow)
{
    if (shadow.color.alpha() == 0 || shape.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int blur = blurPixels(shadow, dpr);
    const int pad = blur * 3 + 1;
    // How far in from each edge the rounded corner and the blur make the shadow vary; in
    // between, every row (and column) of it is the same.
    const int corner = static_cast<int>(std::ceil(cornerRadius * dpr)) + pad;
    const QRectF at = shape.translated(shadow.offset);
    const QRectF outer = at.adjusted(-pad / dpr, -pad / dpr, pad / dpr, pad / dpr);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (at.width() * dpr < 2 * corner + 1 || at.height() * dpr < 2 * corner + 1) {
        // Too small for nine pieces: the whole shadow at this size.
        const QSize exact(static_cast<int>(std::ceil(at.width() * dpr)),
                          static_cast<int>(std::ceil(at.height() * dpr)));
        const QImage whole = blurredRoundedRect(exact, cornerRadius * dpr, blur, pad, shadow.color);
        painter.drawImage(outer, whole);
        painter.restore();
        return;
    }
    // One nine-patch per look and pixel ratio: a square shape just large enough that its
    // middle row and column are plain, stretched to any size. Bounded by size in KiB.
    static QCache<QString, QImage> patches(4 * 1024);
    const QString key = QStringLiteral("%1r%2x%3b%4")
                            .arg(cornerRadius)
                            .arg(dpr)
                            .arg(blur)
                            .arg(QString::number(shadow.color.rgba64(), 16));
    QImage* patch = patches.object(key);
    if (!patch) {
        auto made = std::make_unique<QImage>(
            blurredRoundedRect(QSize(2 * corner + 1, 2 * corner + 1), cornerRadius * dpr, blur, pad, shadow.color));
        const qsizetype kib = std::max<qsizetype>(1, made->sizeInBytes() / 1024);
        patch = made.get();
        patches.insert(key, made.release(), kib);
    }
    const int edge = pad + corner; // pixels of the patch kept as they are on each side
    const double edgePt = edge / dpr;
    const std::array<double, 4> xs{outer.left(), outer.left() + edgePt, outer.right() - edgePt, outer.right()};
    const std::array<double, 4> ys{outer.top(), outer.top() + edgePt, outer.bottom() - edgePt, outer.bottom()};
    const std::array<double, 4> from{0.0, double(edge), double(edge + 1), double(2 * edge + 1)};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t col = 0; col < 3; ++col) {
            painter.drawImage(QRectF(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1])), *patch,
                              QRectF(QPointF(from[col], from[row]), QPointF(from[col + 1], from[row + 1])));
        }
    }
    painter.restore();
}

void paintSurface(QPainter& p, const QRectF& rect, const SurfaceStyle& s)
{
    p.save();
    p.setOpacity(p.opacity() * s.opacity);
    p.setRenderHint(QPainter::Antialiasing);
    if (s.shadow)
        paintDropShadow(p, rect, s.cornerRadius, *s.shadow);
    QPainterPath shape;
    shape.addRoundedRect(rect, s.cornerRadius, s.cornerRadius);
    if (s.fill.alpha() > 0)
        p.fillPath(shape, s.fill);
    if (s.borderWidth > 0 && s.borderColor.alpha() > 0) {
        // Inside border: stroke a shape inset by half the width, clipped to the outline.
        const double h = s.borderWidth / 2;
        QPen pen(s.borderColor, s.borderWidth);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rect.adjusted(h, h, -h, -h), std::max(0.0, s.cornerRadius - h),
                          std::max(0.0, s.cornerRadius - h));
    }
    if (s.edges && s.edgeColor.alpha() > 0) {
        p.translate(rect.topLeft());
        p.fillPath(s.edges->path(rect.size()), s.edgeColor);
    }
    p.restore();
}

Surface::Surface(SurfaceStyle style, QWidget* parent)
    : QWidget(parent)
{
    setStyle(style);
}

void Surface::setStyle(const SurfaceStyle& style)
{
    m_style = style;
    const QMargins room = style.shadow ? style.shadow->extent() : QMargins();
    // Content margins of a layout, if any, are added on top of the shadow room by callers.
    setContentsMargins(room);
    update();
}

QRectF Surface::shapeRect() const
{
    return QRectF(contentsRect());
}

void Surface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintSurface(p, shapeRect(), m_style);
}

namespace {
class EdgeBorderOverlay : public QWidget {
public:
    EdgeBorderOverlay(QWidget* host, EdgeBorder border, QColor color)
        : QWidget(host)
        , m_border(std::move(border))
        , m_color(color)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        host->installEventFilter(this);
        setGeometry(host->rect());
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == parent() && e->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillPath(m_border.path(QSizeF(size())), m_color);
    }

private:
    EdgeBorder m_border;
    QColor m_color;
};
} // namespace

void addEdgeBorder(QWidget* widget, double width, QList<Edge> edges, const QColor& color)
{
    new EdgeBorderOverlay(widget, EdgeBorder{width, std::move(edges)}, color);
}

QHBoxLayout* hstack(QWidget* parent, int spacing, QMargins margins, Qt::Alignment alignment)
{
    auto* l = new QHBoxLayout;
    l->setSpacing(spacing);
    l->setContentsMargins(margins);
    if (alignment)
        l->setAlignment(alignment);
    if (parent)
        parent->setLayout(l);
    return l;
}

QVBoxLayout* vstack(QWidget* parent, int spacing, QMargins margins, Qt::Alignment alignment)
{
    auto* l = new QVBoxLayout;
    l->setSpacing(spacing);
    l->setContentsMargins(margins);
    if (alignment)
        l->setAlignment(alignment);
    if (parent)
        parent->setLayout(l);
    return l;
}

void addAligned(QBoxLayout* layout, QWidget* widget, Qt::Alignment alignment)
{
    layout->addWidget(widget, 0, alignment);
}

} // namespace oryn
