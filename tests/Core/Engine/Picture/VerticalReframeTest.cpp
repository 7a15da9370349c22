/*
 * Checks where a picture is cropped when it is reframed to another shape, first by arithmetic and
 * then on real frames. Window tests feed hand-made settings and subject samples straight to
 * VerticalReframeNode and compare the returned rectangle, in fractions of the picture, with worked
 * values. Footage tests build a clip with ffmpeg whose face moves along a known line, run
 * detection over it, and hold the resulting windows and a rendered timeline frame against that
 * line and ffmpeg's own crop. The remaining tests cover the settings' JSON form and the finding of
 * salient regions.
 */
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/VerticalReframeNode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/SalientRegions.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::TimelinePictures;

// Fields not set here keep their defaults, so callers also depend on a vertical bias of 0.4, a
// zoom of 1, padding of 0.05, and smoothing and both kinds of tracking being on.
ReframeSettings settings(TargetAspect aspect, double bias = 0.5)
{
    ReframeSettings s;
    s.enabled = true;
    s.aspect = aspect;
    s.horizontalBias = bias;
    return s;
}

// The crop follows the clip's own shape, not an assumed 16:9 one.
TEST(VerticalReframe, TheCropWidthFollowsTheClipsRealAspect)
{
    struct Case {
        const char* name;
        ReframeSettings s;
        // Width over height of the source picture.
        double pictureAspect;
        // In fractions of the picture, so {0, 0, 1, 1} is all of it.
        QRectF window;
    };
    ReframeSettings custom219 = settings(TargetAspect::custom);
    custom219.customWidth = 21, custom219.customHeight = 9;
    ReframeSettings zeroHeight = settings(TargetAspect::custom);
    zeroHeight.customHeight = 0;
    ReframeSettings nanBias = settings(TargetAspect::vertical916, std::nan(""));
    ReframeSettings zoomed = settings(TargetAspect::square11);
    zoomed.zoom = 1.25;
    // A target narrower than the picture keeps the full height: 9:16 of 16:9 is (9/16) / (16/9) =
    // 0.31640625 wide, and bias 0.5 puts it at (1 − 0.31640625) × 0.5 = 0.341796875. A wider
    // target keeps the full width: 16:9 of 4:3 is (4/3) / (16/9) = 0.75 high, at 0.25 × 0.4 = 0.1.
    // Zoom then divides both sides: 1:1 at 1.25 is 0.5625 / 1.25 = 0.45 by 0.8.
    const Case cases[] = {
        {"9:16 of 16:9", settings(TargetAspect::vertical916), 16.0 / 9, {0.341796875, 0, 0.31640625, 1}},
        {"9:16 of 4:3", settings(TargetAspect::vertical916), 4.0 / 3, {0.2890625, 0, 0.421875, 1}},
        {"9:16 of 9:16", settings(TargetAspect::vertical916), 9.0 / 16, {0, 0, 1, 1}},
        {"1:1 of 16:9 at the left", settings(TargetAspect::square11, 0), 16.0 / 9, {0, 0, 0.5625, 1}},
        {"4:5 of 16:9 at the right", settings(TargetAspect::portrait45, 1), 16.0 / 9, {0.55, 0, 0.45, 1}},
        {"16:9 of 16:9", settings(TargetAspect::wide169), 16.0 / 9, {0, 0, 1, 1}},
        {"16:9 of 4:3 cuts the height", settings(TargetAspect::wide169), 4.0 / 3, {0, 0.1, 1, 0.75}},
        {"21:9 of 16:9", custom219, 16.0 / 9, {0, 0.0952380952, 1, 0.7619047619}},
        {"custom height 0 is 9:16", zeroHeight, 16.0 / 9, {0.341796875, 0, 0.31640625, 1}},
        {"bias not a number is centred", nanBias, 16.0 / 9, {0.341796875, 0, 0.31640625, 1}},
        {"zoom narrows both sides", zoomed, 16.0 / 9, {0.275, 0.08, 0.45, 0.8}},
    };
    for (const Case& c : cases) {
        const QRectF w = VerticalReframeNode::staticWindow(c.s, c.pictureAspect);
        EXPECT_NEAR(w.x(), c.window.x(), 1e-9) << c.name;
        EXPECT_NEAR(w.y(), c.window.y(), 1e-9) << c.name;
        EXPECT_NEAR(w.width(), c.window.width(), 1e-9) << c.name;
        EXPECT_NEAR(w.height(), c.window.height(), 1e-9) << c.name;
    }
}

