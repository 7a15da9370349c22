#include "Core/Engine/Picture/RenderGraphRenderer.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/AddressSanitizer.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QFile>
#include <QThread>

extern "C" {
#include <libavutil/frame.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::TimelinePictures;

Clip clip(const QString& id, std::optional<QString> assetId, qint64 start, qint64 duration, qint64 in,
          NLEClipType type = NLEClipType::video)
{
    Clip c;
    c.id = id;
    c.assetId = std::move(assetId);
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = in;
    c.sourceOutFrame = in + duration;
    return c;
}

Effect brighterGrade()
{
    Effect e;
    e.type = EffectTypeName::colorGrade;
    e.parameters = {{QStringLiteral("brightness"), CodableValue(40)}};
    return e;
}

// The process's peak resident memory in kB since the last reset; none where the
// kernel does not let a process reset it.
std::optional<qint64> resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return std::nullopt;
    clear.close();
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return std::nullopt;
}

qint64 peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

class RenderGraphRendererTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    QHash<QString, MediaAsset> assets;

    QString asset(const QString& id, const QString& path, double rate = 30)
    {
        EXPECT_FALSE(path.isEmpty());
        MediaAsset a;
        a.id = id;
        a.filePath = path;
        a.frameRate = rate;
        assets.insert(id, a);
        return id;
    }

    // The source frame index shown at timeline frame n, or -1 for black.
    static int shownIndex(TimelinePictures& pictures, qint64 n)
    {
        const QImage image = pictures.frame(n);
        // Fixture frames are mid-grey in their lower half; a gap is black.
        if (qGray(image.pixel(image.width() / 2, image.height() * 3 / 4)) < 40)
            return -1;
        return MediaFixtures::decodeFrameIndex(image);
    }

    static int lowerGrey(TimelinePictures& pictures, qint64 n) { return qGray(pictures.frame(n).pixel(160, 150)); }
};

TEST_F(RenderGraphRendererTest, CutsAndGapsShowTheRightSourceFrames)
{
    Timeline t;
    t.frameRate = 30;
    const QString a = asset("A", fixtures.indexedH264Mp4());
    t.primaryStoryline = {clip("c2", a, 45, 30, 100), clip("c1", a, 0, 30, 10),
                          clip("g", std::nullopt, 30, 15, 0, NLEClipType::gap)};
    TimelinePictures pictures(t, assets);
    EXPECT_EQ(pictures.graph().lengthFrames(), 75);
    for (qint64 n : {0, 1, 17, 29, 30, 44, 45, 46, 74}) {
        const int expected = n < 30 ? int(10 + n) : n < 45 ? -1 : int(100 + n - 45);
        EXPECT_EQ(shownIndex(pictures, n), expected) << "timeline frame " << n;
    }
}

TEST_F(RenderGraphRendererTest, NtscRateMapsEveryFrameExactly)
{
    Timeline t;
    t.frameRate = 30000.0 / 1001.0;
    const QString a = asset("N", fixtures.indexedNtscMp4(), t.frameRate);
    t.primaryStoryline = {clip("c1", a, 0, 40, 17), clip("c2", a, 40, 30, 3)};
    TimelinePictures pictures(t, assets);
    for (qint64 n = 0; n < 70; ++n) {
        const int expected = n < 40 ? int(17 + n) : int(3 + n - 40);
        ASSERT_EQ(shownIndex(pictures, n), expected) << "timeline frame " << n;
    }
}

TEST_F(RenderGraphRendererTest, GradesOnlyFramesUnderGradedClips)
{
    Timeline t;
    t.frameRate = 30;
    const QString a = asset("A", fixtures.indexedH264Mp4());
    Clip graded = clip("g", a, 0, 15, 0);
    graded.editDetails().effects = {brighterGrade()};
    t.primaryStoryline = {graded, clip("plain", a, 15, 15, 15)};
    {
        TimelinePictures pictures(t, assets);
        EXPECT_GT(lowerGrey(pictures, 14), 200);
        EXPECT_NEAR(lowerGrey(pictures, 15), 128, 6);
    }
    // A disabled grade, or one of another type, draws nothing.
    for (const auto& [enabled, type] :
         {std::pair(false, QStringLiteral("color_grade")), std::pair(true, QStringLiteral("Color_Grade"))}) {
        t.primaryStoryline[0].editDetails().effects[0].enabled = enabled;
        t.primaryStoryline[0].editDetails().effects[0].type = test::storedEffectType(type);
        TimelinePictures pictures(t, assets);
        EXPECT_NEAR(lowerGrey(pictures, 5), 128, 6) << type.toStdString() << enabled;
    }
}

