// A drop shadow is tinted once per shape and colour and kept: every later drawing
// must be the very pixels of the first, and another colour must not reuse it.

#include "Theme/ORYNViewExtensions.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace oryn {
namespace {

/// A shadow drawn over a mid-grey ground, as a card draws its own.
QImage drawn(QSizeF shape, QPointF at, double corner, const ShadowSpec& shadow)
{
    QImage ground(int(shape.width() + at.x() + 80), int(shape.height() + at.y() + 80),
                  QImage::Format_ARGB32_Premultiplied);
    ground.fill(QColor(60, 64, 70));
    QPainter p(&ground);
    p.setRenderHint(QPainter::Antialiasing);
    paintDropShadow(p, QRectF(at, shape), corner, shadow);
    return ground;
}

TEST(DropShadow, EachShapeAndColourDrawsAsItsFirstDrawing)
{
    struct Case {
        QSizeF shape;
        QPointF at;
        double corner;
        ShadowSpec shadow;
    };
    // Sizes no other test draws, so the first drawing of each is made afresh.
    const Case cases[] = {
        {{297, 231}, {20, 20}, 12, {QColor(0, 0, 0, 38), 6, {0, 4}}},
        {{297, 231}, {20.5, 19.25}, 12, {QColor(0, 0, 0, 71), 11, {0, 6}}},
        {{297, 231}, {20, 20}, 12, {QColor(10, 20, 200, 51), 8, {0, 5}}},
        {{41, 17}, {8, 8}, 4, {QColor(0, 0, 0, 102), 16, {0, 6}}},
        // Larger than the kept tints altogether: drawn each time, never kept.
        {{2203, 2101}, {30, 30}, 20, {QColor(0, 0, 0, 128), 20, {0, 8}}},
    };
    std::vector<QImage> first;
    for (const Case& c : cases)
        first.push_back(drawn(c.shape, c.at, c.corner, c.shadow));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(drawn(c.shape, c.at, c.corner, c.shadow), first[i]) << "case " << i;
    }
    // The same shape in another colour is its own shadow, not the kept one.
    EXPECT_NE(first[0].pixel(160, 20 + 231 + 4), first[2].pixel(160, 20 + 231 + 4));
    // And a shadow is there at all: under the shape's lower edge it darkens the ground.
    EXPECT_LT(qGray(first[0].pixel(160, 20 + 231 + 3)), qGray(QColor(60, 64, 70).rgb()));
}

} // namespace
} // namespace oryn