TEST(VerticalReframe, TheWindowFollowsTheSubjectWithItsPaddingAndStaysInThePicture)
{
    // Bias 0 would leave an untracked window at the left edge, so a window found further right has
    // followed a subject.
    const ReframeSettings s = settings(TargetAspect::vertical916, 0.0);
    const double a = 16.0 / 9;
    struct Case {
        const char* name;
        QRectF face;
        // Expected left edge: the face's centre less half the width, 0.158203125, held between 0
        // and 1 − 0.31640625. Centre 0.9 gives 0.7418, which is cut to 0.68359375; centre 0.05
        // gives a negative value, which becomes 0.
        double x;
    };
    // Window 0.31640625 wide; padding 0.05.
    for (const Case& c : {Case{"centre at 0.9 ends at the right edge", {0.85, 0.3, 0.1, 0.2}, 0.68359375},
                          Case{"centre at 0.05 starts at 0", {0.0, 0.3, 0.1, 0.2}, 0.0},
                          Case{"centre at 0.5 is centred", {0.45, 0.3, 0.1, 0.2}, 0.341796875}}) {
        const QList<ReframeSubjectSample> samples{{0, c.face, std::nullopt}};
        const QRectF w = VerticalReframeNode::window(s, a, samples, 0);
        EXPECT_NEAR(w.x(), c.x, 1e-9) << c.name;
        EXPECT_NEAR(w.width(), 0.31640625, 1e-9) << c.name;
    }
    // A zoomed window is shorter than the picture: the subject's centre sits at the
    // vertical bias unless that leaves the padding below it out.
    ReframeSettings zoomed = settings(TargetAspect::square11);
    zoomed.zoom = 1.5;
    struct Tall {
        QRectF face;
        double y;
    };
    // The height is 1 / 1.5 = 0.667 and the vertical bias 0.4. The first face, centred at 0.4,
    // gives 0.4 − 0.267 = 0.133. The second, centred at 0.45, would give 0.183, but its top less
    // the padding is 0.15, so the window moves up to there. The third, centred at 0.9, would give
    // 0.633 and stops at 0.333, where the window meets the bottom edge.
    for (const Tall& c : {Tall{{0.4, 0.3, 0.1, 0.2}, 0.4 - 0.4 / 1.5}, Tall{{0.4, 0.2, 0.1, 0.5}, 0.15},
                          Tall{{0.4, 0.8, 0.1, 0.2}, 1 - 1 / 1.5}}) {
        const QRectF w = VerticalReframeNode::window(zoomed, a, {{0, c.face, std::nullopt}}, 0);
        EXPECT_NEAR(w.y(), c.y, 1e-9) << c.face.y();
        EXPECT_NEAR(w.height(), 1 / 1.5, 1e-9);
    }
    // Faces win over salient regions; with face tracking off the region leads; with
    // both off the window stays at the bias.
    const QList<ReframeSubjectSample> both{{0, QRectF(0.8, 0.3, 0.1, 0.2), QRectF(0.1, 0.3, 0.1, 0.2)}};
    // The face centred at 0.85 pushes the window to the right edge; the region centred at 0.15
    // would have held it at 0.
    EXPECT_GT(VerticalReframeNode::window(s, a, both, 0).x(), 0.6);
    ReframeSettings noFaces = s;
    noFaces.trackFaces = false;
    EXPECT_NEAR(VerticalReframeNode::window(noFaces, a, both, 0).x(), 0.0, 1e-9);
    noFaces.trackSaliency = false;
    // The bias moves to the far side from the region, so a window still led by the region would
    // miss the expected right edge.
    noFaces.horizontalBias = 1.0;
    EXPECT_NEAR(VerticalReframeNode::window(noFaces, a, both, 0).x(), 0.68359375, 1e-9);
    // Between samples the subject moves linearly; smoothing averages neighbours.
    ReframeSettings raw = s;
    raw.smoothTracking = false;
    const QList<ReframeSubjectSample> path{{0, QRectF(0.3, 0.3, 0.1, 0.2), std::nullopt},
                                           {8, QRectF(0.5, 0.3, 0.1, 0.2), std::nullopt}};
    // Frame 4 is halfway between centres 0.35 and 0.55, which gives 0.45.
    EXPECT_NEAR(VerticalReframeNode::window(raw, a, path, 4).center().x(), 0.45, 1e-9);
    // At frame 0 the unsmoothed centre would be 0.35; averaging it with the next sample's 0.55
    // gives 0.45.
    EXPECT_NEAR(VerticalReframeNode::window(s, a, path, 0).center().x(), 0.45, 1e-9);
}

