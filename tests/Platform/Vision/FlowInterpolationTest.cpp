#include "Platform/Vision/FlowInterpolation.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace oryn {
namespace {

// A card of shapes and gradients, moved `shift` pixels right and a third of it down.
QImage card(QSize size, int shift)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 80));
    QPainter painter(&image);
    for (int i = 0; i < 24; ++i) {
        const int x = (i * 97) % size.width() + shift, y = (i * 53) % size.height() + shift / 3;
        painter.fillRect(x, y, 20 + i % 7 * 6, 14 + i % 5 * 8, QColor::fromHsv(i * 15 % 360, 200, 90 + i * 6));
        painter.drawEllipse(QPoint(x + 30, y + 10), 9, 6);
    }
    return image;
}

// The in-between pictures an export draws on many threads at once, one frame on
// each, and the one the viewer draws by itself are the same pixels: where OpenCV
// runs the flow's loops (spread over its threads from a thread of its own, or in
// turn on one of its workers) changes nothing in the picture.
TEST(FlowInterpolation, TheInBetweenPictureIsTheSameOnWhateverThreadItIsDrawn)
{
    const QSize size(640, 360);
    const QImage a = card(size, 0), b = card(size, 9);
    struct Case {
        double t;
        bool finer;
    };
    const std::vector<Case> cases{{0.25, false}, {0.5, false}, {0.5, true}, {0.75, true}};
    std::vector<QImage> alone;
    for (const Case& c : cases) {
        FlowInterpolation flow;
        alone.push_back(flow.between(a, b, c.t, c.finer));
        ASSERT_FALSE(alone.back().isNull());
    }
    std::vector<QImage> onWorkers(cases.size());
    std::mutex failures;
    cv::parallel_for_(cv::Range(0, int(cases.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            FlowInterpolation flow;
            onWorkers[size_t(i)] = flow.between(a, b, cases[size_t(i)].t, cases[size_t(i)].finer);
        }
    });
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(onWorkers[i], alone[i]) << "t " << cases[i].t << (cases[i].finer ? ", finer" : "");
    // The picture moves: the flow is not a plain mix of the two.
    EXPECT_NE(alone[1], a);
    EXPECT_NE(alone[1], b);
}

// The same pixels in any format a picture is decoded or drawn in give the same
// in-between picture: the 32-bit formats are read directly, the others through Qt.
TEST(FlowInterpolation, EveryFormatOfThePicturesGivesTheSameInBetweenPicture)
{
    const QSize size(320, 180);
    const QImage a = card(size, 0), b = card(size, 7);
    FlowInterpolation reference;
    const QImage expected = reference.between(a.convertToFormat(QImage::Format_RGB888),
                                              b.convertToFormat(QImage::Format_RGB888), 0.5, false);
    ASSERT_FALSE(expected.isNull());
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBX8888,
          QImage::Format_RGBX64, QImage::Format_RGBA64_Premultiplied}) {
        FlowInterpolation flow;
        EXPECT_EQ(flow.between(a.convertToFormat(format), b.convertToFormat(format), 0.5, false), expected)
            << "format " << int(format);
    }
}

} // namespace
} // namespace oryn