// A hold frame inside a graded clip freezes the graded picture, and the clip's
// rest, pushed past the clip's end on the timeline, keeps its grade.
TEST_F(RenderGraphRendererTest, AHoldInsideAGradedClipKeepsTheGradeOnTheClipsRest)
{
    const QString a = asset("A", fixtures.indexedH264Mp4());
    Clip graded = clip("c", a, 0, 30, 0);
    graded.editDetails().effects = {brighterGrade()};
    Clip hold = clip("hold", std::nullopt, 10, 5, 0, NLEClipType::gap);
    hold.editDetails().speed = 0.0;
    Clip plain = clip("plain", a, 35, 10, 15);
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.primaryStoryline = {graded, hold, plain};
    TimelinePictures pictures(timeline, assets);
    // The fixture's lower half is mid-grey; graded it is much brighter.
    for (int n : {0, 9, 10, 14, 15, 30, 34})
        EXPECT_GT(lowerGrey(pictures, n), 200) << n;
    for (int n : {35, 44})
        EXPECT_NEAR(lowerGrey(pictures, n), 128, 6) << n;
}

// A node that asks for neighbouring source frames gets them: this one shows the
// next source frame in place of its own.
TEST_F(RenderGraphRendererTest, NodesSeeTheNeighbouringSourceFramesTheyAskFor)
{
    EffectNode next;
    next.type = QStringLiteral("test_next_source_frame");
    next.onDecodedPicture = true;
    next.neighbourFrames = 1;
    next.kernel = [](const QList<QImage>& inputs, const EffectValues&, const NodeContext& context) {
        const QImage after = context.neighbour(1);
        EXPECT_FALSE(context.neighbour(-1).isNull());
        EXPECT_TRUE(context.neighbour(2).isNull());
        return after.isNull() ? inputs.value(0) : after;
    };
    EffectNodeRegistry::shared().add(next);

    Timeline t;
    t.frameRate = 30;
    Clip c = clip("c", asset("A", fixtures.indexedH264Mp4()), 0, 20, 10);
    Effect e;
    e.type = test::storedEffectType(next.type);
    c.editDetails().effects = {e};
    t.primaryStoryline = {c};
    TimelinePictures pictures(t, assets);
    for (qint64 n : {0, 1, 2, 3, 9, 15})
        EXPECT_EQ(shownIndex(pictures, n), int(11 + n)) << n;
}

// A caller that draws frames side by side (the viewer playing forward) has each
// frame's pixel work spread over that share of the cores only, and the pictures
// are the ones a caller drawing one frame at a time gets, grades included.
TEST_F(RenderGraphRendererTest, FramesDrawnSideBySideTakeTheirShareOfTheCoresAndDrawAlike)
{
    static std::atomic<int> threadsSeen{-1};
    EffectNode probe;
    probe.type = QStringLiteral("test_threads_seen");
    probe.onDecodedPicture = true;
    probe.kernel = [](const QList<QImage>& inputs, const EffectValues&, const NodeContext& context) {
        threadsSeen = context.threads;
        return inputs.value(0);
    };
    EffectNodeRegistry::shared().add(probe);

    Timeline t;
    t.frameRate = 30;
    Clip c = clip("c", asset("A", fixtures.indexedH264Mp4()), 0, 20, 10);
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {{QStringLiteral("exposure"), CodableValue(10)},
                        {QStringLiteral("saturation"), CodableValue(20)},
                        {QStringLiteral("highlights"), CodableValue(-30)}};
    Effect warmer;
    warmer.type = EffectTypeName::whiteBalance;
    warmer.parameters = {{QStringLiteral("temperature_offset"), CodableValue(25)}};
    Effect seen;
    seen.type = test::storedEffectType(probe.type);
    c.editDetails().effects = {grade, warmer, seen};
    t.primaryStoryline = {c};
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, assets, request));
    const QList<qint64> frames{0, 7, 19};
    QList<QImage> alone;
    for (const int atOnce : {1, 2, 64}) {
        RenderGraphRenderer renderer(graph, request.projectSize);
        renderer.setForViewer(true);
        renderer.setFramesDrawnAtOnce(atOnce);
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const QImage picture = renderer.renderFrame(frames[i]);
            EXPECT_EQ(threadsSeen.load(), std::max(1, QThread::idealThreadCount() / atOnce)) << atOnce;
            if (atOnce == 1)
                alone.append(picture);
            else
                EXPECT_TRUE(picture == alone.value(i)) << atOnce << " at once, frame " << frames[i];
        }
    }
    ASSERT_EQ(alone.size(), frames.size());
    EXPECT_GT(qGray(alone[0].pixel(160, 150)), 135); // graded: brighter than the fixture's grey
}