TEST(VerticalReframe, SettingsReadBackAsWrittenAndAFlawFailsTheRead)
{
    ReframeSettings s;
    const auto text = s.toJson();
    ASSERT_TRUE(text);
    // The comparison is by bytes, so key order, number format and defaults are all fixed by it: a
    // new field or a changed default has to be entered here too.
    EXPECT_EQ(*text,
              QByteArray(R"({"enabled":false,"aspect":"9:16 Vertical","customWidth":9,"customHeight":16,)"
                         R"("horizontalBias":0.5,"verticalBias":0.4,"zoom":1,"smoothTracking":true,)"
                         R"("trackFaces":true,"trackSaliency":true,"paddingPercent":0.05})"));
    EXPECT_EQ(ReframeSettings::fromJson(*text), s);
    // Each copy gets a single flaw: a missing key, an aspect name that is not one of the written
    // ones, and a number given as text. The loop adds an array as the root and a cut-off object.
    QByteArray noPadding = *text, shortAspect = *text, textZoom = *text;
    noPadding.replace(R"(,"paddingPercent":0.05)", "");
    shortAspect.replace("9:16 Vertical", "9:16");
    textZoom.replace(R"("zoom":1)", R"("zoom":"1")");
    for (const QByteArray& bad : {noPadding, shortAspect, textZoom, QByteArray("[]"), QByteArray("{")})
        EXPECT_FALSE(ReframeSettings::fromJson(bad)) << bad.toStdString();
    // JSON has no form for a value that is not a number, so writing must fail and give no text.
    s.zoom = std::nan("");
    EXPECT_FALSE(s.toJson());
}

// A face moving across clips of three shapes: the windows of the analysis keep the
// face, with its padding, inside.
class VerticalReframeFootage : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};

    // Matches the 1.5 seconds at 30 frames a second that movingFace asks of ffmpeg.
    static constexpr int kFrames = 45;

    // The result is 320 × 180 pixels, and patchX and the overlay in movingFace count on that
    // width.
    QString facePatch()
    {
        return fixtures.make(QStringLiteral("reframe_face_v2.png"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-ss", "3", "-i",
                                          QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi"), "-vf",
                                          "crop=533:300:72:158,scale=320:180", "-frames:v", "1", out});
        });
    }

    // The patch's left edge at frame n.
    static double patchX(int width, int n) { return 20.0 + (width - 340.0) * n / (kFrames - 1); }

    // The size is part of the fixture's name, so each shape has a file of its own. Width has to
    // exceed 340 for the patch to move to the right.
    QString movingFace(QSize size)
    {
        const QString patch = facePatch();
        return fixtures.make(
            QStringLiteral("reframe_face_%1x%2_v2.mp4").arg(size.width()).arg(size.height()), [&](const QString& out) {
                // The same formula as patchX, with ffmpeg's frame counter as n; change one and the
                // other must follow, or the test compares the faces with a wrong path. The still
                // patch loops without end, so shortest=1 lets the background's length end the
                // clip.
                const QString path = QStringLiteral("[0][1]overlay=x='20+(%1-340)*n/%2':y=%3:shortest=1")
                                         .arg(size.width())
                                         .arg(kFrames - 1)
                                         .arg(int(size.height() * 0.3));
                return MediaFixtures::ffmpeg(
                    {"-f",
                     "lavfi",
                     "-i",
                     QStringLiteral("color=c=0x303438:s=%1x%2:r=30:d=1.5").arg(size.width()).arg(size.height()),
                     "-loop",
                     "1",
                     "-i",
                     patch,
                     "-filter_complex",
                     path,
                     "-frames:v",
                     QString::number(kFrames),
                     "-c:v",
                     "libx264",
                     "-preset",
                     "veryfast",
                     "-crf",
                     "16",
                     "-pix_fmt",
                     "yuv420p",
                     out});
            });
    }
};

