#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/TimelineExporter.h"
#include "Platform/Media/FrameDissolve.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <QHash>

#include <cmath>
#include <functional>

namespace oryn {
namespace {

using test::MediaFixtures;

// Clips at a speed, reversed or held play the same source frames in the viewer's
// composition and in the exported movie. The fixture numbers its 150 frames (30 fps,
// one key frame, B-frames, so playing backwards has to decode forward first).
class ClipSpeedPlaybackTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    MediaAsset source;

    void SetUp() override
    {
        source.id = QStringLiteral("A");
        source.name = QStringLiteral("Numbers");
        source.filePath = fixtures.indexedH264Mp4();
        source.frameRate = 30;
        source.durationFrames = 150;
        ASSERT_FALSE(source.filePath.isEmpty());
    }

    static Clip clip(const QString& id, qint64 start, qint64 duration, qint64 in, std::optional<double> speed = {},
                     bool reversed = false)
    {
        Clip c;
        c.id = id;
        c.assetId = QStringLiteral("A");
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceInFrame = in;
        c.sourceOutFrame = in + duration;
        c.editDetails().speed = speed;
        if (reversed)
            c.editDetails().reversed = true;
        return c;
    }

    // Slow motion shows whole source frames, not blends of neighbours.
    static Clip nearest(Clip c)
    {
        c.editDetails().retimeQuality = QStringLiteral("none");
        return c;
    }

    static Clip holdGap(qint64 start, qint64 duration)
    {
        Clip c;
        c.id = QStringLiteral("hold");
        c.type = NLEClipType::gap;
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceOutFrame = duration;
        c.editDetails().speed = 0.0;
        return c;
    }

    // The source frame numbers the viewer shows for output frames 0…count-1, asked
    // for as the viewer asks: at each frame's start.
    QList<int> viewerFrames(const Timeline& timeline, int count)
    {
        test::TimelinePictures pictures(timeline, {{source.id, source}});
        QList<int> shown;
        for (int n = 0; n < count; ++n)
            shown.append(MediaFixtures::decodeFrameIndex(pictures.frame(n)));
        return shown;
    }

    // The timeline exported as the export sheet does it: its render graph at full
    // size, from `in` to `out` when set, with the timeline's sound.
    QString exportMovie(const Timeline& timeline, const QString& name, std::optional<qint64> in = {},
                        std::optional<qint64> out = {})
    {
        const QHash<QString, MediaAsset> assets{{source.id, source}};
        RenderGraphBuilder::Request build;
        build.projectSize = QSize(320, 180);
        TimelineExportRequest request;
        request.pictures = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, build));
        request.pictureStartFrame = in.value_or(0);
        request.pictureEndFrame = out;
        request.soundTimeline = timeline;
        request.soundAssets = assets;
        request.outputPath = dir->filePath(name);
        request.renderSizeOverride = QSize(320, 180);
        request.frameRate = ExportFrameRate::fps30;
        request.qualityMode = ExportQualityMode::standard;
        const auto result = TimelineExporter::run(request);
        EXPECT_TRUE(result) << (result ? "" : result.error().description().toStdString());
        return result ? request.outputPath : QString();
    }

    static QList<int> movieFrames(const QString& path, int count)
    {
        QList<int> shown;
        auto generator = VideoFrameGenerator::open(path);
        EXPECT_TRUE(generator);
        if (!generator)
            return shown;
        (*generator)->setTolerance(MediaTime::zero(), MediaTime::zero());
        for (int n = 0; n < count; ++n) {
            auto image = (*generator)->copyImage(MediaTime::fromSeconds((n + 0.5) / 30.0, 90000));
            shown.append(image ? MediaFixtures::decodeFrameIndex(*image) : -1);
        }
        return shown;
    }

    static double streamSeconds(const QString& path, const char* stream)
    {
        return MediaFixtures::ffprobe(path, QStringLiteral("stream=duration"), {"-select_streams", stream}).toDouble();
    }
};

