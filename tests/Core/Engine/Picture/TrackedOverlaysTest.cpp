/*
 * Tests tracked overlays from their stored text to the finished picture. A TrackingTarget is
 * encoded to JSON, placed in the tracking_targets parameter of an effect, decoded again by the
 * node and drawn at the box its path gives for the current frame. The first tests call the codec,
 * the box lookup and the node directly. The fixture tests render a short clip through
 * TimelinePictures and compare it with ffmpeg's result or with the same clip without the effect.
 * Boxes are fractions of the picture, while path points are numbered in media frames.
 */
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/TrackedOverlayNode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/TrackingTargetJson.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::TimelinePictures;

// The target has no path yet, so its box stays at the start box for every frame until a test adds
// points.
TrackingTarget target(TrackingOverlayMode mode, QRectF box, double radius = 20)
{
    TrackingTarget t;
    t.id = QStringLiteral("T1");
    t.label = QStringLiteral("Face");
    t.boundingBoxStart = box;
    t.overlayMode = mode;
    t.blurRadius = radius;
    return t;
}

QString encoded(const QList<TrackingTarget>& targets)
{
    // A target that cannot be encoded becomes an empty string here, so a test that passes a bad
    // number would hand the node empty text.
    return QString::fromUtf8(TrackingTargetJson::encode(targets).value_or(QByteArray()));
}

TEST(TrackedOverlays, TargetsReadBackAsWrittenAndAnyFlawFailsTheWholeText)
{
    TrackingTarget t = target(TrackingOverlayMode::mosaic, QRectF(0.1, 0.2, 0.3, 0.4), 12.5);
    t.currentFrame = 7;
    // The confidences 1.0 and 0.25 are exact in binary, so the comparison of the whole target
    // after the round trip does not depend on float rounding.
    t.paths = {{7, QRectF(0.1, 0.2, 0.3, 0.4), 1.0f}, {8, QRectF(0.15, 0.2, 0.3, 0.4), 0.25f}};
    const auto text = TrackingTargetJson::encode({t});
    ASSERT_TRUE(text);
    // A rectangle is stored as two pairs, the position and then the size, not as two corners.
    EXPECT_TRUE(text->contains(R"("boundingBoxStart":[[0.1,0.2],[0.3,0.4]])")) << text->toStdString();
    EXPECT_TRUE(text->contains(R"("overlayMode":"Mosaic")"));
    const auto back = TrackingTargetJson::decode(*text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1);
    EXPECT_EQ(back->front(), t);

    const QByteArray good = *text;
    struct Case {
        const char* name;
        QByteArray text;
    };
    // Each bad text is the good one with a single flaw, so a rejection can be put down to that
    // flaw alone.
    QByteArray noRadius = good;
    noRadius.replace(R"(,"blurRadius":12.5)", "");
    QByteArray badMode = good;
    badMode.replace("\"Mosaic\"", "\"mosaic\"");
    QByteArray stringFrame = good;
    stringFrame.replace(R"("currentFrame":7)", R"("currentFrame":"7")");
    QByteArray shortBox = good;
    shortBox.replace("[[0.1,0.2],[0.3,0.4]]", "[[0.1,0.2],[0.3]]");
    for (const Case& c : {Case{"missing key", noRadius}, Case{"unknown mode", badMode},
                          Case{"frame as text", stringFrame}, Case{"short rectangle", shortBox},
                          Case{"not a list", R"({"id":"T1"})"}, Case{"truncated", good.left(good.size() / 2)}}) {
        // A replacement that finds nothing leaves the text as it was. This check catches that, for
        // instance after a change in key order or number format, before the decode result is
        // judged.
        ASSERT_NE(c.text, good) << c.name;
        EXPECT_FALSE(TrackingTargetJson::decode(c.text)) << c.name;
    }
    // Numbers that are not finite never reach the text.
    t.blurRadius = std::numeric_limits<double>::quiet_NaN();
    // JSON has no way to write NaN, so one such number makes the encoding of the whole list fail.
    EXPECT_FALSE(TrackingTargetJson::encode({t}));
}