TEST_F(VerticalReframeFootage, TheWindowKeepsTheMovingFaceInsideForEveryShape)
{
    ASSERT_FALSE(facePatch().isEmpty());
    const auto detector = SubjectDetector::shared();
    for (const QSize size : {QSize(640, 360), QSize(480, 360), QSize(360, 640)}) {
        const QString path = movingFace(size);
        ASSERT_FALSE(path.isEmpty());
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator);
        (*generator)->setTolerance(MediaTime::zero(), MediaTime::zero());
        // Asks for the middle of the frame's time span, so rounding cannot land on a neighbour:
        // frame 8 is asked for at 0.2833 s, between 0.2667 and 0.3. A failed read becomes a null
        // image.
        const auto frameAt = [&](qint64 f) {
            auto image = (*generator)->copyImage(MediaTime::fromSeconds((double(f) + 0.5) / 30.0));
            return image ? *image : QImage();
        };
        const QList<ReframeSubjectSample> samples = VerticalReframeNode::analyse(kFrames, frameAt, *detector);
        // One sample for every 8 frames, rounded up: 45 frames give 6.
        ASSERT_EQ(samples.size(), (kFrames + 7) / 8);
        int faces = 0;
        for (const ReframeSubjectSample& s : samples)
            faces += s.face ? 1 : 0;
        // One sample may go without a face, so at least 5 of the 6 must have one.
        EXPECT_GE(faces, samples.size() - 1) << size.width() << "x" << size.height();
        ReframeSettings s = settings(TargetAspect::vertical916);
        // Smoothing would pull the window towards neighbouring samples, and the checks below
        // compare it with the face of the very same frame.
        s.smoothTracking = false;
        const double aspect = double(size.width()) / size.height();
        QList<double> offsets;
        for (const ReframeSubjectSample& sample : samples) {
            if (!sample.face)
                continue;
            // The face found moves with the patch along its known path.
            const double offset =
                sample.face->center().x() * size.width() - patchX(size.width(), int(sample.clipFrame));
            offsets.append(offset);
            const QRectF w = VerticalReframeNode::window(s, aspect, samples, double(sample.clipFrame));
            const QRectF padded = sample.face->adjusted(-s.paddingPercent, 0, s.paddingPercent, 0);
            // Padding that reaches past the picture cannot be kept, so the limits stop at 0 and 1;
            // the 1e-9 allows for rounding.
            EXPECT_LE(w.left(), std::max(0.0, padded.left()) + 1e-9) << sample.clipFrame;
            EXPECT_GE(w.right(), std::min(1.0, padded.right()) - 1e-9) << sample.clipFrame;
            EXPECT_LE(w.right(), 1.0 + 1e-9);
            EXPECT_GE(w.left(), -1e-9);
        }
        // The detector may place one sample's box off the patch (as it may miss one):
        // every other found face sits on the patch's known path.
        ASSERT_FALSE(offsets.isEmpty());
        QList<double> sorted = offsets;
        std::sort(sorted.begin(), sorted.end());
        // Where the face sits within the patch is not known beforehand, so the median stands for
        // it: one stray box hardly shifts it, while it would drag a mean along. Of six values this
        // takes the fourth.
        const double median = sorted[sorted.size() / 2];
        // The allowance grows with the picture, 12.8 pixels for a width of 640.
        const auto onPath = std::count_if(offsets.cbegin(), offsets.cend(),
                                          [&](double o) { return std::abs(o - median) < 0.02 * size.width(); });
        EXPECT_GE(onPath, offsets.size() - 1) << size.width() << "x" << size.height();
    }
}