// A node's per-clip analysis runs once for the clip, not per frame nor per
// renderer, and the kernel reads it.
TEST_F(RenderGraphRendererTest, APerClipAnalysisRunsOnceAndReachesTheKernel)
{
    static std::atomic<int> analysed{0};
    static std::atomic<int> seen{-2};
    EffectNode node;
    node.type = QStringLiteral("test_first_frame_analysis");
    node.onDecodedPicture = true;
    node.analyse = [](const Clip& clip, const std::function<QImage(qint64)>& frameAt) {
        ++analysed;
        EXPECT_EQ(clip.id, QStringLiteral("c"));
        return QVariant(MediaFixtures::decodeFrameIndex(frameAt(0)));
    };
    node.kernel = [type = node.type](const QList<QImage>& inputs, const EffectValues&, const NodeContext& context) {
        seen = context.analyses.value(type, QVariant(-1)).toInt();
        return inputs.value(0);
    };
    EffectNodeRegistry::shared().add(node);

    Timeline t;
    t.frameRate = 30;
    Clip c = clip("c", asset("A", fixtures.indexedH264Mp4()), 0, 20, 37);
    Effect e;
    e.type = test::storedEffectType(node.type);
    c.editDetails().effects = {e};
    t.primaryStoryline = {c};
    for (int round = 0; round < 2; ++round) {
        TimelinePictures pictures(t, assets);
        for (qint64 n : {0, 5, 19})
            EXPECT_EQ(shownIndex(pictures, n), int(37 + n));
    }
    EXPECT_EQ(analysed.load(), 1);
    EXPECT_EQ(seen.load(), 37);
}

// 64 stacked layers: the prepared frame holds one decoded picture per source layer,
// and drawing it takes a few working frames at a time, however many layers stack.
TEST_F(RenderGraphRendererTest, SixtyFourStackedLayersDrawInBoundedMemory)
{
    const QSize size(1280, 720);
    Timeline t;
    t.frameRate = 30;
    const QString a = asset("A", fixtures.indexedH264Mp4());
    constexpr int kLayers = 64;
    for (int lane = 0; lane < kLayers; ++lane) {
        const bool source = lane % 4 == 0;
        Clip c = clip(QStringLiteral("L%1").arg(lane), source ? std::optional<QString>(a) : std::nullopt, 0, 30, 20,
                      source ? NLEClipType::video : NLEClipType::generated);
        if (!source)
            c.name = lane % 4 == 1 ? QStringLiteral("Color Bars") : QStringLiteral("Gradient");
        c.layerIndex = lane;
        c.editDetails().transform.scale = 1.0 - lane * 0.01; // every layer shows a rim
        (lane == 0 ? t.primaryStoryline : t.connectedClips).append(c);
    }
    Clip top = clip(QStringLiteral("top"), std::nullopt, 0, 30, 0, NLEClipType::generated);
    top.name = QStringLiteral("Solid Color");
    top.layerIndex = kLayers;
    top.editDetails().transform.scale = 0.1;
    t.connectedClips.append(top);
    RenderGraphBuilder::Request request;
    request.projectSize = size;
    RenderGraphRenderer renderer(std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, assets, request)),
                                 size);

    const RenderGraphRenderer::Prepared prepared = renderer.prepare(10);
    ASSERT_EQ(prepared.layers.size(), kLayers + 1);
    EXPECT_TRUE(prepared.failure.isEmpty()) << prepared.failure.toStdString();
    int pictures = 0;
    for (const auto& layer : prepared.layers) {
        if (layer.picture.isNull())
            continue;
        ++pictures;
        EXPECT_EQ(layer.picture.size(), QSize(320, 180)) << "the decoded size, never a frame per layer";
    }
    EXPECT_EQ(pictures, kLayers / 4);

    const auto before = resetPeakMemory();
    const QImage frame = renderer.draw(prepared);
    ASSERT_EQ(frame.size(), size);
    EXPECT_EQ(frame.pixel(640, 360), qRgb(0, 0, 0)) << "the solid on top (black by default)";
    if (!before)
        GTEST_SKIP() << "this kernel does not let the test reset its peak memory";
    // The address checker keeps freed memory aside and pads every block: resident
    // memory says nothing about what the drawing holds.
    if (test::kUnderAddressSanitizer)
        GTEST_SKIP() << "resident memory is not measured under the address checker";
    const qint64 workingFrameKb = qint64(size.width()) * size.height() * 8 / 1024;
    EXPECT_LT(peakMemory() - *before, 8 * workingFrameKb) << "a working frame per layer would take " << kLayers;

    // Playing, every source layer decodes ahead: still a few decoded pictures per
    // layer, never a frame's worth.
    renderer.setReadAhead(4);
    const auto playing = resetPeakMemory();
    ASSERT_TRUE(playing);
    for (qint64 n = 11; n < 15; ++n)
        ASSERT_EQ(renderer.renderFrame(n).size(), size);
    EXPECT_LT(peakMemory() - *playing, 8 * workingFrameKb) << "a working frame per layer would take " << kLayers;
}

