#include "Platform/Media/FrameDissolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

// Pictures whose red channel holds every pair of code values (the first picture's
// the column, the second's the row), the other channels other patterns; 259 wide,
// so each row's bytes end in a ragged piece past any whole vector block.
QImage pattern(const std::function<QRgb(int x, int y)>& at)
{
    QImage image(259, 256, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, at(x, y));
    return image;
}

TEST(FrameDissolve, EveryCodeValueRoundsAsTheFixedPointSumOfItsWeights)
{
    const QImage a = pattern([](int x, int y) { return qRgb(x % 256, (x * 7 + y) % 256, 255 - x % 256); });
    const QImage b = pattern([](int x, int y) { return qRgb(y, (y * 3 + x * 5) % 256, (x + y) % 256); });
    const QImage c = pattern([](int x, int y) { return qRgb((x * y) % 256, 255 - y, (x * 11) % 256); });
    struct Case {
        QList<QImage> frames;
        QList<float> weights;
    };
    // Two frames (a slow motion's or a dissolve's mix), weights adding up to one or
    // less (the picture then darkens, still opaque), and three (a motion blur).
    const Case cases[] = {
        {{a, b}, {0.5f, 0.5f}},          {{a, b}, {0.25f, 0.75f}}, {{a, b}, {0.9f, 0.1f}},
        {{a, b}, {0.01f, 0.99f}},        {{a, b}, {0.3f, 0.3f}},   {{a, b, c}, {1.0f / 3, 1.0f / 3, 1.0f / 3}},
        {{a, b, c}, {0.2f, 0.0f, 0.5f}},
    };
    for (const Case& k : cases) {
        // Each weight in 1/256 steps from the running sum, as the header says.
        QList<int> steps;
        double sum = 0;
        for (float w : k.weights) {
            const int before = int(std::lround(sum * 256));
            sum += w;
            steps.append(int(std::lround(sum * 256)) - before);
        }
        const QImage mixed = weightedSum(k.frames, k.weights);
        ASSERT_EQ(mixed.size(), a.size());
        int wrong = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                int r = 128, g = 128, bl = 128;
                for (qsizetype f = 0; f < k.frames.size(); ++f) {
                    const QRgb p = k.frames[f].pixel(x, y);
                    r += qRed(p) * steps[f];
                    g += qGreen(p) * steps[f];
                    bl += qBlue(p) * steps[f];
                }
                wrong += mixed.pixel(x, y) != qRgba(r >> 8, g >> 8, bl >> 8, 255);
            }
        }
        EXPECT_EQ(wrong, 0) << k.frames.size() << " frames, weight of the first " << k.weights.front();
    }
}

} // namespace
} // namespace oryn
