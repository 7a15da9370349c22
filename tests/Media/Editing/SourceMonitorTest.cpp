// The source monitor shows the loaded asset's own decoded frames at the source
// position, counts its timecode at the asset's rate, and hands the marks to the
// insert callbacks unchanged.

#include "Core/Models/Project/Project.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Editing/SourceMonitorModel.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"

#include <QSignalSpy>

#include <cmath>
#include <tuple>

namespace oryn::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The model tests put a one-clip project into a store, load the selected clip into a new monitor
// model, drive its transport and read back position, marks, timecode or picture. Loading has to
// come first: it converts the clip's source range from timeline frames to the asset's own frames
// and puts the position on the in mark. Positions change at once but pictures arrive later, so a
// test that needs a particular picture waits for it through pictureAt. The frame number readable
// in each fixture picture tells which frame is really shown.
class SourceMonitor : public StoreTest {
protected:
    /// One clip of `asset` over source [in, out), on a timeline at `timelineRate`
    /// (the asset's own rate when 0), selected.
    std::unique_ptr<EditorStore> storeWith(const MediaAsset& asset, qint64 in, qint64 out, double timelineRate = 0)
    {
        // The clip starts at timeline frame 0 and is as long as its source range, so it plays at
        // normal speed.
        Clip c = clip(QStringLiteral("c1"), 0, out - in);
        c.assetId = asset.id;
        c.sourceInFrame = in;
        c.sourceOutFrame = out;
        Timeline t = timeline(QStringLiteral("T"), {c});
        // This rate decides how the clip's source range is read: at the asset's own rate the marks
        // equal in and out, at another rate they are converted.
        t.frameRate = timelineRate > 0 ? timelineRate : asset.frameRate;
        Project p = project({t});
        p.mediaAssets = {asset};
        auto store = makeStore(p);
        store->setSelectedClipIDs({QStringLiteral("c1")});
        return store;
    }

    static MediaAsset assetOf(const QString& path, double rate, qint64 frames)
    {
        MediaAsset a;
        a.id = QStringLiteral("A1");
        a.name = QStringLiteral("Interview");
        a.filePath = path;
        a.frameRate = rate;
        a.durationFrames = frames;
        return a;
    }

    /// Waits on the player's signals until the source picture is the frame at the position.
    static QImage pictureAt(SourceMonitorModel& model, qint64 frame)
    {
        // The loop looks at the picture before it waits, so a frame that is already there costs no
        // wait. At most 100 waits are made; after that the last picture is returned as it is, and
        // the caller's own check reports the mismatch.
        QSignalSpy spy(&model, &SourceMonitorModel::changed);
        for (int i = 0; i < 100 && MediaFixtures::decodeFrameIndex(model.sourcePicture()) != frame; ++i)
            spy.wait(600'000);
        return model.sourcePicture();
    }

    // Playback reads its time from here, so it moves on only when a test advances the clock, not
    // with the speed of the machine.
    FakeScheduler clock;
};

TEST_F(SourceMonitor, ShowsTheAssetsOwnFramesAtTheSourcePosition)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const struct {
        QString rate;
        double fps;
    } cases[] = {{QStringLiteral("25"), 25.0}, {QStringLiteral("30000/1001"), 30000.0 / 1001.0}};
    for (const auto& c : cases) {
        const QString movie = fixtures.indexedAtRate(c.rate, 90, 30);
        const QList<QImage> reference = ffmpegFrames(movie, QSize(320, 180));
        ASSERT_EQ(reference.size(), 90) << c.rate.toStdString();
        auto store = storeWith(assetOf(movie, c.fps, 90), 10, 70);
        SourceMonitorModel model(*store, clock, nullptr, nullptr);
        ASSERT_TRUE(model.loadSourceFromSelection());
        EXPECT_EQ(model.sourceFrame(), 10);
        // Forward within a group, back across a key frame, far forward.
        for (qint64 frame : {10, 11, 12, 47, 3, 88}) {
            // Half a frame is added so that the pointer lands in the middle of the frame's share
            // of the width. Frame 10 gives x = 10.5 / 90 * 200 = 23.33, which maps back to 10.5
            // and so to frame 10; aiming at the exact edge could round down to frame 9.
            model.scrubSource((double(frame) + 0.5) / 90.0 * 200.0, 200.0);
            ASSERT_EQ(model.sourceFrame(), frame);
            const QImage shown = pictureAt(model, frame).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(MediaFixtures::decodeFrameIndex(shown), frame) << c.rate.toStdString();
            // The index shows that it is the right frame; the signal-to-noise ratio also demands
            // that its pixels are close to ffmpeg's decoding.
            EXPECT_GE(psnr(shown, reference.at(frame)), 40.0) << c.rate.toStdString() << " frame " << frame;
        }
    }
}