// Reading ahead changes when pictures are decoded, never which: playing forward,
// skipping frames, stepping back and seeking show exactly the frames a renderer
// that decodes each one when asked shows. The timeline has a cut, a dissolve, a
// scaled connected clip over both and a cut to another file (opened ahead of it)
// whose clip is slow motion that blends frames.
TEST_F(RenderGraphRendererTest, ReadingAheadShowsTheSameFramesWhateverIsAskedFor)
{
    Timeline t;
    t.frameRate = 30;
    const QString a = asset("A", fixtures.indexedH264Mp4());
    Clip first = clip("c1", a, 0, 30, 10);
    TransitionEffect dissolve;
    dissolve.type = QStringLiteral("crossfade");
    dissolve.durationFrames = 6;
    Clip second = clip("c2", a, 30, 30, 50);
    second.editDetails().transitionOut = dissolve;
    const QString b = asset("B", fixtures.indexedNtscMp4(), 30000.0 / 1001.0);
    Clip slow = clip("slow", b, 60, 20, 20);
    slow.editDetails().speed = 0.4;
    t.primaryStoryline = {first, second, slow};
    Clip over = clip("over", a, 5, 60, 40);
    over.layerIndex = 1;
    over.editDetails().transform.scale = 0.5;
    over.editDetails().transform.positionX = 40;
    over.editDetails().transform.positionY = 20;
    t.connectedClips = {over};
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, assets, request));

    const std::vector<qint64> asked = {0,  1,  2,  3,  5,  6,  9,  10, 11, 12, 8,  25, 26, 27, 28, 29, 30, 31, 33, 34,
                                       35, 36, 37, 57, 58, 59, 60, 61, 63, 70, 71, 72, 73, 74, 75, 14, 15, 16, 79};
    for (const QSize size : {QSize(320, 180), QSize(160, 90)}) {
        RenderGraphRenderer plain(graph, size);
        RenderGraphRenderer ahead(graph, size);
        ahead.setReadAhead(4);
        for (const qint64 frame : asked) {
            const RenderGraphRenderer::Prepared prepared = ahead.prepare(frame);
            EXPECT_TRUE(prepared.failure.isEmpty()) << prepared.failure.toStdString();
            ASSERT_EQ(ahead.draw(prepared), plain.renderFrame(frame)) << "frame " << frame << " at " << size.width();
            if (frame == 12)
                ahead.setReadAhead(0); // stepping back, as a paused viewer
            if (frame == 8)
                ahead.setReadAhead(4);
        }
    }
}

