// Transitions drawn by the render graph: the viewer's frames and the frames the
// export prepares for its encoder are the same pictures.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

QString lossless(MediaFixtures& fixtures, const QString& name, const QString& source)
{
    return fixtures.make(name + QStringLiteral("_v1.mkv"), [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", source, "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
    });
}

MediaAsset assetOf(const QString& id, const QString& path)
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.filePath = path;
    a.frameRate = 30;
    a.durationFrames = 120;
    a.width = 320;
    a.height = 180;
    return a;
}

// Blue (0–60, from its second second) into red (60–120) by `type` over 30
// frames centred on the cut; red goes into black at the end by a dip.
Timeline wipeThenDip(const char* type, const QString& outgoing = QStringLiteral("blue"),
                     const QString& incoming = QStringLiteral("red"))
{
    Clip a = test::clipAt("a", 0, 60);
    a.assetId = outgoing;
    a.sourceInFrame = 30;
    a.sourceOutFrame = 90;
    TransitionEffect t;
    t.type = QString::fromLatin1(type);
    t.durationFrames = 30;
    a.editDetails().transitionOut = t;
    Clip b = test::withSource(test::clipAt("b", 60, 60), 30, 90);
    b.assetId = incoming;
    t.type = QStringLiteral("dip_black");
    t.durationFrames = 10;
    b.editDetails().transitionOut = t;
    return test::timelineOf({a, b});
}

class TransitionPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        MediaFixtures fixtures(test::fixtureCacheDir());
        const QString blue = lossless(fixtures, QStringLiteral("transition_blue"),
                                      QStringLiteral("testsrc2=s=320x180:r=30:d=4,colorchannelmixer=rr=0.2:gg=0.2"));
        const QString red = lossless(fixtures, QStringLiteral("transition_red"),
                                     QStringLiteral("testsrc2=s=320x180:r=30:d=4,colorchannelmixer=gg=0.2:bb=0.2"));
        ASSERT_FALSE(blue.isEmpty());
        ASSERT_FALSE(red.isEmpty());
        assets.insert(QStringLiteral("blue"), assetOf(QStringLiteral("blue"), blue));
        assets.insert(QStringLiteral("red"), assetOf(QStringLiteral("red"), red));
        for (const char* colour : {"blue", "red"}) {
            const QString id = QStringLiteral("flat_") + QLatin1String(colour);
            const QString path = lossless(fixtures, QStringLiteral("transition_") + id,
                                          QStringLiteral("color=c=%1:s=320x180:r=30:d=4").arg(QLatin1String(colour)));
            ASSERT_FALSE(path.isEmpty());
            assets.insert(id, assetOf(id, path));
        }
    }

    // Two files of one key frame each (X and Y): reaching a picture far into one
    // decodes every picture before it.
    void addOneKeyFrameFiles()
    {
        MediaFixtures fixtures(test::fixtureCacheDir());
        const auto longGroup = [&](const QString& name, const QString& source) {
            return fixtures.make(name + QStringLiteral("_v1.mp4"), [&](const QString& out) {
                return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset", "ultrafast",
                                              "-g", "300", "-bf", "0", "-pix_fmt", "yuv420p", out});
            });
        };
        const QString x =
            longGroup(QStringLiteral("transition_one_key_x"), QStringLiteral("testsrc2=s=320x180:r=30:d=4"));
        const QString y =
            longGroup(QStringLiteral("transition_one_key_y"), QStringLiteral("testsrc2=s=320x180:r=30:d=4,hue=h=120"));
        ASSERT_FALSE(x.isEmpty());
        ASSERT_FALSE(y.isEmpty());
        assets.insert(QStringLiteral("x"), assetOf(QStringLiteral("x"), x));
        assets.insert(QStringLiteral("y"), assetOf(QStringLiteral("y"), y));
    }

    std::shared_ptr<const RenderGraph> graphOf(const Timeline& timeline) const
    {
        RenderGraphBuilder::Request request;
        request.projectSize = QSize(320, 180);
        return std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    }

    QHash<QString, MediaAsset> assets;
};

