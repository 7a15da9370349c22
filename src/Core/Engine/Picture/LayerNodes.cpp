#include "Core/Engine/Picture/LayerNodes.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/Effect.h"
#include "Platform/Media/DecodedCodeValues.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace oryn::LayerNodes {

namespace {

// A placement that moves every source pixel onto one frame pixel: a whole-pixel
// translation, nothing scaled, turned or warped.
bool isPixelExact(const QTransform& t)
{
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

} // namespace

void drawPlaced(QImage& canvas, const QImage& picture, const ClipPlacement& placement)
{
    if (picture.isNull() || canvas.isNull() || !placement.isVisible())
        return;
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(std::clamp(placement.opacity, 0.0, 1.0));
    const bool exact = isPixelExact(placement.toFrame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    painter.setRenderHint(QPainter::Antialiasing, !exact);
    painter.setTransform(placement.toFrame);
    painter.drawImage(placement.sourceRect, picture, placement.sourceRect);
}

QImage crossDissolve(const QImage& from, const QImage& to, double progress)
{
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    if (p <= 0.0 || to.isNull())
        return from;
    if (p >= 1.0 || from.isNull())
        return to;
    const QImage a = WorkingFrame::fromPicture(from);
    const QImage b = WorkingFrame::fromPicture(to).size() == a.size() ? WorkingFrame::fromPicture(to)
                                                                      : WorkingFrame::fromPicture(to).scaled(a.size());
    QImage out(a.size(), WorkingFrame::kFormat);
    const quint32 w = quint32(std::lround(p * 65536.0)); // weight of `to`, 16.16
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const quint16*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const quint16*>(b.constScanLine(y));
        auto* po = reinterpret_cast<quint16*>(out.scanLine(y));
        for (int i = 0; i < a.width() * 4; ++i) {
            const qint64 d = qint64(pb[i]) - qint64(pa[i]);
            po[i] = quint16(qint64(pa[i]) + ((d * qint64(w) + 32768) >> 16));
        }
    }
    return out;
}

QImage solid(QSize size, const QColor& colour)
{
    QImage image(size, WorkingFrame::kFormat);
    image.fill(colour);
    return image;
}

QImage gradient(QSize size, const QColor& top, const QColor& bottom)
{
    QImage image(size, WorkingFrame::kFormat);
    QPainter painter(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), g);
    return image;
}

QImage testPattern(QSize size)
{
    static const QColor bars[] = {QColor(191, 191, 191), QColor(191, 191, 0), QColor(0, 191, 191), QColor(0, 191, 0),
                                  QColor(191, 0, 191),   QColor(191, 0, 0),   QColor(0, 0, 191)};
    QImage image(size, WorkingFrame::kFormat);
    QPainter painter(&image);
    for (int i = 0; i < 7; ++i) {
        const int x0 = size.width() * i / 7;
        const int x1 = size.width() * (i + 1) / 7;
        painter.fillRect(QRect(x0, 0, x1 - x0, size.height()), bars[i]);
    }
    return image;
}

QImage missingMedia(QSize size, const QString& name)
{
    QImage image = solid(size, QColor(60, 12, 16));
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) // fonts need a GUI application
        return image;
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(std::max(8, size.height() / 18));
    painter.setFont(font);
    painter.setPen(QColor(240, 220, 220));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Missing media\n%1").arg(name));
    return image;
}

QImage applyEffects(const QImage& picture, const QList<Effect>& effects, bool decoded, const NodeContext& context,
                    const EffectNodeRegistry& registry)
{
    QImage out = picture;
    std::set<const EffectNode*> drawn;
    // A decoded picture may come before its RGB (see `EffectRendererNeeds::
    // codeValues`): converted before the first node that reads RGB, and before
    // anything after the nodes sees it.
    const auto converted = [&context](const QImage& p) {
        DecodedCodeValues::convert(p);
        for (const QImage& n : context.neighbours)
            DecodedCodeValues::convert(n);
    };
    for (const bool last : {false, true})
        for (const Effect& effect : effects) {
            if (!effect.enabled)
                continue;
            const EffectNode* node = registry.find(effect.type);
            if (!node || node->needs().drawsLast != last || node->role != EffectNode::Role::effect || !node->kernel
                || node->needs().onDecodedPicture != decoded || (node->needs().firstOnly && !drawn.insert(node).second))
                continue;
            if (!node->needs().codeValues)
                converted(out);
            out = node->kernel({out}, registry.sample(effect, context.clipFrame), context);
        }
    DecodedCodeValues::convert(out);
    return out;
}

} // namespace oryn::LayerNodes
