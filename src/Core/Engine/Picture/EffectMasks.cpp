#include "Core/Engine/Picture/EffectMasks.h"

#include "Core/Models/Effects/MaskLayer.h"
#include "Platform/Foundation/WorkPools.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace oryn::EffectMasks {

namespace {

Q_LOGGING_CATEGORY(lcEffectMasks, "oryn.picture.masks")

float clamp01(double v)
{
    return float(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0);
}

// Signed distance (pixels, negative inside) of (px, py) from a shape centred on
// the origin with half-size (hx, hy).
float shapeDistance(ShapeType shape, float px, float py, float hx, float hy)
{
    const float ax = std::abs(px), ay = std::abs(py);
    switch (shape) {
    case ShapeType::rectangle: {
        const float qx = ax - hx, qy = ay - hy;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
    }
    case ShapeType::roundedRect: {
        const float r = 0.2f * std::min(hx, hy);
        const float qx = ax - (hx - r), qy = ay - (hy - r);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    }
    case ShapeType::ellipse: {
        // The radial distance scaled by the ellipse's size along that direction.
        const float k = std::hypot(ax / hx, ay / hy);
        const float along = std::hypot(ax, ay);
        return k > 1e-6f ? (k - 1.0f) * along / k : -std::min(hx, hy);
    }
    case ShapeType::diamond: {
        const float k = ax / hx + ay / hy;
        return (k - 1.0f) * (hx * hy / std::hypot(hx, hy));
    }
    }
    return 0;
}

float ramp(float t, float start, float end)
{
    if (end == start)
        return t >= end ? 1.0f : 0.0f;
    return std::clamp((t - start) / (end - start), 0.0f, 1.0f);
}

// One mask's coverage on its own, before inversion and opacity.
void drawMask(const MaskLayer& m, QSize size, double pixelScale, std::vector<float>& out)
{
    const int w = size.width(), h = size.height();
    std::fill(out.begin(), out.end(), 0.0f);
    if (m.type == MaskType::gradient) {
        const float start = float(m.gradientStart), end = float(m.gradientEnd);
        const float cx = float(m.centerX), cy = float(m.centerY);
        for (int y = 0; y < h; ++y) {
            const float fy = (float(y) + 0.5f) / float(h);
            for (int x = 0; x < w; ++x) {
                const float fx = (float(x) + 0.5f) / float(w);
                float t = 0;
                switch (m.gradientDir) {
                case GradientDirection::leftToRight: t = fx; break;
                case GradientDirection::topToBottom: t = fy; break;
                case GradientDirection::diagonal: t = 0.5f * (fx + fy); break;
                case GradientDirection::radial: t = std::hypot(fx - cx, fy - cy) / 0.70710678f; break;
                }
                out[size_t(y) * size_t(w) + size_t(x)] = ramp(t, start, end);
            }
        }
        return;
    }
    const ShapeType shape = m.type == MaskType::subject ? ShapeType::ellipse : m.shape;
    const double hxD = std::min(std::abs(m.width), 100.0) * w / 2.0;
    const double hyD = std::min(std::abs(m.height), 100.0) * h / 2.0;
    if (hxD < 1e-3 || hyD < 1e-3)
        return; // a zero-size region covers nothing
    const float hx = float(hxD), hy = float(hyD);
    const float cx = float(std::clamp(m.centerX, -100.0, 100.0) * w);
    const float cy = float(std::clamp(m.centerY, -100.0, 100.0) * h);
    // A feather of 0 still smooths the edge over one pixel.
    const float feather = float(std::max(1.0, std::clamp(m.feather, 0.0, 1000.0) * pixelScale));
    // Only the box the shape and its feather can reach needs drawing.
    const int x0 = int(std::clamp(std::floor(cx - hx - feather), 0.0f, float(w)));
    const int x1 = int(std::clamp(std::ceil(cx + hx + feather), 0.0f, float(w)));
    const int y0 = int(std::clamp(std::floor(cy - hy - feather), 0.0f, float(h)));
    const int y1 = int(std::clamp(std::ceil(cy + hy + feather), 0.0f, float(h)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = shapeDistance(shape, float(x) + 0.5f - cx, float(y) + 0.5f - cy, hx, hy);
            out[size_t(y) * size_t(w) + size_t(x)] = std::clamp(0.5f - d / feather, 0.0f, 1.0f);
        }
    }
}

} // namespace

QList<MaskLayer> drawable(const CodableValue& stored)
{
    QList<MaskLayer> out;
    const CodableValue::Array* list = stored.asArray();
    if (!list)
        return out;
    for (const CodableValue& entry : *list) {
        const std::optional<MaskLayer> mask = MaskLayer::fromStored(entry);
        if (!mask || !mask->isEnabled || mask->type == MaskType::draw)
            continue;
        if (out.size() >= kMaxMasks) {
            static std::atomic_bool told = false;
            if (!told.exchange(true))
                qCWarning(lcEffectMasks) << "only the first" << kMaxMasks << "masks of an effect are drawn";
            break;
        }
        out.append(*mask);
    }
    return out;
}

std::optional<std::vector<float>> coverage(const QList<MaskLayer>& masks, const QString& mode, QSize size,
                                           double pixelScale)
{
    if (masks.isEmpty() || size.isEmpty())
        return std::nullopt;
    if (!std::isfinite(pixelScale) || pixelScale <= 0)
        pixelScale = 1;
    const size_t n = size_t(size.width()) * size_t(size.height());
    std::vector<float> total(n, 0.0f), one(n, 0.0f);
    bool first = true;
    for (const MaskLayer& mask : masks.mid(0, kMaxMasks)) {
        drawMask(mask, size, pixelScale, one);
        const float opacity = clamp01(mask.opacity);
        for (size_t i = 0; i < n; ++i) {
            float m = one[i];
            if (mask.isInverted)
                m = 1.0f - m;
            m *= opacity;
            if (first)
                total[i] = m;
            else if (mode == u"Add")
                total[i] = std::min(1.0f, total[i] + m);
            else if (mode == u"Subtract")
                total[i] = std::max(0.0f, total[i] - m);
            else if (mode == u"Difference")
                total[i] = std::abs(total[i] - m);
            else
                total[i] *= m;
        }
        first = false;
    }
    return total;
}

void limit(QImage& changed, const QImage& original, const std::vector<float>& coverage)
{
    if (changed.size() != original.size() || changed.depth() != 32 || original.depth() != 32
        || coverage.size() < size_t(changed.width()) * size_t(changed.height()))
        return;
    const int w = changed.width();
    for (int y = 0; y < changed.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(changed.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(original.constScanLine(y));
        const float* c = coverage.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const float k = c[x];
            if (k >= 1.0f)
                continue;
            if (k <= 0.0f) {
                out[x] = in[x];
                continue;
            }
            const auto mix = [k](int a, int b) { return int(std::lround(float(a) + (float(b) - float(a)) * k)); };
            out[x] = qRgba(mix(qRed(in[x]), qRed(out[x])), mix(qGreen(in[x]), qGreen(out[x])),
                           mix(qBlue(in[x]), qBlue(out[x])), mix(qAlpha(in[x]), qAlpha(out[x])));
        }
    }
}

} // namespace oryn::EffectMasks