TEST_F(SourceMonitor, PlayPlaysTheSourceOnItsOwnClock)
{
    MediaFixtures fixtures(fixtureCacheDir());
    auto store = storeWith(assetOf(fixtures.indexedAtRate(QStringLiteral("25"), 90, 30), 25.0, 90), 10, 70, 30);
    SourceMonitorModel model(*store, clock, nullptr, nullptr);
    ASSERT_TRUE(model.loadSourceFromSelection());
    // The start is read from the model, not taken as 10, because the timeline runs at 30 and the
    // asset at 25, so loading converts the clip's in point.
    const qint64 start = model.sourceFrame();
    model.sourceTogglePlay();
    EXPECT_TRUE(model.isSourcePlaying());
    for (int tick = 0; tick < 10; ++tick) {
        clock.advance(40); // one frame at 25 fps
        // Events queued by the clock step are handled before the next step, as they would be
        // between ticks in the running program.
        QCoreApplication::processEvents();
    }
    model.sourceTogglePlay();
    EXPECT_FALSE(model.isSourcePlaying());
    // Ten steps of 40 ms are worth ten frames; only half of them are demanded, which leaves room
    // for ticks that do not move the position.
    EXPECT_GE(model.sourceFrame(), start + 5);
    EXPECT_EQ(store->playheadFrame(), 0) << "the program playhead stays";
    const qint64 stopped = model.sourceFrame();
    // The picture may still be behind when playback stops, so the check waits until it has caught
    // up with the resting position.
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(pictureAt(model, stopped)), stopped);
}

TEST_F(SourceMonitor, TimecodesUseTheAssetsRateOnTheSourceSide)
{
    MediaFixtures fixtures(fixtureCacheDir());
    auto store = storeWith(assetOf(fixtures.indexedAtRate(QStringLiteral("25"), 90, 30), 25.0, 90), 0, 50, 30);
    SourceMonitorModel model(*store, clock, nullptr, nullptr);
    ASSERT_TRUE(model.loadSourceFromSelection());
    // The timeline runs at 30: frame 50 of the 25 fps source is two seconds in.
    EXPECT_EQ(model.sourceTimecode(50), QStringLiteral("00:00:02:00"));
    // The same number read at the timeline's rate is 50 = 1 * 30 + 20, one second and 20 frames.
    EXPECT_EQ(model.programTimecode(50), QStringLiteral("00:00:01:20"));
    // The one formatter counts 30 frames per timecode second at 29.97.
    EXPECT_EQ(SourceMonitorModel::timecode(30, 30000.0 / 1001.0), QStringLiteral("00:00:01:00"));
    // A rate that is not a number falls back to 30 frames per second: 1799 = 59 * 30 + 29.
    EXPECT_EQ(SourceMonitorModel::timecode(1799, std::nan("")), QStringLiteral("00:00:59:29"));
}