// A frame that is one untouched picture reaches an encoder as the decoder gave it
// (the exact code values, no trip through RGB); anything drawn on it, or a source
// the encoder cannot take as it is, goes through drawing.
TEST_F(RenderGraphRendererTest, OnlyAnUntouchedPictureKeepsItsDecodedFrame)
{
    const QString tagged = fixtures.flatColourMp4(100, 110, 140, QStringLiteral("bt709"), QStringLiteral("tv"));
    const QString fullRange = fixtures.flatColourMp4(100, 110, 140, QStringLiteral("smpte170m"), QStringLiteral("pc"));
    struct Case {
        const char* what;
        QString path;
        std::function<void(Clip&)> change;
        bool keepDecoded;
        bool expectDecoded;
        bool sizeKnown = true;
    };
    const std::vector<Case> cases = {
        {"plain cut", tagged, [](Clip&) {}, true, true},
        {"plain cut of a source not yet measured", tagged, [](Clip&) {}, true, true, false},
        {"not asked for", tagged, [](Clip&) {}, false, false},
        {"graded", tagged, [](Clip& c) { c.editDetails().effects = {brighterGrade()}; }, true, false},
        {"moved", tagged, [](Clip& c) { c.editDetails().transform.positionX = 8; }, true, false},
        {"faded", tagged, [](Clip& c) { c.editDetails().transform.opacity = 0.5; }, true, false},
        {"full-range source", fullRange, [](Clip&) {}, true, false},
    };
    for (const Case& c : cases) {
        assets.clear();
        const QString a = asset("F", c.path, 25);
        if (c.sizeKnown) {
            assets["F"].width = 64;
            assets["F"].height = 64;
        }
        Timeline t;
        t.frameRate = 25;
        Clip only = clip("c", a, 0, 5, 0);
        c.change(only);
        t.primaryStoryline = {only};
        RenderGraphBuilder::Request request;
        request.projectSize = QSize(64, 64);
        RenderGraphRenderer renderer(std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, assets, request)),
                                     QSize(64, 64));
        const RenderGraphRenderer::Prepared prepared = renderer.prepare(2, c.keepDecoded);
        ASSERT_TRUE(prepared.failure.isEmpty()) << c.what << ": " << prepared.failure.toStdString();
        const VideoPicture picture = renderer.drawPicture(prepared);
        ASSERT_FALSE(picture.isNull()) << c.what;
        EXPECT_EQ(picture.isDecodedFrame(), c.expectDecoded) << c.what;
        if (picture.isDecodedFrame()) {
            const AVFrame* frame = picture.decodedFrame();
            for (int y = 0; y < 64; y += 9)
                ASSERT_EQ(frame->data[0][y * frame->linesize[0] + y], 100) << c.what;
        } else {
            EXPECT_EQ(picture.image().size(), QSize(64, 64)) << c.what;
            EXPECT_EQ(picture.image().format(), QImage::Format_RGB32) << c.what;
        }
    }
}

// A source larger than the frame that fills it reaches an encoder as decoded, scaled
// to the frame's size in its own format, with the picture the drawing path shows.
TEST_F(RenderGraphRendererTest, ALargerSourceFillingTheFrameReachesAnEncoderScaledAsDecoded)
{
    const QString big = fixtures.sizedClip(640, 360);
    const QString a = asset("B", big);
    assets["B"].width = 640;
    assets["B"].height = 360;
    Timeline t;
    t.frameRate = 30;
    t.primaryStoryline = {clip("c", a, 0, 3, 0)};
    struct Case {
        const char* what;
        QSize project;
        QSize frame;
    };
    const Case cases[] = {
        {"the project's size", {320, 180}, {320, 180}},
        {"below the project's size", {640, 360}, {320, 180}},
        {"a quarter of the source", {320, 180}, {160, 90}},
    };
    for (const Case& c : cases) {
        RenderGraphBuilder::Request request;
        request.projectSize = c.project;
        const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, assets, request));
        RenderGraphRenderer encoding(graph, c.frame);
        const VideoPicture picture = encoding.drawPicture(encoding.prepare(1, true));
        ASSERT_TRUE(picture.isDecodedFrame()) << c.what;
        ASSERT_EQ(picture.size(), c.frame) << c.what;
        // Its luma against the drawn frame's, in BT.709 video range.
        const QImage drawn = RenderGraphRenderer(graph, c.frame).renderFrame(1);
        ASSERT_EQ(drawn.size(), c.frame) << c.what;
        const AVFrame* frame = picture.decodedFrame();
        double squared = 0;
        for (int y = 0; y < c.frame.height(); ++y)
            for (int x = 0; x < c.frame.width(); ++x) {
                const QRgb rgb = drawn.pixel(x, y);
                const double expected =
                    16 + 219 * (0.2126 * qRed(rgb) + 0.7152 * qGreen(rgb) + 0.0722 * qBlue(rgb)) / 255.0;
                const double d = frame->data[0][y * frame->linesize[0] + x] - expected;
                squared += d * d;
            }
        const double mse = squared / (c.frame.width() * c.frame.height());
        EXPECT_GT(10 * std::log10(255.0 * 255.0 / std::max(mse, 1e-9)), 30.0) << c.what;
    }
}

