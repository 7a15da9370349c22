#include "Platform/Media/Composition.h"
#include "Platform/Media/CompositionRenderer.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Two tracks of one grey picture, the second drawn over the first.
Composition twoTracks(const QString& file)
{
    Composition c;
    for (int k = 0; k < 2; ++k) {
        c.videoTracks.append(CompositionTrack(CompositionTrack::Kind::video));
        EXPECT_TRUE(c.videoTracks[k].insertTimeRange(file, MediaTime::zero(), MediaTime(1, 1), MediaTime::zero()));
    }
    c.videoComposition.renderSize = QSize(320, 180);
    return c;
}

QImage filled(QImage picture, Qt::GlobalColor colour)
{
    picture.fill(colour);
    return picture;
}

// Each track's chain runs on that track's pictures only, its steps in order; the
// overlays paint over the finished frame in order.
TEST(VideoLayerChain, StepsRunPerTrackInOrderAndOverlaysPaintInOrder)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString grey = fixtures.colourToneMp4(QStringLiteral("gray"), 440, 1);
    ASSERT_FALSE(grey.isEmpty());
    const auto centre = [](Composition c) {
        return CompositionVideoRenderer(std::move(c)).renderFrame(MediaTime(15, 30));
    };

    // Red first, then green only over red: the order shows in the result.
    const QList<VideoLayerChain::Step> steps{
        [](QImage p, MediaTime) { return filled(std::move(p), Qt::red); },
        [](QImage p, MediaTime) {
            const bool red = p.pixel(0, 0) == qRgb(255, 0, 0);
            return filled(std::move(p), red ? Qt::green : Qt::blue);
        },
    };
    Composition top = twoTracks(grey);
    top.videoComposition.chain(1).steps = steps;
    EXPECT_EQ(centre(top).pixel(160, 90), qRgb(0, 255, 0));

    // The bottom track's chain changes only the covered picture.
    Composition bottom = twoTracks(grey);
    bottom.videoComposition.chain(0).steps = steps;
    EXPECT_NEAR(qGray(centre(bottom).pixel(160, 90)), 128, 8);

    Composition painted = twoTracks(grey);
    painted.videoComposition.overlays = {
        [](QPainter& p, QSize, MediaTime) { p.fillRect(0, 0, 10, 10, Qt::blue); },
        [](QPainter& p, QSize, MediaTime) { p.fillRect(5, 0, 10, 10, Qt::red); },
    };
    const QImage frame = centre(painted);
    EXPECT_EQ(frame.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(frame.pixel(7, 2), qRgb(255, 0, 0));
}

} // namespace
} // namespace oryn