TEST_F(SourceMonitor, TheClipsRangeBecomesMarksInTheAssetsOwnFrames)
{
    MediaFixtures fixtures(fixtureCacheDir());
    // On a 30 fps timeline the clip plays 1 s … 2 s of a 25 fps asset.
    auto store = storeWith(assetOf(fixtures.indexedAtRate(QStringLiteral("25"), 90, 30), 25.0, 90), 30, 60, 30);
    SourceMonitorModel model(*store, clock, nullptr, nullptr);
    ASSERT_TRUE(model.loadSourceFromSelection());
    // Timeline frame 30 at 30 fps is 1 s, which is frame 25 of the asset; the out point 60 becomes
    // 50 in the same way.
    EXPECT_EQ(model.sourceInFrame(), 25);
    EXPECT_EQ(model.sourceOutFrame(), 50);
    EXPECT_EQ(model.sourceFrame(), 25);
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(pictureAt(model, 25)), 25)
        << "the frame the timeline shows at the clip's start";
}

TEST_F(SourceMonitor, InsertAndOverwriteHandTheMarksUnchanged)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const MediaAsset asset = assetOf(fixtures.indexedAtRate(QStringLiteral("25"), 90, 30), 25.0, 90);
    // Without a timeline rate the timeline takes the asset's 25 fps, so the marks start as exactly
    // 12 and 40.
    auto store = storeWith(asset, 12, 40);
    SourceMonitorModel model(*store, clock, nullptr, nullptr);
    QList<std::tuple<QString, QString, qint64, qint64>> calls;
    model.setCallbacks(
        [&](const MediaAsset& a, qint64 in, qint64 out) {
            calls.append({u"insert"_s, a.id, in, out});
        },
        [&](const MediaAsset& a, qint64 in, qint64 out) {
            calls.append({u"overwrite"_s, a.id, in, out});
        });
    model.insert(); // nothing loaded yet
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_TRUE(model.loadSourceFromSelection());
    model.insert();
    model.scrubSource(5.0 / 90 * 100, 100); // frame 5
    // The out mark takes the current position, 5, while the in mark stays at 12; the model neither
    // swaps nor clamps them.
    model.setOut(); // an out before the in is handed on as it stands
    model.overwrite();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], std::make_tuple(u"insert"_s, u"A1"_s, qint64(12), qint64(40)));
    EXPECT_EQ(calls[1], std::make_tuple(u"overwrite"_s, u"A1"_s, qint64(12), qint64(5)));
}

TEST_F(SourceMonitor, AMissingFileIsOfflineAndTheTransportStillWorks)
{
    auto store = storeWith(assetOf(QStringLiteral("/nonexistent/clip.mov"), 24.0, 100), 0, 48);
    SourceMonitorModel model(*store, clock, nullptr, nullptr);
    ASSERT_TRUE(model.loadSourceFromSelection());
    EXPECT_TRUE(model.isSourceOffline());
    model.sourceToEnd();
    // The end position is the frame count, one past the last frame, so a step back is needed to
    // reach frame 99.
    EXPECT_EQ(model.sourceFrame(), 100);
    model.sourceStepBack();
    model.setIn();
    EXPECT_EQ(model.sourceInFrame(), 99);
    // Marks and position rely on the asset's stored length alone; only the picture needs the file.
    EXPECT_TRUE(model.sourcePicture().isNull());
}

TEST_F(SourceMonitor, ThePointerRuleClampsToTheFrames)
{
    // The pointer's share of the width is scaled to the frame count and cut to a whole frame:
    // 199.9 / 200 * 100 = 99.95 gives 99. Positions outside the width stop at the first or last
    // frame. An empty width, an empty source and a position that is not a number all give 0, and
    // 1e300 must be limited before it becomes an integer, which could not hold it.
    const struct {
        double x;
        double width;
        qint64 frames;
        qint64 expected;
    } cases[] = {{199.9, 200, 100, 99}, {0.5, 200, 100, 0}, {-30, 200, 100, 0},  {500, 200, 100, 99},
                 {10, 0, 100, 0},       {10, 200, 0, 0},    {1e300, 1, 100, 99}, {std::nan(""), 200, 100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SourceMonitorModel::frameAt(c.x, c.width, c.frames), c.expected) << c.x << " " << c.width;
}

} // namespace
} // namespace oryn::test
