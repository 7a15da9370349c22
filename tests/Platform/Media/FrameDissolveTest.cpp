#include "Platform/Media/FrameDissolve.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

QImage flat(QRgb colour, QSize size = QSize(37, 5))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(FrameDissolve, EqualPicturesStayExactlyAsTheyAreAtEveryWeight)
{
    for (QRgb colour :
         {qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(0, 0, 0), qRgb(17, 200, 93), qRgb(1, 254, 127)}) {
        for (float p : {0.0f, 0.01f, 0.25f, 0.5f, 0.73f, 0.998f, 1.0f}) {
            const QImage mixed = weightedSum({flat(colour), flat(colour)}, {p, 1.0f - p});
            for (int x : {0, 18, 36})
                EXPECT_EQ(mixed.pixel(x, 2), colour) << std::hex << colour << std::dec << " at " << p;
        }
    }
}

TEST(FrameDissolve, MixesLinearlyByWeight)
{
    struct Case {
        QRgb a, b;
        float p;
        QRgb want;
    };
    const QList<Case> cases = {
        {qRgb(255, 255, 255), qRgb(0, 0, 0), 0.5f, qRgb(128, 128, 128)},
        {qRgb(255, 0, 0), qRgb(0, 0, 255), 0.25f, qRgb(64, 0, 191)},
        {qRgb(200, 100, 50), qRgb(0, 0, 0), 1.0f, qRgb(200, 100, 50)},
        {qRgb(200, 100, 50), qRgb(10, 20, 30), 0.0f, qRgb(10, 20, 30)},
    };
    for (const Case& c : cases) {
        const QImage mixed = weightedSum({flat(c.a), flat(c.b)}, {c.p, 1.0f - c.p});
        EXPECT_EQ(mixed.pixel(3, 3), c.want) << c.p;
        EXPECT_EQ(qAlpha(mixed.pixel(3, 3)), 255);
    }
}

TEST(FrameDissolve, WeightsAboveOneAreCutAndOtherFormatsAreConverted)
{
    // 0.8 + 0.8: the second gets only the 0.2 left, so white stays white.
    const QImage over = weightedSum({flat(qRgb(255, 255, 255)), flat(qRgb(255, 255, 255))}, {0.8f, 0.8f});
    EXPECT_EQ(over.pixel(0, 0), qRgb(255, 255, 255));
    // A lone half-weight picture fades towards black.
    QImage argb = flat(qRgb(200, 200, 200)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage half = weightedSum({argb}, {0.5f});
    EXPECT_EQ(half.format(), QImage::Format_RGB32);
    EXPECT_EQ(half.pixel(1, 1), qRgb(100, 100, 100));
}

} // namespace
} // namespace oryn
