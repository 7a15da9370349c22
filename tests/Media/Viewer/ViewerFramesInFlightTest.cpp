// Playing a timeline forward, the viewer's player draws the frame asked for and
// the next one at once. What it shows must not change for that: each playhead's
// own frame, in order, the same bytes one thread draws; a frame given up by a seek
// or an edit is never shown; a player going away waits for the draws it started.

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/Composition.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace oryn {
namespace {

using test::MediaFixtures;

constexpr QSize kProject(320, 180);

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
    a.width = kProject.width();
    a.height = kProject.height();
    return a;
}

Effect gradeOf(double exposure, double saturation)
{
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {{QStringLiteral("exposure"), CodableValue(exposure)},
                        {QStringLiteral("saturation"), CodableValue(saturation)}};
    return grade;
}

/// Holds the draws of chosen frames at the overlay, painted last in every draw:
/// a held draw says so and waits until the test lets it go.
struct DrawGate {
    QMutex mutex;
    std::map<qint64, int> held; // guarded by mutex: frame → draws of it still to hold
    std::map<qint64, int> painted; // guarded by mutex: frame → draws of it begun
    std::map<qint64, int> ended; // guarded by mutex: frame → draws of it past the gate
    QSemaphore entered;
    QSemaphore release;
    QSemaphore passed; // one per draw past the gate
    std::atomic<int> painting{0};

    void hold(qint64 frame)
    {
        const QMutexLocker lock(&mutex);
        ++held[frame];
    }
    void paint(qint64 frame)
    {
        ++painting;
        bool wait = false;
        {
            const QMutexLocker lock(&mutex);
            ++painted[frame];
            if (auto it = held.find(frame); it != held.end() && it->second > 0) {
                --it->second;
                wait = true;
            }
        }
        if (wait) {
            entered.release();
            // A test that fails before letting a held draw go must not hang in the
            // player's destructor, which waits for it.
            (void)release.tryAcquire(1, 120'000);
        }
        --painting;
        {
            const QMutexLocker lock(&mutex);
            ++ended[frame];
        }
        passed.release();
    }
    int drawsOf(qint64 frame)
    {
        const QMutexLocker lock(&mutex);
        const auto it = painted.find(frame);
        return it == painted.end() ? 0 : it->second;
    }
    /// Waits (on the gate's semaphore) until a draw of every frame of first … last
    /// has gone past the gate.
    bool drawsEnd(qint64 first, qint64 last)
    {
        const auto all = [&] {
            const QMutexLocker lock(&mutex);
            for (qint64 f = first; f <= last; ++f)
                if (!ended.contains(f))
                    return false;
            return true;
        };
        while (!all())
            if (!passed.tryAcquire(1, 20000))
                return all();
        return true;
    }
};

class ViewerFramesInFlight : public ::testing::Test {
protected:
    void SetUp() override
    {
        MediaFixtures fixtures(test::fixtureCacheDir());
        const QString blue = lossless(fixtures, QStringLiteral("transition_blue"),
                                      QStringLiteral("testsrc2=s=320x180:r=30:d=4,colorchannelmixer=rr=0.2:gg=0.2"));
        const QString red = lossless(fixtures, QStringLiteral("transition_red"),
                                     QStringLiteral("testsrc2=s=320x180:r=30:d=4,colorchannelmixer=gg=0.2:bb=0.2"));
        const QString green =
            lossless(fixtures, QStringLiteral("frames_in_flight_green"),
                     QStringLiteral("color=c=0x14B43C:s=320x180:r=30:d=4,drawbox=x=100:y=40:w=90:h=100:"
                                    "color=0xC89070:t=fill"));
        ASSERT_FALSE(blue.isEmpty());
        ASSERT_FALSE(red.isEmpty());
        ASSERT_FALSE(green.isEmpty());
        for (const auto& [id, path] : {std::pair{"blue", blue}, std::pair{"red", red}, std::pair{"green", green}})
            assets.insert(QString::fromLatin1(id), assetOf(QString::fromLatin1(id), path));
        engine.configure(30, 90);
        // Draws held at the gate keep their pool threads; the frames drawn beside them
        // need threads of their own, whatever the machine's core count.
        computeThreads = WorkPools::computeThreads();
        WorkPools::setComputeThreads(ViewerPlayer::kMostFramesAhead + 2);
    }
    void TearDown() override { WorkPools::setComputeThreads(computeThreads); }

    std::shared_ptr<const RenderGraph> graphOf(const Timeline& timeline, DrawGate* gate = nullptr) const
    {
        RenderGraphBuilder::Request request;
        request.projectSize = kProject;
        if (gate)
            request.overlays.append(
                {QStringLiteral("gate"), [gate](QPainter&, QSize, qint64 frame) { gate->paint(frame); }});
        return std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    }

    /// A graded clip, blue for 90 frames.
    Timeline graded() const
    {
        Clip c = test::withSource(test::clipAt("g", 0, 90), 10, 100);
        c.assetId = QStringLiteral("blue");
        c.editDetails().effects = {gradeOf(15, 30)};
        return test::timelineOf({c});
    }

    /// Blue under red multiplied at 60 % under a keyed green screen.
    Timeline keyedAndBlended() const
    {
        Clip base = test::withSource(test::clipAt("base", 0, 90), 0, 90);
        base.assetId = QStringLiteral("blue");
        Clip multiplied = test::withSource(test::clipAt("mul", 0, 90, 1), 5, 95);
        multiplied.assetId = QStringLiteral("red");
        multiplied.editDetails().transform.blendMode = QStringLiteral("Multiply");
        multiplied.editDetails().transform.opacity = 0.6;
        Clip keyed = test::withSource(test::clipAt("key", 0, 90, 2), 0, 90);
        keyed.assetId = QStringLiteral("green");
        KeyerParams key;
        key.keyHue = 135;
        key.hueRange = 30;
        key.softness = 0.05;
        keyed.editDetails().effects = {key.toEffect()};
        return test::timelineOf({base}, {multiplied, keyed}, 90);
    }

    /// Blue wiped into red over frames 30–59, red graded.
    Timeline transition() const
    {
        Clip a = test::withSource(test::clipAt("a", 0, 45), 20, 65);
        a.assetId = QStringLiteral("blue");
        TransitionEffect wipe;
        wipe.type = QStringLiteral("wipe_left");
        wipe.durationFrames = 30;
        a.editDetails().transitionOut = wipe;
        Clip b = test::withSource(test::clipAt("b", 45, 45), 30, 75);
        b.assetId = QStringLiteral("red");
        b.editDetails().effects = {gradeOf(-10, 20)};
        return test::timelineOf({a, b});
    }

    /// Waits (on signals) until the player shows the engine's playhead.
    bool showsPlayhead(ViewerPlayer& player)
    {
        QSignalSpy spy(&player, &ViewerPlayer::frameReady);
        for (int i = 0; i < 50 && player.currentFrame().frame != engine.playheadFrame(); ++i)
            spy.wait(600'000);
        return player.currentFrame().frame == engine.playheadFrame();
    }

    /// Waits (on signals) until `shown` holds `count` frames.
    static bool framesArrive(ViewerPlayer& player, const QList<qint64>& shown, qsizetype count)
    {
        QSignalSpy spy(&player, &ViewerPlayer::frameReady);
        for (int i = 0; i < 50 && shown.size() < count; ++i)
            spy.wait(600'000);
        return shown.size() >= count;
    }

    /// One frame further on the clock, and its picture shown.
    bool tick(ViewerPlayer& player)
    {
        clock.advance(34);
        QCoreApplication::processEvents();
        return showsPlayhead(player);
    }

    QHash<QString, MediaAsset> assets;
    int computeThreads = 0;
    FakeScheduler clock;
    PlaybackEngine engine{clock};
};

// Graded, keyed and blended, and a transition: played forward, every frame shown is
// the playhead's, in rising order, and equal byte for byte to the frame one thread
// draws on its own, including the frames drawn beside another.
TEST_F(ViewerFramesInFlight, PlayedFramesComeInOrderAndEqualTheSingleThreadDrawing)
{
    const std::vector<std::pair<const char*, Timeline>> cases{
        {"graded", graded()}, {"keyed and blended", keyedAndBlended()}, {"transition", transition()}};
    for (const auto& [name, timeline] : cases) {
        SCOPED_TRACE(name);
        const auto pictures = graphOf(timeline);
        RenderGraphRenderer reference(pictures, kProject);
        reference.setForViewer(true);
        engine.seek(20);
        ViewerPlayer player(engine);
        player.setPlaysSound(false);
        player.setSource(std::make_shared<const Composition>());
        player.setPictures(pictures);
        ASSERT_TRUE(showsPlayhead(player));
        QList<qint64> shown;
        QObject::connect(&player, &ViewerPlayer::frameReady, &player, [&](qint64 frame) { shown.append(frame); });
        engine.togglePlayPause();
        ASSERT_TRUE(engine.isPlaying());
        for (int i = 0; i < 24; ++i) {
            ASSERT_TRUE(tick(player)) << "frame " << engine.playheadFrame();
            if (i % 4 == 0 || (engine.playheadFrame() >= 30 && engine.playheadFrame() < 36)) {
                const QImage expected = reference.renderFrame(engine.playheadFrame());
                ASSERT_EQ(player.currentFrame().picture.format(), expected.format());
                EXPECT_TRUE(player.currentFrame().picture == expected) << "frame " << engine.playheadFrame();
            }
        }
        engine.pause();
        ASSERT_TRUE(showsPlayhead(player));
        EXPECT_TRUE(player.currentFrame().picture == reference.renderFrame(engine.playheadFrame()));
        ASSERT_FALSE(shown.isEmpty());
        for (qsizetype i = 1; i < shown.size(); ++i)
            EXPECT_LT(shown[i - 1], shown[i]) << "shown " << i;
    }
}

// The frame after the playhead is drawn beside the playhead's own: the draw of one
// waits at the gate until the draw of the next has begun.
TEST_F(ViewerFramesInFlight, TheNextFrameDrawsBesideTheOneAskedFor)
{
    DrawGate gate;
    const auto pictures = graphOf(graded(), &gate);
    engine.seek(10);
    ViewerPlayer player(engine);
    player.setPlaysSound(false);
    player.setSource(std::make_shared<const Composition>());
    player.setPictures(pictures);
    ASSERT_TRUE(showsPlayhead(player));
    gate.hold(11);
    gate.hold(12);
    engine.togglePlayPause();
    clock.advance(34);
    QCoreApplication::processEvents();
    ASSERT_EQ(engine.playheadFrame(), 11);
    // Both are drawing at once, or the second would never enter.
    ASSERT_TRUE(gate.entered.tryAcquire(2, 20000));
    gate.release.release(2);
    ASSERT_TRUE(showsPlayhead(player));
    engine.pause();
}

// A seek and an edit while the frame after the playhead is held mid-draw: the held
// frame is never shown, and what is shown is the new playhead's picture of the
// pictures now current.
TEST_F(ViewerFramesInFlight, ASeekOrAnEditMidFlightNeverShowsAFrameGivenUp)
{
    DrawGate gate;
    const Timeline before = graded();
    Timeline after = before;
    after.primaryStoryline[0].editDetails().effects = {gradeOf(-20, -40)};
    const auto oldPictures = graphOf(before, &gate);
    const auto newPictures = graphOf(after, &gate);
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "seek");
        engine.seek(10);
        ViewerPlayer player(engine);
        player.setPlaysSound(false);
        player.setSource(std::make_shared<const Composition>());
        player.setPictures(oldPictures);
        ASSERT_TRUE(showsPlayhead(player));
        QList<qint64> shown;
        QObject::connect(&player, &ViewerPlayer::frameReady, &player, [&](qint64 frame) { shown.append(frame); });
        gate.hold(12); // drawn ahead while 11 is asked for
        engine.togglePlayPause();
        ASSERT_TRUE(tick(player));
        ASSERT_EQ(engine.playheadFrame(), 11);
        ASSERT_TRUE(gate.entered.tryAcquire(1, 20000));
        const qsizetype seen = shown.size();
        if (edit)
            player.setPictures(newPictures);
        else
            engine.seek(60);
        const qint64 target = engine.playheadFrame();
        ASSERT_TRUE(framesArrive(player, shown, seen + 1));
        gate.release.release();
        // The held draw ends; the next frame asked for is still the playhead's.
        engine.pause();
        player.requestCurrentFrame();
        ASSERT_TRUE(framesArrive(player, shown, seen + 2));
        EXPECT_FALSE(shown.contains(12)) << "the frame given up was shown";
        EXPECT_EQ(shown.last(), target);
        RenderGraphRenderer reference(edit ? newPictures : oldPictures, kProject);
        reference.setForViewer(true);
        EXPECT_TRUE(player.currentFrame().picture == reference.renderFrame(target));
    }
}

// A player destroyed while frames are in flight waits for the draw that is going and
// leaves nothing drawing behind it.
TEST_F(ViewerFramesInFlight, APlayerGoingAwayWaitsForItsFramesInFlight)
{
    DrawGate gate;
    const auto pictures = graphOf(graded(), &gate);
    engine.seek(10);
    auto player = std::make_unique<ViewerPlayer>(engine);
    player->setPlaysSound(false);
    player->setSource(std::make_shared<const Composition>());
    player->setPictures(pictures);
    ASSERT_TRUE(showsPlayhead(*player));
    gate.hold(12);
    engine.togglePlayPause();
    ASSERT_TRUE(tick(*player));
    ASSERT_TRUE(gate.entered.tryAcquire(1, 20000));
    // The frames after the held one are drawn ahead up to the bound, then nothing more.
    ASSERT_TRUE(gate.drawsEnd(13, 10 + ViewerPlayer::mostFramesAhead(kProject)));
    ASSERT_EQ(gate.painting.load(), 1);
    // Let the held draw go from another thread while the player goes away.
    std::thread opener([&] { gate.release.release(); });
    player.reset();
    EXPECT_EQ(gate.painting.load(), 0);
    opener.join();
    engine.pause();
    QCoreApplication::processEvents();
}

// Playing forward, the frames after the playhead are drawn ahead, up to the bound,
// and each is shown when its turn comes without being drawn again; frames the
// playhead jumps over are let go and never shown.
TEST_F(ViewerFramesInFlight, FramesAreDrawnAheadShownInTurnAndLetGoWhenPassed)
{
    DrawGate gate;
    const auto pictures = graphOf(graded(), &gate);
    RenderGraphRenderer reference(graphOf(graded()), kProject);
    reference.setForViewer(true);
    const int bound = ViewerPlayer::mostFramesAhead(kProject);
    ASSERT_EQ(bound, ViewerPlayer::kMostFramesAhead);
    engine.seek(10);
    ViewerPlayer player(engine);
    player.setPlaysSound(false);
    player.setSource(std::make_shared<const Composition>());
    player.setPictures(pictures);
    ASSERT_TRUE(showsPlayhead(player));
    QList<qint64> shown;
    QObject::connect(&player, &ViewerPlayer::frameReady, &player, [&](qint64 frame) { shown.append(frame); });
    engine.togglePlayPause();
    ASSERT_TRUE(tick(player));
    ASSERT_EQ(engine.playheadFrame(), 11);
    // Without another request the frames after 11 are drawn, as many as the bound holds.
    const qint64 last = 11 + bound - 1;
    ASSERT_TRUE(gate.drawsEnd(12, last));
    QList<qint64> expectedAhead;
    for (qint64 f = 12; f <= last; ++f)
        expectedAhead.append(f);
    EXPECT_EQ(player.framesAhead(), expectedAhead);
    EXPECT_EQ(gate.drawsOf(last + 1), 0);
    for (qint64 f = 12; f <= 14; ++f) {
        ASSERT_TRUE(tick(player));
        ASSERT_EQ(engine.playheadFrame(), f);
        EXPECT_EQ(gate.drawsOf(f), 1) << "frame " << f << " was drawn again to be shown";
        EXPECT_TRUE(player.currentFrame().picture == reference.renderFrame(f)) << "frame " << f;
    }
    // A jump forward while playing: the frames before the new playhead are let go.
    engine.seek(17);
    ASSERT_TRUE(showsPlayhead(player));
    EXPECT_EQ(gate.drawsOf(17), 1);
    EXPECT_TRUE(player.currentFrame().picture == reference.renderFrame(17));
    for (const qint64 f : player.framesAhead())
        EXPECT_GT(f, 17) << "a passed frame is still held";
    EXPECT_FALSE(shown.contains(15));
    EXPECT_FALSE(shown.contains(16));
    EXPECT_LE(player.mostFramesHeldAhead(), bound);
    engine.pause();
}

// Pressing play draws the first frames before the first tick asks for them, and
// shows nothing until it does.
TEST_F(ViewerFramesInFlight, PressingPlayDrawsTheFirstFramesBeforeTheyAreAskedFor)
{
    DrawGate gate;
    const auto pictures = graphOf(graded(), &gate);
    const int bound = ViewerPlayer::mostFramesAhead(kProject);
    engine.seek(10);
    ViewerPlayer player(engine);
    player.setPlaysSound(false);
    player.setSource(std::make_shared<const Composition>());
    player.setPictures(pictures);
    ASSERT_TRUE(showsPlayhead(player));
    const qint64 rendered = player.renderedCount();
    const qint64 dropped = player.droppedCount();
    engine.togglePlayPause();
    ASSERT_TRUE(gate.drawsEnd(11, 10 + bound));
    EXPECT_EQ(player.framesAhead().front(), 11);
    EXPECT_EQ(player.framesAhead().size(), bound);
    QCoreApplication::processEvents();
    EXPECT_EQ(player.renderedCount(), rendered);
    EXPECT_EQ(player.currentFrame().frame, 10);
    ASSERT_TRUE(tick(player));
    ASSERT_EQ(engine.playheadFrame(), 11);
    EXPECT_EQ(gate.drawsOf(11), 1);
    EXPECT_EQ(player.droppedCount(), dropped);
    engine.pause();
}

// A frame whose draw takes long does not hold up the frames after it: they are
// drawn ahead meanwhile, and once it is done the frames follow without drawing.
TEST_F(ViewerFramesInFlight, ASlowFrameIsAbsorbedByTheFramesDrawnAheadOfIt)
{
    DrawGate gate;
    const auto pictures = graphOf(graded(), &gate);
    const int bound = ViewerPlayer::mostFramesAhead(kProject);
    engine.seek(10);
    ViewerPlayer player(engine);
    player.setPlaysSound(false);
    player.setSource(std::make_shared<const Composition>());
    player.setPictures(pictures);
    ASSERT_TRUE(showsPlayhead(player));
    gate.hold(12);
    engine.togglePlayPause();
    ASSERT_TRUE(tick(player));
    ASSERT_TRUE(gate.entered.tryAcquire(1, 20000));
    // While 12 is held, the rest of the frames ahead are drawn, and no more.
    const qint64 last = 11 + bound - 1;
    ASSERT_TRUE(gate.drawsEnd(13, last));
    EXPECT_EQ(player.framesAhead().size(), bound - 1);
    EXPECT_EQ(player.framesAhead().front(), 12);
    EXPECT_EQ(gate.painting.load(), 1);
    gate.release.release();
    for (qint64 f = 12; f <= last; ++f) {
        ASSERT_TRUE(tick(player));
        EXPECT_EQ(gate.drawsOf(f), 1) << "frame " << f;
    }
    EXPECT_LE(player.mostFramesHeldAhead(), bound);
    engine.pause();
}

// An edit while frames are drawn ahead throws them away: the next frame shown is
// drawn from the new pictures.
TEST_F(ViewerFramesInFlight, AnEditThrowsTheFramesDrawnAheadAway)
{
    DrawGate oldGate;
    DrawGate newGate;
    const Timeline before = graded();
    Timeline after = before;
    after.primaryStoryline[0].editDetails().effects = {gradeOf(-20, -40)};
    RenderGraphRenderer reference(graphOf(after), kProject);
    reference.setForViewer(true);
    RenderGraphRenderer oldReference(graphOf(before), kProject);
    oldReference.setForViewer(true);
    engine.seek(10);
    ViewerPlayer player(engine);
    player.setPlaysSound(false);
    player.setSource(std::make_shared<const Composition>());
    player.setPictures(graphOf(before, &oldGate));
    ASSERT_TRUE(showsPlayhead(player));
    engine.togglePlayPause();
    ASSERT_TRUE(tick(player));
    ASSERT_TRUE(oldGate.drawsEnd(12, 14));
    player.setPictures(graphOf(after, &newGate));
    ASSERT_TRUE(tick(player));
    ASSERT_EQ(engine.playheadFrame(), 12);
    EXPECT_EQ(newGate.drawsOf(12), 1);
    EXPECT_TRUE(player.currentFrame().picture == reference.renderFrame(12));
    EXPECT_FALSE(player.currentFrame().picture == oldReference.renderFrame(12));
    for (const qint64 f : player.framesAhead())
        EXPECT_GT(f, 12);
    engine.pause();
}

// The pictures drawn ahead stay within their memory: fewer frames at larger sizes,
// never fewer than the two that draw at once.
TEST(ViewerFramesAhead, TheBoundKeepsThePicturesWithinTheirMemory)
{
    const std::vector<std::pair<QSize, int>> cases{
        {QSize(320, 180), 8}, {QSize(960, 540), 8}, {QSize(1920, 1080), 4}, {QSize(3840, 2160), 2}, {QSize(), 8}};
    for (const auto& [size, frames] : cases)
        EXPECT_EQ(ViewerPlayer::mostFramesAhead(size), frames) << size.width() << "x" << size.height();
}

} // namespace
} // namespace oryn