// A source larger than the frame that fills it is decoded at the frame's size and
// drawn as it is: the same picture as the whole source scaled down, in place. (The
// decoder's filter is not Qt's, so the pictures differ in fine detail; shifted by
// two pixels they would fall below 18 dB.)
TEST_F(RenderGraphRendererTest, ALargerSourceFillingTheFrameShowsTheWholePictureScaledDown)
{
    const QString big = fixtures.sizedClip(640, 360);
    const QString a = asset("B", big);
    assets["B"].width = 640;
    assets["B"].height = 360;
    Timeline t;
    t.frameRate = 30;
    t.primaryStoryline = {clip("c", a, 0, 3, 0)};
    auto whole = VideoFrameGenerator::open(big);
    ASSERT_TRUE(whole);
    (*whole)->setTolerance(MediaTime::zero(), MediaTime::zero());
    const auto source = (*whole)->copyImage(MediaTime::fromSeconds(1.5 / 30, 90000));
    ASSERT_TRUE(source);
    for (const QSize frame : {QSize(320, 180), QSize(160, 90)}) {
        RenderGraphBuilder::Request request;
        request.projectSize = QSize(320, 180);
        RenderGraphRenderer renderer(std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, assets, request)),
                                     frame);
        const QImage drawn = renderer.renderFrame(1);
        ASSERT_EQ(drawn.size(), frame);
        const QImage expected = source->scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(test::psnr(drawn, expected), 22.0) << frame.width();
    }
}

// A renderer keeps decoders for the clips it draws, not for every clip it has
// drawn: over a programme of many short clips, each from a file of its own, on two
// lanes, the decoders open stay within what one frame draws (the viewer keeps four
// more for scrubbing back), and a clip drawn again after its decoder closed shows
// the same picture as before.
TEST_F(RenderGraphRendererTest, DecodersOpenStayWithinWhatAFrameDrawsHoweverLongTheProgramme)
{
    const auto dir = test::makeTempDir();
    const QString source = fixtures.sizedClip(64, 36); // 3 frames
    constexpr int kClips = 24;
    constexpr qint64 kLength = 3;
    QStringList ids;
    for (int i = 0; i < kClips; ++i) {
        const QString path = dir->filePath(QStringLiteral("clip-%1.mp4").arg(i));
        ASSERT_TRUE(QFile::copy(source, path));
        ids << asset(QStringLiteral("A%1").arg(i), path);
    }
    Timeline t;
    t.frameRate = 30;
    for (int i = 0; i < kClips; ++i) {
        t.primaryStoryline.append(clip(QStringLiteral("s%1").arg(i), ids[i], i * kLength, kLength, 0));
        Clip over = clip(QStringLiteral("o%1").arg(i), ids[(i + 1) % kClips], i * kLength, kLength, 0);
        over.layerIndex = 1;
        over.editDetails().transform.scale = 0.5;
        t.connectedClips.append(over);
    }
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(64, 36);
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, assets, request));
    for (const bool viewer : {false, true}) {
        SCOPED_TRACE(viewer ? "viewer" : "export");
        RenderGraphRenderer renderer(graph, request.projectSize);
        renderer.setForViewer(viewer);
        const QImage first = renderer.renderFrame(0);
        ASSERT_FALSE(first.isNull());
        int most = 0;
        for (qint64 n = 0; n < kClips * kLength; ++n) {
            ASSERT_FALSE(renderer.renderFrame(n).isNull()) << n;
            most = std::max(most, renderer.decodersOpen());
        }
        EXPECT_LE(most, viewer ? 2 + 4 : 2) << "of " << 2 * kClips << " decoders the programme needs in turn";
        const QImage again = renderer.renderFrame(0);
        ASSERT_EQ(again.size(), first.size());
        EXPECT_EQ(again.convertToFormat(QImage::Format_RGB32), first.convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace
} // namespace oryn
