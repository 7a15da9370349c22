// Two clips that are whole files have no media past their cut. Every transition
// the registry draws is still drawn there, over its whole length, from the frames
// the clips have: the outgoing clip's last frame and the incoming clip's first,
// held where the media ends.

#include "Core/Engine/Picture/TransitionNodes.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace oryn {
namespace {

constexpr int kWholeFileFrames = 30; // each file: one second at 30 fps
constexpr qint64 kWholeFileCut = kWholeFileFrames;
const QSize kWholeFileSize(160, 90);

MediaAsset wholeFile(const QString& id, const QString& path)
{
    MediaAsset asset;
    asset.id = id;
    asset.name = id;
    asset.filePath = path;
    asset.frameRate = 30;
    asset.durationFrames = kWholeFileFrames;
    return asset;
}

Clip wholeClip(const QString& id, qint64 start)
{
    Clip clip;
    clip.id = id;
    clip.name = id;
    clip.assetId = id;
    clip.type = NLEClipType::video;
    clip.timelineStartFrame = start;
    clip.durationFrames = kWholeFileFrames;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = kWholeFileFrames;
    return clip;
}

Timeline wholeFiles(const std::optional<TransitionEffect>& transition)
{
    Timeline t;
    t.id = QStringLiteral("t");
    t.frameRate = 30;
    Clip a = wholeClip(QStringLiteral("a"), 0);
    a.editDetails().transitionOut = transition;
    t.primaryStoryline = {a, wholeClip(QStringLiteral("b"), kWholeFileCut)};
    t.durationFrames = 2 * kWholeFileFrames;
    return t;
}

// The share of pixels where two pictures differ by more than coding noise.
double shareDiffering(const QImage& x, const QImage& y)
{
    if (x.isNull() || y.isNull() || x.size() != y.size())
        return -1;
    const QImage a = x.convertToFormat(QImage::Format_RGB32), b = y.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int row = 0; row < a.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(row));
        for (int col = 0; col < a.width(); ++col) {
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            differing += d > 12 ? 1 : 0;
        }
    }
    return double(differing) / double(a.width() * a.height());
}

class TransitionsWithoutHandles : public ::testing::Test {
protected:
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
};

// Every name a transition is stored under, from the registry: across the cut of
// two whole files the exported frames mix both pictures, unlike either clip's
// edge frame, and the programme keeps its length.
TEST_F(TransitionsWithoutHandles, EveryTransitionMixesTheEdgeFramesItHas)
{
    // Busy pictures that differ everywhere, so that no mix can look like one of them.
    const QString outgoing = fixtures.lavfiH264(QStringLiteral("twh_a"), QStringLiteral("testsrc2=s=160x90:r=30:d=1"));
    const QString incoming =
        fixtures.lavfiH264(QStringLiteral("twh_b"), QStringLiteral("testsrc2=s=160x90:r=30:d=1,negate,vflip"));
    const QHash<QString, MediaAsset> assets{{QStringLiteral("a"), wholeFile(QStringLiteral("a"), outgoing)},
                                            {QStringLiteral("b"), wholeFile(QStringLiteral("b"), incoming)}};
    test::TimelinePictures cut(wholeFiles(std::nullopt), assets, kWholeFileSize);
    const QImage lastOfA = cut.frame(kWholeFileCut - 1), firstOfB = cut.frame(kWholeFileCut);
    ASSERT_FALSE(lastOfA.isNull());
    ASSERT_FALSE(firstOfB.isNull());
    ASSERT_GT(shareDiffering(lastOfA, firstOfB), 0.5) << "the two clips differ";

    const QStringList names = TransitionNodes::names();
    ASSERT_GE(names.size(), 56) << "every known transition id is drawn";
    for (const QString& type : names) {
        SCOPED_TRACE(type.toStdString());
        TransitionEffect transition;
        transition.type = type;
        transition.durationFrames = 12;
        transition.alignment = QStringLiteral("centered");
        test::TimelinePictures pictures(wholeFiles(transition), assets, kWholeFileSize);
        EXPECT_EQ(pictures.graph().lengthFrames(), 2 * kWholeFileFrames);
        // Centred: six frames before the cut, six after, p = 5/12 and 6/12 at the cut.
        for (const qint64 frame : {kWholeFileCut - 1, kWholeFileCut}) {
            const QImage mixed = pictures.frame(frame);
            ASSERT_FALSE(mixed.isNull()) << frame;
            EXPECT_GT(shareDiffering(mixed, lastOfA), 0.02) << "frame " << frame << " is the outgoing clip alone";
            EXPECT_GT(shareDiffering(mixed, firstOfB), 0.02) << "frame " << frame << " is the incoming clip alone";
        }
        // Before and after it, each clip alone.
        EXPECT_LT(shareDiffering(pictures.frame(kWholeFileCut - 8), cut.frame(kWholeFileCut - 8)), 0.001);
        EXPECT_LT(shareDiffering(pictures.frame(kWholeFileCut + 7), cut.frame(kWholeFileCut + 7)), 0.001);
    }
}

} // namespace
} // namespace oryn