// A 16:9 clip reframed to 9:16 fills a vertical project with the window's picture,
// as ffmpeg's crop and scale of the same window give it.
TEST_F(VerticalReframeFootage, AReframedClipFillsAVerticalProjectWithTheWindow)
{
    const QString path = movingFace(QSize(640, 360));
    ASSERT_FALSE(path.isEmpty());
    MediaAsset a;
    a.id = QStringLiteral("A");
    a.filePath = path;
    a.frameRate = 30;
    a.width = 640;
    a.height = 360;
    ReframeSettings s = settings(TargetAspect::vertical916, 0.25);
    // With tracking off the window stands still, so a single fixed crop in ffmpeg can match it.
    s.trackFaces = s.trackSaliency = false;
    Effect e;
    e.type = EffectTypeName::verticalReframe;
    // The aspect and the bias appear both in the JSON and as parameters of their own, and the two
    // must agree.
    e.parameters = {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*s.toJson()))},
                    {QStringLiteral("aspect"), CodableValue(QStringLiteral("9:16 Vertical"))},
                    {QStringLiteral("horizontalBias"), CodableValue(0.25)}};
    Clip c;
    c.id = QStringLiteral("c");
    c.assetId = a.id;
    c.type = NLEClipType::video;
    c.durationFrames = 20;
    // Source and timeline both run for 20 frames at 30 a second, so timeline frame 10 shows source
    // frame 10, the one ffmpeg selects below.
    c.sourceOutFrame = 20;
    c.editDetails().effects = {e};
    Timeline t;
    t.frameRate = 30;
    t.primaryStoryline = {c};
    const QImage ours =
        TimelinePictures(t, {{a.id, a}}, QSize(180, 320)).frame(10).convertToFormat(QImage::Format_RGB32);
    // Window: 0.31640625 × 640 = 202.5 → 203 px wide at (640 − 202.5) × 0.25 = 109.4 → 109.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("theirs.png"));
    // Turning to RGB before the crop matters: in yuv420p ffmpeg rounds crop offsets to whole
    // chroma samples, and the odd 109 would shift.
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-i", path, "-vf",
                                       "select=eq(n\\,10),format=gbrp,crop=203:360:109:0,scale=180:320:flags=bicubic",
                                       "-frames:v", "1", out}));
    const QImage theirs = QImage(out).convertToFormat(QImage::Format_RGB32);
    EXPECT_GE(test::psnr(ours, theirs), 38.0);
    // The top and bottom rows hold picture, not bars.
    EXPECT_GT(qGray(ours.pixel(90, 1)), 20);
    // The clip's background 0x303438 has a grey of about 51 and a black bar has 0, so 20 tells
    // them apart.
    EXPECT_GT(qGray(ours.pixel(90, 318)), 20);
}

TEST(FaceAndSaliency, ARegionStandsOutOfAPlainPictureAndAFlatOneHasNone)
{
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(qRgb(60, 60, 60));
    // The painter is a temporary that ends with this statement, so drawing is finished before the
    // picture is read.
    QPainter(&picture).fillRect(QRect(200, 60, 48, 48), QColor(250, 220, 40));
    const QList<QRectF> regions = SalientRegions::find(picture);
    ASSERT_FALSE(regions.isEmpty());
    // Regions come in fractions of the picture, so the square is scaled to match; its centre is
    // (0.7, 0.467).
    const QRectF square(200.0 / 320, 60.0 / 180, 48.0 / 320, 48.0 / 180);
    EXPECT_TRUE(regions.front().intersects(square));
    EXPECT_NEAR(regions.front().center().x(), square.center().x(), 0.05);
    EXPECT_NEAR(regions.front().center().y(), square.center().y(), 0.08)
        << regions.front().y() << " " << regions.front().height();
    // The smallest area accepted is 0.005 of the picture, 288 of its 57,600 pixels; the square
    // itself covers 0.04.
    for (const QRectF& r : regions)
        EXPECT_GT(r.width() * r.height(), 0.01 * 0.5) << "tiny specks are not regions";

    QImage flat(320, 180, QImage::Format_RGB32);
    flat.fill(qRgb(90, 90, 90));
    EXPECT_TRUE(SalientRegions::find(flat).isEmpty());
    EXPECT_TRUE(SalientRegions::find(QImage()).isEmpty());
    // The pixels of this tiny picture are never set, so the empty answer must not depend on them.
    EXPECT_TRUE(SalientRegions::find(QImage(4, 4, QImage::Format_RGB32)).isEmpty());
}

} // namespace
} // namespace oryn