TEST(TrackedOverlays, TheBoxFollowsThePathLinearlyAndHoldsPastItsEnds)
{
    TrackingTarget t = target(TrackingOverlayMode::highlight, QRectF(0.5, 0.5, 0.1, 0.1));
    EXPECT_EQ(TrackedOverlayNode::boxAt(t, 99), QRectF(0.5, 0.5, 0.1, 0.1)) << "no path: the start box";
    t.paths = {{10, QRectF(0.0, 0.0, 0.2, 0.2), 1}, {20, QRectF(0.4, 0.2, 0.2, 0.4), 1}};
    struct Case {
        double frame;
        QRectF box;
    };
    // Frame 15 lies halfway between the points at 10 and 20: x = 0.4 / 2 = 0.2, y = 0.2 / 2 = 0.1
    // and height = (0.2 + 0.4) / 2 = 0.3. Frames 0 and 400 lie outside the path and take the
    // nearest end.
    for (const Case& c : {Case{0, {0, 0, 0.2, 0.2}}, Case{10, {0, 0, 0.2, 0.2}}, Case{15, {0.2, 0.1, 0.2, 0.3}},
                          Case{20, {0.4, 0.2, 0.2, 0.4}}, Case{400, {0.4, 0.2, 0.2, 0.4}}}) {
        const auto box = TrackedOverlayNode::boxAt(t, c.frame);
        ASSERT_TRUE(box) << c.frame;
        EXPECT_NEAR(box->x(), c.box.x(), 1e-9) << c.frame;
        EXPECT_NEAR(box->y(), c.box.y(), 1e-9) << c.frame;
        EXPECT_NEAR(box->height(), c.box.height(), 1e-9) << c.frame;
    }
    // A box with a coordinate that is not a number yields no box at all, even on the exact frame
    // of the point, so callers have to test the optional.
    t.paths[1].box = QRectF(std::nan(""), 0, 0.1, 0.1);
    EXPECT_FALSE(TrackedOverlayNode::boxAt(t, 20));
}

// 100,000 points draw at once: the path is searched, not walked.
TEST(TrackedOverlays, AHundredThousandPointsDrawAndAHostileTextDrawsNothing)
{
    TrackingTarget t = target(TrackingOverlayMode::dot, QRectF(0.1, 0.1, 0.2, 0.2));
    // The points are appended in rising frame order, as a search by frame requires.
    for (qint64 f = 0; f < 100'000; ++f)
        t.paths.append({f, QRectF(double(f % 100) / 200.0, 0.2, 0.1, 0.1), 0.9f});
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::black);
    TrackedOverlayNode::draw(picture, {t}, 50'050, 1.0);
    // At frame 50,050 the box starts at x = 50 / 200 = 0.25. Its centre is (0.3, 0.25), which is
    // pixel (19, 9) of the 64×36 picture, and the dot must have coloured it.
    EXPECT_NE(picture.pixel(int((0.25 + 0.05) * 64), int(0.25 * 36)), QColor(Qt::black).rgb());

    const EffectNode* node = EffectNodeRegistry::shared().find(QStringLiteral("object_tracking"));
    ASSERT_TRUE(node);
    QImage plain(32, 18, QImage::Format_RGB32);
    plain.fill(Qt::gray);
    NodeContext context;
    context.projectSize = QSizeF(32, 18);
    // The three texts are JSON that breaks off, valid JSON that is not a list, and characters that
    // form no JSON. In each case the node must return its input picture unchanged.
    for (const QString& text : {QStringLiteral("[{"), QStringLiteral("null"), QString(QChar(0xFFFF)).repeated(100)}) {
        const QImage out = node->kernel({plain}, {{QStringLiteral("tracking_targets"), CodableValue(text)}}, context);
        EXPECT_EQ(out, plain);
    }
}

// Shares one test clip between the rendering tests. timeline() asks card() for the file, registers
// it in assets and returns a timeline whose clip refers to it by id, so the same assets table has
// to go to TimelinePictures together with that timeline.
class TrackedOverlaysRender : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    QHash<QString, MediaAsset> assets;

    QString card()
    {
        return fixtures.make(QStringLiteral("overlay_card_v1.mp4"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=1", "-c:v",
                                          "libx264", "-preset", "veryfast", "-crf", "16", "-pix_fmt", "yuv420p", out});
        });
    }

    // Builds 20 timeline frames that show media frames 5 to 24, so timeline frame f shows media
    // frame f + 5. This offset reveals whether a path is read in media frames or in timeline
    // frames. Without an effect the clip is drawn plain.
    Timeline timeline(const std::optional<Effect>& effect)
    {
        MediaAsset a;
        a.id = QStringLiteral("A");
        a.filePath = card();
        a.frameRate = 30;
        a.width = 320;
        a.height = 180;
        assets.insert(a.id, a);
        Clip c;
        c.id = QStringLiteral("c");
        c.assetId = a.id;
        c.type = NLEClipType::video;
        c.durationFrames = 20;
        c.sourceInFrame = 5;
        c.sourceOutFrame = 25;
        if (effect)
            c.editDetails().effects = {*effect};
        Timeline t;
        t.frameRate = 30;
        t.primaryStoryline = {c};
        return t;
    }

    // ffmpeg's rendering of `filter` on the box of `picture`, laid back in place.
    static QImage ffmpegOnBox(const QImage& picture, const QRect& box, const QString& filter)
    {
        // The directory and both images vanish when the function returns, so the result is loaded
        // into memory before that. A failed save or ffmpeg run gives a null image, which the
        // caller checks.
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.png"));
        const QString out = dir.filePath(QStringLiteral("out.png"));
        if (!picture.save(in))
            return {};
        // The filter runs on the cropped box alone, so no pixels from outside can bleed into it.
        // Working in planar RGB avoids subsampled colour, which would shift or soften the edges of
        // the box. Markers %3 and %4 occur twice, and arg() fills both places.
        const QString graph =
            QStringLiteral("[0:v]format=gbrp,split[a][b];[b]crop=%1:%2:%3:%4,%5[c];[a][c]overlay=%3:%4:format=gbrp,"
                           "format=rgb24")
                .arg(box.width())
                .arg(box.height())
                .arg(box.x())
                .arg(box.y())
                .arg(filter);
        if (!MediaFixtures::ffmpeg({"-i", in, "-filter_complex", graph, "-frames:v", "1", out}))
            return {};
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }
};