TEST_F(TransitionPlayback, TheViewerShowsTheFramesTheExportEncodes)
{
    QDir().mkpath(test::buildDir() + QStringLiteral("/ui-gallery"));
    for (const char* type : {"wipe_left", "page_curl", "push_up", "cross_blur", "cube"}) {
        SCOPED_TRACE(type);
        const auto graph = graphOf(wipeThenDip(type));
        EXPECT_EQ(graph->lengthFrames(), 120);
        RenderGraphRenderer viewer(graph, QSize(320, 180));
        RenderGraphRenderer exporter(graph, QSize(320, 180));
        for (qint64 frame : {44, 46, 50, 55, 59, 60, 66, 72, 74, 115}) {
            const QImage shown = viewer.renderFrame(frame);
            const QImage encoded = exporter.draw(exporter.prepare(frame, true));
            ASSERT_FALSE(shown.isNull()) << frame;
            EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), encoded.convertToFormat(QImage::Format_RGB32))
                << "frame " << frame;
            if (frame == 55) // a third of the way through, for the gallery
                shown.save(test::buildDir() + QStringLiteral("/ui-gallery/viewer-mid-%1.png").arg(QLatin1String(type)));
        }
    }
}

TEST_F(TransitionPlayback, AWipeMovesAcrossThePictureAndTheEndDipsToBlack)
{
    const auto graph = graphOf(wipeThenDip("wipe_right", QStringLiteral("flat_blue"), QStringLiteral("flat_red")));
    RenderGraphRenderer viewer(graph, QSize(320, 180));
    const auto redness = [&](qint64 frame, int x) {
        const QColor c = viewer.renderFrame(frame).pixelColor(x, 170);
        return c.redF() - c.blueF();
    };
    // The wipe runs over frames 45–74: at the cut the left half is red already.
    EXPECT_LT(redness(44, 40), 0);
    EXPECT_GT(redness(60, 40), 0);
    EXPECT_LT(redness(60, 280), 0);
    EXPECT_GT(redness(75, 280), 0);
    // The last clip dips into black over its last ten frames.
    const QColor last = viewer.renderFrame(119).pixelColor(160, 90);
    EXPECT_LT(last.valueF(), 0.15);
    EXPECT_GT(viewer.renderFrame(105).pixelColor(160, 170).valueF(), 0.1);
}

// Clips of two files with one key frame each, joined by transitions: X (30–60),
// Y (30–60), X again (70–100), each transition ten frames over its cut. The
// outgoing clip of a transition goes on reading through the decoder it played on,
// and the incoming one reads through one of its own: each file is decoded once,
// from its start to the last picture shown, with no seek back to its key frame.
TEST_F(TransitionPlayback, EachFileDecodesOnceStraightThroughAcrossItsTransitions)
{
    ASSERT_NO_FATAL_FAILURE(addOneKeyFrameFiles());
    TransitionEffect wipe;
    wipe.type = QStringLiteral("wipe_left");
    wipe.durationFrames = 10;
    Clip a = test::withSource(test::clipAt("a", 0, 30), 30, 60);
    a.assetId = QStringLiteral("x");
    a.editDetails().transitionOut = wipe;
    Clip b = test::withSource(test::clipAt("b", 30, 30), 30, 60);
    b.assetId = QStringLiteral("y");
    b.editDetails().transitionOut = wipe;
    Clip c = test::withSource(test::clipAt("c", 60, 30), 70, 100);
    c.assetId = QStringLiteral("x");
    const auto graph = graphOf(test::timelineOf({a, b, c}));
    // One decoder per file is no help here: X is shown again after Y.
    for (const bool viewer : {true, false}) {
        SCOPED_TRACE(viewer ? "viewer" : "export");
        RenderGraphRenderer renderer(graph, QSize(320, 180));
        renderer.setForViewer(viewer);
        for (qint64 frame = 0; frame < graph->lengthFrames(); ++frame)
            ASSERT_TRUE(renderer.prepare(frame, !viewer).failure.isEmpty()) << frame;
        // X up to c's last picture (99), Y up to b's last one after its cut (65);
        // a decoder seeking back to its key frame at a transition would decode
        // about 65 pictures more.
        EXPECT_LE(renderer.picturesDecoded(), 100 + 66 + 4);
        EXPECT_GE(renderer.picturesDecoded(), 100 + 66 - 4);
    }
}