TEST_F(ClipSpeedPlaybackTest, ViewerAndExportShowTheSameRetimedFrames)
{
    struct Case {
        const char* name;
        QList<Clip> storyline;
        int frames; ///< programme length
        std::function<int(int)> expected; ///< source frame at output frame n
    } cases[] = {
        {"2x lasts half and shows every second frame",
         {clip("c", 0, 30, 10, 2.0)},
         30,
         [](int n) { return 10 + 2 * n; }},
        {"50% doubles", {nearest(clip("c", 0, 40, 10, 0.5))}, 40, [](int n) { return 10 + n / 2; }},
        {"negative speed plays backwards", {clip("c", 0, 30, 10, -1.0)}, 30, [](int n) { return 39 - n; }},
        {"reversed at 2x", {clip("c", 0, 20, 0, 2.0, true)}, 20, [](int n) { return 39 - 2 * n; }},
        {"speed 0 holds the first frame", {clip("c", 0, 15, 25, 0.0)}, 15, [](int) { return 25; }},
        {"a hold frame freezes the picture under it and the clip goes on after it",
         {clip("a", 0, 60, 0), holdGap(30, 15), clip("b", 75, 20, 100)},
         95,
         [](int n) {
             return n < 30 ? n : n < 45 ? 30 : n < 75 ? n - 15 : 100 + (n - 75);
         }},
        {"a hold frame at a cut freezes the next clip's first frame",
         {clip("a", 0, 20, 0), holdGap(20, 10), clip("b", 30, 20, 100, 2.0)},
         50,
         [](int n) { return n < 20 ? n
                         : n < 30  ? 100
                                   : 100 + 2 * (n - 30); }},
        {"a hold inside a reversed clip freezes the frame shown there",
         {clip("a", 0, 30, 10, -1.0), holdGap(10, 5)},
         35,
         [](int n) { return n < 10 ? 39 - n
                         : n < 15  ? 29
                                   : 44 - n; }},
    };
    int index = 0;
    for (const Case& c : cases) {
        Timeline timeline;
        timeline.frameRate = 30;
        timeline.primaryStoryline = c.storyline;
        QList<int> expected;
        for (int n = 0; n < c.frames; ++n)
            expected.append(c.expected(n));
        EXPECT_EQ(viewerFrames(timeline, c.frames), expected) << c.name;
        const QString movie = exportMovie(timeline, QStringLiteral("speed%1.mp4").arg(index++));
        ASSERT_FALSE(movie.isEmpty()) << c.name;
        EXPECT_EQ(movieFrames(movie, c.frames), expected) << c.name;
        // The picture and the sound both last the programme, so they stay in sync.
        EXPECT_NEAR(streamSeconds(movie, "v"), c.frames / 30.0, 0.04) << c.name;
        EXPECT_NEAR(streamSeconds(movie, "a"), c.frames / 30.0, 0.05) << c.name;
    }
}

// At 29.97 frames per second no time is a whole number of ticks of the editor's
// timescale; the frames picked are exact all the same.
TEST_F(ClipSpeedPlaybackTest, TheViewerPicksExactFramesAtNtscRates)
{
    source.filePath = fixtures.indexedNtscMp4();
    source.frameRate = 29.97;
    struct Case {
        const char* name;
        Clip clip;
        std::function<int(int)> expected;
    } cases[] = {
        {"2x", clip("c", 0, 40, 7, 2.0), [](int n) { return 7 + 2 * n; }},
        {"50%", nearest(clip("c", 0, 40, 7, 0.5)), [](int n) { return 7 + n / 2; }},
        {"reversed", clip("c", 0, 40, 7, -1.0), [](int n) { return 46 - n; }},
        {"reversed at 3x", clip("c", 0, 30, 0, 3.0, true), [](int n) { return 89 - 3 * n; }},
        {"hold", clip("c", 0, 10, 33, 0.0), [](int) { return 33; }},
    };
    for (const Case& c : cases) {
        Timeline timeline;
        timeline.frameRate = 29.97;
        timeline.primaryStoryline = {c.clip};
        const int count = int(c.clip.durationFrames);
        QList<int> expected;
        for (int n = 0; n < count; ++n)
            expected.append(c.expected(n));
        EXPECT_EQ(viewerFrames(timeline, count), expected) << c.name;
    }
}