// Blur and mosaic of a tracked box, drawn through the picture path the viewer and
// the export share, match ffmpeg's crop, blur or block scaling and overlay of the
// same box at the same frame of the moving path.
TEST_F(TrackedOverlaysRender, BlurAndMosaicMatchFfmpegOnTheSameBox)
{
    ASSERT_FALSE(card().isEmpty());
    // The picture the node draws on: the same effect with no targets.
    Effect none;
    none.type = EffectTypeName::objectTracking;
    none.parameters = {{QStringLiteral("tracking_targets"), CodableValue(QStringLiteral("[]"))}};
    // Both sides start from the engine's own decoded frame, so the loss from H.264 and the colour
    // conversion cancel out and only the overlay is compared.
    TimelinePictures plain(timeline(none), assets);
    struct Case {
        TrackingOverlayMode mode;
        double radius;
        QString filter;
    };
    // For blur the radius is the sigma of the Gaussian. For mosaic it is the block size: the 80×72
    // box shrinks to 80 / 8 = 10 by 72 / 8 = 9 averaged cells and is then enlarged without
    // smoothing.
    for (const Case& c :
         {Case{TrackingOverlayMode::blur, 6, QStringLiteral("gblur=sigma=6:steps=6")},
          Case{TrackingOverlayMode::mosaic, 8, QStringLiteral("scale=10:9:flags=area,scale=80:72:flags=neighbor")}}) {
        // The path moves the box 16 px right between media frames 10 and 14; the
        // clip starts at media frame 5, so timeline frame 7 shows media frame 12.
        TrackingTarget t = target(c.mode, QRectF(0.25, 0.25, 0.25, 0.4), c.radius);
        t.currentFrame = 10;
        t.paths = {{10, QRectF(0.25, 0.25, 0.25, 0.4), 1}, {14, QRectF(0.35, 0.25, 0.25, 0.4), 1}};
        Effect e;
        e.type = EffectTypeName::objectTracking;
        e.parameters = {{QStringLiteral("tracking_targets"), CodableValue(encoded({t}))}};
        TimelinePictures ours(timeline(e), assets);
        const QRect box(96, 45, 80, 72); // 0.3 × 320, 0.25 × 180, 0.25 × 320, 0.4 × 180
        const QImage theirs = ffmpegOnBox(plain.frame(7), box, c.filter);
        ASSERT_FALSE(theirs.isNull());
        const QImage drawn = ours.frame(7).convertToFormat(QImage::Format_RGB32);
        EXPECT_GE(test::psnr(drawn, theirs), 40.0) << rawValue(c.mode).toStdString();
        // And it does change the box: the raw frame is far from it.
        EXPECT_LT(test::psnr(plain.frame(7), theirs), 35.0) << rawValue(c.mode).toStdString();
    }
}

// Highlight and dot draw over the box only; the rest of the frame is untouched,
// and a disabled effect draws nothing. (The label's text needs the font database:
// it is drawn in the interface tests.)
TEST_F(TrackedOverlaysRender, MarksDrawInsideTheirBoxAndNowhereElse)
{
    TimelinePictures plain(timeline(std::nullopt), assets);
    const QImage before = plain.frame(3);
    for (TrackingOverlayMode mode : {TrackingOverlayMode::highlight, TrackingOverlayMode::dot}) {
        Effect e;
        e.type = EffectTypeName::objectTracking;
        // No path is given, so the start box applies whichever frame is drawn.
        e.parameters = {
            {QStringLiteral("tracking_targets"), CodableValue(encoded({target(mode, QRectF(0.4, 0.4, 0.2, 0.3))}))}};
        const QImage after = TimelinePictures(timeline(e), assets).frame(3);
        // The box is 0.4 × 320 = 128, 0.4 × 180 = 72, 64 wide and 54 high. The allowed area adds 2
        // px on the left and right, 20 px above and 4 px below.
        const QRect mark(128 - 2, 72 - 20, 64 + 4, 54 + 24); // the box, and the label's tag above it
        int changedInside = 0, changedOutside = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x)
                if (after.pixel(x, y) != before.pixel(x, y))
                    ++(mark.contains(x, y) ? changedInside : changedOutside);
        EXPECT_GT(changedInside, 20) << rawValue(mode).toStdString();
        // A single changed pixel outside the mark fails the test, which works because both
        // pictures come from the same decoded frame.
        EXPECT_EQ(changedOutside, 0) << rawValue(mode).toStdString();
        e.enabled = false;
        // A disabled effect must give a picture identical to the one without an effect, not merely
        // a similar one.
        EXPECT_EQ(TimelinePictures(timeline(e), assets).frame(3), before);
    }
}

} // namespace
} // namespace oryn
