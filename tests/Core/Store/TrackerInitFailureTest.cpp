// A start box the tracker cannot learn from ends the run with a message: no half-made
// tracker is kept for the next picture, and no box that is not a number reaches OpenCV.

#include "Core/Store/ObjectTrackerStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Vision/ObjectTracking.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

/// Pictures of `size` with a light square that drifts right, so a tracker that did
/// start has something to follow.
ObjectTracking::FrameSource drifting(QSize size)
{
    return [size](qint64 frame) -> std::optional<QImage> {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 40, 60));
        QPainter painter(&image);
        painter.fillRect(QRect(int(size.width() / 4 + frame), size.height() / 3, size.width() / 5, size.height() / 4),
                         Qt::white);
        return image;
    };
}

bool insideThePicture(const QRectF& box)
{
    return std::isfinite(box.x()) && std::isfinite(box.y()) && std::isfinite(box.width()) && std::isfinite(box.height())
        && box.x() >= 0 && box.y() >= 0 && box.right() <= 1 + 1e-9 && box.bottom() <= 1 + 1e-9;
}

TEST(TrackerInitFailure, BoxesAtTheLimitsEndTheRunOrStayInsideThePicture)
{
    struct Case {
        const char* name;
        QRectF box;
        QSize picture;
        bool mustFail;
    } cases[] = {
        {"edge of the picture", QRectF(0.99, 0.99, 0.01, 0.01), QSize(640, 360), false},
        {"edge of a small picture", QRectF(0.99, 0.99, 0.01, 0.01), QSize(320, 180), false},
        {"corner, no size", QRectF(0.999, 0.999, 0, 0), QSize(640, 360), false},
        {"not a number", QRectF(kNaN, 0.3, 0.2, 0.2), QSize(640, 360), true},
        {"infinite size", QRectF(0.3, 0.3, kInf, 0.2), QSize(640, 360), true},
        {"sum overflows", QRectF(kMax, 0.3, kMax, 0.2), QSize(640, 360), true},
        {"right of the picture", QRectF(1.5, 0.3, 0.2, 0.2), QSize(640, 360), true},
        {"above the picture", QRectF(0.3, -2, 0.2, 0.5), QSize(640, 360), true},
        {"negative size reaching in", QRectF(0.5, 0.5, -0.2, -0.2), QSize(640, 360), false},
        {"one-pixel picture", QRectF(0.3, 0.3, 0.2, 0.2), QSize(1, 1), true},
        {"one-line picture", QRectF(0.0, 0.0, 1.0, 1.0), QSize(640, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = ObjectTracking::track(drifting(c.picture), c.box, 0, 12);
        if (c.mustFail) {
            ASSERT_FALSE(run.has_value());
        }
        if (!run) {
            EXPECT_EQ(description(run.error()), QStringLiteral("The object could not be tracked from this frame."));
            continue;
        }
        // A run that started tracked every later picture without crashing, inside the picture.
        EXPECT_EQ(run->size(), 12);
        for (const TrackPoint& p : *run)
            EXPECT_TRUE(insideThePicture(p.box))
                << p.box.x() << "," << p.box.y() << " " << p.box.width() << "×" << p.box.height();
    }
}

TEST(TrackerInitFailure, TheStoreEndsTheRunWithTheMessageAndNoPath)
{
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    const QString movie = fixtures.indexedH264Mp4();
    ASSERT_FALSE(movie.isEmpty());
    JobRegistry jobs;
    ObjectTrackerStore store(jobs);
    // A box at the edge of the 320 × 180 picture, where OpenCV throws while it
    // learns the subject (and a tracker kept after that crashed at the next frame),
    // then a box it can use: the store recovers.
    struct Case {
        QRectF box;
        bool fails;
    } cases[] = {{QRectF(0.99, 0.99, 0.01, 0.01), true}, {QRectF(0.3, 0.3, 0.2, 0.3), false}};
    for (const Case& c : cases) {
        store.addTarget(QStringLiteral("Subject"), c.box, 0);
        store.track(movie, 30, 20);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isTracking(); }, 600'000));
        if (c.fails) {
            EXPECT_EQ(store.failureMessage(), QStringLiteral("The object could not be tracked from this frame."));
            EXPECT_TRUE(store.selectedTarget()->paths.isEmpty());
        } else {
            EXPECT_FALSE(store.failureMessage());
            EXPECT_EQ(store.selectedTarget()->paths.size(), 20);
        }
    }
    jobs.shutdown();
}

} // namespace
} // namespace oryn