// By default slow motion blends: a frame halfway between two source frames is an
// even mix of both, in the viewer and in the export alike.
TEST_F(ClipSpeedPlaybackTest, SlowMotionBlendsNeighbouringFramesByDefault)
{
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.primaryStoryline = {clip("c", 0, 20, 10, 0.25)};
    test::TimelinePictures viewer(timeline, {{source.id, source}});
    const QString movie = exportMovie(timeline, QStringLiteral("blend.mp4"));
    ASSERT_FALSE(movie.isEmpty());
    auto exported = VideoFrameGenerator::open(movie);
    ASSERT_TRUE(exported);
    auto original = VideoFrameGenerator::open(source.filePath);
    ASSERT_TRUE(original);
    auto sourceFrame = [&](int index) {
        return (*original)
            ->copyImage(MediaTime::fromSeconds((index + 0.5) / 30.0, 90000))
            ->convertToFormat(QImage::Format_RGB32);
    };
    for (int n = 0; n < 16; ++n) {
        const int j = 10 + n / 4;
        const float weight = float(n % 4) / 4.0f;
        const QImage expected = weight == 0.0f
            ? sourceFrame(j)
            : weightedSum({sourceFrame(j), sourceFrame(j + 1)}, {1.0f - weight, weight});
        const QImage shown = viewer.frame(n);
        EXPECT_LT(MediaFixtures::greyDifference(shown, expected), 0.5) << n;
        const QImage written = *(*exported)->copyImage(MediaTime::fromSeconds((n + 0.5) / 30.0, 90000));
        EXPECT_LT(MediaFixtures::greyDifference(written, expected), 3.0) << n;
        // A mix is not either neighbour.
        if (weight > 0.0f) {
            EXPECT_GT(MediaFixtures::greyDifference(shown, sourceFrame(j)), 2.0) << n;
            EXPECT_GT(MediaFixtures::greyDifference(shown, sourceFrame(j + 1)), 2.0) << n;
        }
    }
}

// Marks cut retimed clips in timeline time: the movie from the in mark to the out
// mark shows what the viewer shows there (a reversed clip cut at its start loses the
// end of its source range, which it plays first).
TEST_F(ClipSpeedPlaybackTest, MarksCutRetimedClipsInTimelineTime)
{
    struct Case {
        const char* name;
        Clip clip;
        std::optional<qint64> in, out;
        std::function<int(int)> expected; ///< source frame at movie frame n
    } cases[] = {
        {"2x from frame 10", clip("c", 0, 30, 30, 2.0), 10, std::nullopt, [](int n) { return 50 + 2 * n; }},
        {"reversed, first 10 frames cut", clip("c", 0, 30, 30, -1.0), 10, std::nullopt, [](int n) { return 49 - n; }},
        {"reversed at half speed, last 10 cut", nearest(clip("c", 0, 30, 30, 0.5, true)), std::nullopt, 20,
         [](int n) { return 44 - n / 2; }},
        {"held", clip("c", 0, 30, 30, 0.0), 5, 25, [](int) { return 30; }},
    };
    int index = 0;
    for (const Case& c : cases) {
        Timeline timeline;
        timeline.frameRate = 30;
        timeline.primaryStoryline = {c.clip};
        const int frames = int(c.out.value_or(30) - c.in.value_or(0));
        const QString movie = exportMovie(timeline, QStringLiteral("marks%1.mp4").arg(index++), c.in, c.out);
        ASSERT_FALSE(movie.isEmpty()) << c.name;
        EXPECT_NEAR(streamSeconds(movie, "v"), frames / 30.0, 0.04) << c.name;
        QList<int> expected;
        for (int n = 0; n < frames; ++n)
            expected.append(c.expected(n));
        EXPECT_EQ(movieFrames(movie, frames), expected) << c.name;
    }
}

// Speed presets keep the duration and change how much source plays; a clip whose
// file runs out at its speed ends with the file rather than stretching its last frame.
TEST_F(ClipSpeedPlaybackTest, AClipThatRunsOutOfSourceEndsWithItsFile)
{
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.primaryStoryline = {clip("c", 0, 60, 120, 2.0)};
    EXPECT_EQ(test::TimelinePictures(timeline, {{source.id, source}}).graph().lengthFrames(), 15);
    const QString movie = exportMovie(timeline, QStringLiteral("short.mp4"));
    ASSERT_FALSE(movie.isEmpty());
    EXPECT_NEAR(streamSeconds(movie, "v"), 0.5, 0.04);
    const QList<int> frames = movieFrames(movie, 15);
    for (int n = 0; n < 15; ++n)
        EXPECT_EQ(frames[n], 120 + 2 * n) << n;
}

} // namespace
} // namespace oryn