// Playing forward, the decoder of the clip after a cut is opened and brought to its
// first picture beside the frames before it, before the frames the layers read
// ahead reach the cut: here X (a, 30–90) wipes into Y (b, from 60) over frames
// 55–64, so b's first picture is Y's 55th, 55 pictures past its key frame.
TEST_F(TransitionPlayback, TheNextClipsDecoderHasItsFirstPictureBeforeTheCut)
{
    ASSERT_NO_FATAL_FAILURE(addOneKeyFrameFiles());
    TransitionEffect wipe;
    wipe.type = QStringLiteral("wipe_left");
    wipe.durationFrames = 10;
    Clip a = test::withSource(test::clipAt("a", 0, 60), 30, 90);
    a.assetId = QStringLiteral("x");
    a.editDetails().transitionOut = wipe;
    Clip b = test::withSource(test::clipAt("b", 60, 30), 60, 90);
    b.assetId = QStringLiteral("y");
    const auto graph = graphOf(test::timelineOf({a, b}));
    constexpr int kReadAhead = 4;
    constexpr qint64 kFirstOfB = 55; // the wipe's first frame
    RenderGraphRenderer renderer(graph, QSize(320, 180));
    renderer.setForViewer(true);
    renderer.setReadAhead(kReadAhead);
    // Up to the frame whose read-ahead still stops short of the wipe.
    for (qint64 frame = 0; frame < kFirstOfB - kReadAhead - 1; ++frame)
        ASSERT_TRUE(renderer.prepare(frame).failure.isEmpty()) << frame;
    // X: pictures 0 to a's frame 49 and those read ahead (up to 84); Y: 0 to 55,
    // once (waits for the decoders' helpers).
    const qint64 decoded = renderer.picturesDecoded();
    EXPECT_GE(decoded, (30 + 49 + 1) + (kFirstOfB + 1));
    EXPECT_LE(decoded, (30 + 49 + kReadAhead + 1) + (kFirstOfB + 1) + 2);
    // Playing on into the wipe shows both pictures from its first frame, and Y is
    // not decoded again from its key frame: a few pictures more read ahead at most.
    for (qint64 frame = kFirstOfB - kReadAhead - 1; frame < kFirstOfB; ++frame)
        ASSERT_TRUE(renderer.prepare(frame).failure.isEmpty()) << frame;
    const RenderGraphRenderer::Prepared first = renderer.prepare(kFirstOfB);
    ASSERT_EQ(first.layers.size(), 1);
    EXPECT_FALSE(first.layers.front().fromPicture.isNull());
    EXPECT_FALSE(first.layers.front().picture.isNull());
    EXPECT_LE(renderer.picturesDecoded(), decoded + 2 * (kReadAhead + 2));
}

