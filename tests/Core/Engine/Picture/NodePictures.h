#pragma once

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Effects/Effect.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <cmath>

namespace oryn::test {

/// The picture the effect node of `type` makes of `input` with these stored
/// parameters, sampled as the renderer samples them, at `clipFrame` of a clip
/// whose neighbouring source pictures are `neighbours`; 32-bit RGB.
inline QImage drawnByNode(EffectType type, const QImage& input, const QMap<QString, CodableValue>& parameters,
                          QList<QImage> neighbours = {}, qint64 clipFrame = 0)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(type, EffectNode::Role::effect);
    EXPECT_TRUE(node && node->kernel) << type.name().toStdString();
    if (!node || !node->kernel)
        return {};
    Effect effect;
    effect.id = QStringLiteral("e");
    effect.type = type;
    effect.parameters = parameters;
    NodeContext context{input.size(), QSizeF(input.size())};
    context.clipID = QStringLiteral("clip");
    context.clipFrame = clipFrame;
    context.neighbours = std::move(neighbours);
    return node->kernel({input}, registry.sample(effect, clipFrame), context).convertToFormat(QImage::Format_RGB32);
}

/// Mean absolute difference of two pictures over `area` (all of them when empty),
/// all three channels, in levels of 255.
inline double meanDifference(const QImage& a, const QImage& b, QRect area = {})
{
    const QRect r = area.isEmpty() ? a.rect() : area;
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * r.width() * r.height());
}

} // namespace oryn::test