// The same cut, counted frame by frame: bringing Y's decoder to its 55th picture
// is shared out over the frames played before the wipe, a few pictures each,
// rather than decoded from the key frame in one go beside a single frame.
TEST_F(TransitionPlayback, TheNextClipsSeekIsSpreadOverTheFramesBeforeIt)
{
    ASSERT_NO_FATAL_FAILURE(addOneKeyFrameFiles());
    TransitionEffect wipe;
    wipe.type = QStringLiteral("wipe_left");
    wipe.durationFrames = 10;
    Clip a = test::withSource(test::clipAt("a", 0, 60), 30, 90);
    a.assetId = QStringLiteral("x");
    a.editDetails().transitionOut = wipe;
    Clip b = test::withSource(test::clipAt("b", 60, 30), 60, 90);
    b.assetId = QStringLiteral("y");
    const auto graph = graphOf(test::timelineOf({a, b}));
    constexpr int kReadAhead = 4;
    constexpr qint64 kFirstOfB = 55;
    RenderGraphRenderer renderer(graph, QSize(320, 180));
    renderer.setForViewer(true);
    renderer.setReadAhead(kReadAhead);
    ASSERT_TRUE(renderer.prepare(0).failure.isEmpty());
    qint64 counted = renderer.picturesDecoded(); // waits for the decoders' helpers
    qint64 dearest = 0;
    int framesThatDecodedY = 0;
    for (qint64 frame = 1; frame <= kFirstOfB + 5; ++frame) {
        const RenderGraphRenderer::Prepared prepared = renderer.prepare(frame);
        ASSERT_TRUE(prepared.failure.isEmpty()) << frame;
        if (frame == kFirstOfB) { // both pictures from the wipe's first frame on
            ASSERT_EQ(prepared.layers.size(), 1);
            EXPECT_FALSE(prepared.layers.front().fromPicture.isNull());
            EXPECT_FALSE(prepared.layers.front().picture.isNull());
        }
        const qint64 now = renderer.picturesDecoded();
        // X goes on by one picture a frame; anything more is Y's.
        const qint64 ofY = now - counted - 1;
        dearest = std::max(dearest, ofY);
        framesThatDecodedY += ofY > 0;
        counted = now;
    }
    // 56 pictures of Y over the frames between the start of its warming and the
    // wipe: two or three a frame (the seek's landing, a key frame and the next
    // picture, one of them), where one frame used to take all of them.
    EXPECT_LE(dearest, 6);
    EXPECT_GE(framesThatDecodedY, 15);
    // Y decoded once: to its 56th picture and on with the frames played.
    EXPECT_LE(counted, (30 + kFirstOfB + 5 + kReadAhead + 1) + (kFirstOfB + 1) + 5 + kReadAhead + 2);
}

// A centred 13-frame dissolve from flat blue into flat red, cut at frame 60: it
// runs over frames 54–66, as many as it is long. Its first frame is drawn at
// progress 0 and shows blue as the cut does, so against the plain cut exactly the
// twelve frames 55–66 change, in the viewer and in the frames the export encodes.
TEST_F(TransitionPlayback, AnOddLengthDissolveChangesOnlyItsOwnFrames)
{
    const auto timelineWith = [](std::optional<qint64> dissolve) {
        Clip a = test::withSource(test::clipAt("a", 0, 60), 30, 90);
        a.assetId = QStringLiteral("flat_blue");
        if (dissolve) {
            TransitionEffect t;
            t.type = QStringLiteral("crossfade");
            t.durationFrames = *dissolve;
            a.editDetails().transitionOut = t;
        }
        Clip b = test::withSource(test::clipAt("b", 60, 60), 30, 90);
        b.assetId = QStringLiteral("flat_red");
        return test::timelineOf({a, b});
    };
    const auto dissolved = graphOf(timelineWith(13));
    const auto cut = graphOf(timelineWith(std::nullopt));
    RenderGraphRenderer viewer(dissolved, QSize(32, 18));
    RenderGraphRenderer exporter(dissolved, QSize(32, 18));
    RenderGraphRenderer plain(cut, QSize(32, 18));
    QList<qint64> changed;
    double lastRedness = -2;
    for (qint64 frame = 48; frame < 74; ++frame) {
        const QImage shown = viewer.renderFrame(frame).convertToFormat(QImage::Format_RGB32);
        const QImage encoded = exporter.draw(exporter.prepare(frame, true)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shown.isNull()) << frame;
        EXPECT_EQ(shown, encoded) << "frame " << frame;
        if (shown != plain.renderFrame(frame).convertToFormat(QImage::Format_RGB32))
            changed.append(frame);
        const QColor c = shown.pixelColor(16, 9);
        const double redness = c.redF() - c.blueF();
        if (frame >= 55 && frame <= 67) { // the mix moves towards red on every frame
            EXPECT_GT(redness, lastRedness) << "frame " << frame;
        }
        lastRedness = redness;
    }
    QList<qint64> expected;
    for (qint64 f = 55; f <= 66; ++f)
        expected.append(f);
    EXPECT_EQ(changed, expected);
}

} // namespace
} // namespace oryn
