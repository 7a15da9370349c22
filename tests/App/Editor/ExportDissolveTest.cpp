#include "AI/LearningEvents/StyleClone.h"
#include "AI/Provider/AILearningEvent.h"
#include "AI/Provider/AILearningEventLog.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ExportPlan.h"
#include "Core/Engine/Audio/FileAudioClipSource.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Project/Project.h"
#include "Media/Viewer/ViewerAudio.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "SessionHandlerFixture.h"
#include "support/TimelinePictures.h"

#include <QImage>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

#include "Platform/Media/CompositionRenderer.h"

namespace oryn {
namespace {

/// Two clips cut together at frame 60 of a 30 fps timeline, each from the second
/// second of its file (so a second of media lies beyond either edge).
Timeline twoClips(const QString& outgoingAsset, const QString& incomingAsset,
                  std::optional<TransitionEffect> transition)
{
    Timeline t;
    t.id = QStringLiteral("t1");
    t.name = QStringLiteral("Main");
    t.frameRate = 30;
    Clip a;
    a.id = QStringLiteral("a");
    a.assetId = outgoingAsset;
    a.sourceInFrame = 30;
    a.sourceOutFrame = 90;
    a.durationFrames = 60;
    a.editDetails().transitionOut = std::move(transition);
    Clip b = a;
    b.id = QStringLiteral("b");
    b.assetId = incomingAsset;
    b.timelineStartFrame = 60;
    b.editDetails().transitionOut.reset();
    t.primaryStoryline = {a, b};
    t.durationFrames = 120;
    return t;
}

TransitionEffect dissolve(const QString& type, qint64 frames, const QString& alignment = QStringLiteral("centered"))
{
    TransitionEffect e;
    e.type = type;
    e.durationFrames = frames;
    e.alignment = alignment;
    return e;
}

class ExportDissolveTest : public test::SessionHandlerTest {
protected:
    MediaAsset asset(const QString& id, const QString& path, qint64 frames = 120)
    {
        MediaAsset a;
        a.id = id;
        a.filePath = path;
        a.name = id;
        a.frameRate = 30;
        a.durationFrames = frames;
        return a;
    }
};

// Where the picture path lays a dissolve: the frames it spans, the incoming clip's
// first source second and the outgoing clip's last (source seconds, at 30 fps).
struct LaidDissolve {
    qint64 first = -1, last = -1;
    double incomingStart = 0, outgoingEnd = 0;
};

LaidDissolve laidDissolve(const Timeline& t, const QList<MediaAsset>& assets)
{
    QHash<QString, MediaAsset> byID;
    for (const MediaAsset& a : assets)
        byID.insert(a.id, a);
    const RenderGraph graph = RenderGraphBuilder::build(t, byID, {});
    LaidDissolve laid;
    for (qint64 f = 0; f < graph.lengthFrames(); ++f) {
        for (const FrameLayer& layer : graph.plan.layersAt(f)) {
            if (layer.kind != FrameLayerKind::transition)
                continue;
            if (laid.first < 0) {
                laid.first = f;
                laid.incomingStart = double(30 + layer.clipFrame) / 30.0;
            }
            laid.last = f;
            laid.outgoingEnd = double(30 + layer.fromClipFrame + 1) / 30.0;
        }
    }
    return laid;
}

// The dissolve the user set is drawn over its own length from the media beyond the
// cut, split as its alignment says, so the cut stays on frame 60 and the programme
// keeps its 120 frames.
TEST_F(ExportDissolveTest, CrossDissolvesUseTheMediaBeyondTheCut)
{
    const QString file = fixtures.indexedH264Mp4();
    const QList<MediaAsset> assets{asset(QStringLiteral("x"), file), asset(QStringLiteral("y"), file)};
    const struct {
        std::optional<TransitionEffect> transition;
        double outgoingEnd, incomingStart, seconds;
    } cases[] = {
        {dissolve(QStringLiteral("crossfade"), 30), 3.5, 0.5, 1.0},
        {dissolve(QStringLiteral("dissolve"), 15, QStringLiteral("start_on_cut")), 3.5, 1.0, 0.5},
        {dissolve(QStringLiteral("crossfade"), 15, QStringLiteral("end_on_cut")), 3.0, 0.5, 0.5},
        // Every transition the engine draws is laid out alike; an unknown one cuts.
        {dissolve(QStringLiteral("wipe_left"), 30), 3.5, 0.5, 1.0},
        {dissolve(QStringLiteral("no_such_transition"), 30), 3.0, 1.0, 0.0},
        {std::nullopt, 3.0, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transition ? c.transition->type.toStdString() + " " + c.transition->alignment.toStdString()
                                  : std::string("none"));
        const Timeline t = twoClips(QStringLiteral("x"), QStringLiteral("y"), c.transition);
        const LaidDissolve laid = laidDissolve(t, assets);
        if (c.seconds == 0) {
            EXPECT_EQ(laid.first, -1);
            continue;
        }
        EXPECT_EQ(laid.last - laid.first + 1, qint64(std::lround(c.seconds * 30)));
        EXPECT_NEAR(laid.incomingStart, c.incomingStart, 1e-9);
        EXPECT_NEAR(laid.outgoingEnd, c.outgoingEnd, 1e-9);
        EXPECT_EQ(RenderGraphBuilder::build(t, {}, {}).lengthFrames(), 120);
    }
}

// A creator style marks its transitions on the incoming clip; they are drawn too,
// and a style no transition is drawn for plays as a cut.
TEST_F(ExportDissolveTest, AStyleTransitionOnTheIncomingClipIsADissolveToo)
{
    const QString file = fixtures.indexedH264Mp4();
    const QList<MediaAsset> assets{asset(QStringLiteral("x"), file), asset(QStringLiteral("y"), file)};
    const struct {
        const char* style;
        bool enabled;
        qint64 frames;
    } cases[] = {{"crossfade", true, 6},
                 {"crossfade", false, 0},
                 {"flash", true, 6},
                 {"dip_black", true, 6},
                 {"sparkle_frame", true, 0}};
    for (const auto& c : cases) {
        Timeline t = twoClips(QStringLiteral("x"), QStringLiteral("y"), std::nullopt);
        Effect style;
        style.type = EffectTypeName::transition;
        style.enabled = c.enabled;
        style.parameters.insert(QStringLiteral("style"), CodableValue(QString::fromLatin1(c.style)));
        style.parameters.insert(QStringLiteral("duration_frames"), CodableValue(6.0));
        t.primaryStoryline[1].editDetails().effects = {style};
        const LaidDissolve laid = laidDissolve(t, assets);
        EXPECT_EQ(laid.first < 0 ? 0 : laid.last - laid.first + 1, c.frames) << c.style << " " << c.enabled;
        if (c.frames > 0) {
            EXPECT_EQ(laid.first, 57) << c.style;
        }
    }
}

// Media that ends at the cut gives what it has; the other side makes up the rest.
TEST_F(ExportDissolveTest, AShortHandleIsMadeUpFromTheOtherSide)
{
    const QString file = fixtures.indexedH264Mp4();
    // The outgoing file ends 0.2 s after its out point (frame 96 of 96).
    const QList<MediaAsset> assets{asset(QStringLiteral("x"), file, 96), asset(QStringLiteral("y"), file)};
    const LaidDissolve laid = laidDissolve(
        twoClips(QStringLiteral("x"), QStringLiteral("y"), dissolve(QStringLiteral("crossfade"), 30)), assets);
    EXPECT_NEAR(laid.outgoingEnd, 3.2, 1e-9);
    EXPECT_NEAR(laid.incomingStart, 0.2, 1e-9);
    EXPECT_EQ(laid.last - laid.first + 1, 30);
}

/// A programme's sound, 48 kHz interleaved stereo: `count` frames from sample `start`.
using SoundReader = std::function<QList<float>(qint64 start, int count)>;

constexpr int kRate = TimelineAudioMix::kSampleRate;
constexpr qint64 kSamplesPerFrame = kRate / 30;

/// The strength of one tone in a tenth of a second of the left channel around a frame.
double toneAt(const SoundReader& read, int frame, double hz)
{
    const int count = kRate / 10;
    const QList<float> samples = read(qint64(frame) * kSamplesPerFrame - count / 2, count);
    if (samples.size() < 2 * count)
        return 0;
    double re = 0, im = 0;
    for (int i = 0; i < count; ++i) {
        const double phase = 2 * std::numbers::pi * hz * i / kRate;
        re += samples[2 * i] * std::cos(phase);
        im += samples[2 * i] * std::sin(phase);
    }
    return std::hypot(re, im) / count;
}

/// The sound crosses over with the picture of a blue clip (330 Hz) dissolving into
/// a red one (550 Hz) over frames 45 to 74: the outgoing tone gives way to the
/// incoming one, both heard half way through.
void expectTheSoundCrossesOver(const SoundReader& read)
{
    const auto tone = [&](int frame, double hz) { return toneAt(read, frame, hz); };
    const double outgoingAlone = tone(40, 330), incomingAlone = tone(80, 550);
    ASSERT_GT(outgoingAlone, 0.01);
    ASSERT_GT(incomingAlone, 0.01);
    EXPECT_LT(tone(40, 550), incomingAlone * 0.1);
    // Inside the dissolve both are heard, the outgoing sound falling and the
    // incoming one rising (with a cut instead, each would be alone on its side of
    // frame 60).
    QList<double> falling, rising;
    for (int frame : {50, 60, 70}) {
        falling.append(tone(frame, 330) / outgoingAlone);
        rising.append(tone(frame, 550) / incomingAlone);
        EXPECT_GT(falling.last(), 0.08) << frame;
        EXPECT_GT(rising.last(), 0.08) << frame;
    }
    EXPECT_GT(falling[0], falling[1]);
    EXPECT_GT(falling[1], falling[2]);
    EXPECT_LT(rising[0], rising[1]);
    EXPECT_LT(rising[1], rising[2]);
    EXPECT_LT(tone(80, 330), outgoingAlone * 0.1);
}

/// What the viewer hands its sound device while the timeline plays from frame
/// `from`: `frames` frames of sound, made by the player's own build and audio path.
QList<float> playedSound(const Timeline& t, const QHash<QString, MediaAsset>& assets, qint64 from, qint64 frames)
{
    TimelinePlayerCache cache;
    cache.rebuild(t, assets.values(), 0);
    if (!QTest::qWaitFor([&] { return !cache.isBuilding(); }, 600'000))
        return {};
    const auto item = std::dynamic_pointer_cast<const TimelineCompositionPlayerItem>(cache.playerItem());
    if (!item || !item->sound())
        return {};
    FakeScheduler clock;
    PlaybackEngine engine(clock);
    engine.configure(30, t.durationFrames);
    ViewerAudio audio(engine, ViewerAudio::Output::pulled);
    audio.setSource(std::shared_ptr<const Composition>(item, &item->composition()), item->sound());
    engine.seek(from);
    engine.togglePlayPause();
    // The clock never moves: the device takes the sound as fast as it is decoded.
    const qint64 wanted = frames * kSamplesPerFrame;
    QList<float> out(wanted * 2);
    for (qint64 got = 0; got < wanted;) {
        if (!QTest::qWaitFor([&] { return audio.bufferedFrames() > 0; }, 600'000))
            return {};
        got += audio.pull(out.data() + got * 2, wanted - got);
    }
    engine.pause();
    return out;
}

/// The frame `index` of a movie as the ffmpeg tool decodes it.
QImage ffmpegFrame(const QString& movie, int index, const QString& png)
{
    if (!test::MediaFixtures::ffmpeg({QStringLiteral("-i"), movie, QStringLiteral("-vf"),
                                      QStringLiteral("select=eq(n\\,%1)").arg(index), QStringLiteral("-frames:v"),
                                      QStringLiteral("1"), png}))
        return {};
    return QImage(png);
}

// The whole road: a timeline of a blue and a red clip with a one-second cross
// dissolve, exported by the editor's export, read back by ffprobe and ffmpeg.
TEST_F(ExportDissolveTest, TheExportedMovieDissolvesFromOneClipIntoTheNext)
{
    Project project;
    project.id = QStringLiteral("p1");
    project.name = QStringLiteral("Dissolve");
    project.mediaAssets = {asset(QStringLiteral("blue"), fixtures.colourToneMp4(QStringLiteral("blue"), 330, 4)),
                           asset(QStringLiteral("red"), fixtures.colourToneMp4(QStringLiteral("red"), 550, 4))};
    project.timelines = {
        twoClips(QStringLiteral("blue"), QStringLiteral("red"), dissolve(QStringLiteral("crossfade"), 30))};
    store().setProject(project);
    store().setSelectedTimelineID(QStringLiteral("t1"));

    ExportEntryHandler handler(*session);
    const QString output = dir->filePath(QStringLiteral("dissolve.mp4"));
    dialogs.saveAnswers = {output};
    QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
    handler.executeExport(ExportDestination::all()[5], std::nullopt); // "H.264 Web", 30 fps
    ASSERT_TRUE(finished.wait(kWaitMs));
    ASSERT_FALSE(handler.exportError()) << handler.exportError()->toStdString();

    // The timeline's length: 120 frames, 4 s.
    EXPECT_EQ(test::MediaFixtures::ffprobe(
                  output, QStringLiteral("stream=nb_read_frames"),
                  {QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-count_frames")}),
              QStringLiteral("120"));
    EXPECT_NEAR(test::MediaFixtures::ffprobe(output, QStringLiteral("format=duration")).toDouble(), 4.0, 0.05);

    // Red's share of the picture, 0 for pure blue and 1 for pure red.
    const auto redShare = [&](int frame) {
        const QImage image = ffmpegFrame(output, frame, dir->filePath(QStringLiteral("f%1.png").arg(frame)));
        if (image.isNull())
            return -1.0;
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        return double(c.redF() / std::max(0.001f, c.redF() + c.blueF()));
    };
    // Before the dissolve (it runs over frames 45 to 74), in it, and after it.
    EXPECT_LT(redShare(40), 0.05);
    EXPECT_GT(redShare(80), 0.95);
    const double quarter = redShare(52), middle = redShare(60), late = redShare(67);
    EXPECT_NEAR(middle, 0.5, 0.1) << "both clips mix at the cut";
    EXPECT_GT(quarter, 0.1);
    EXPECT_LT(quarter, middle);
    EXPECT_GT(late, middle);
    EXPECT_LT(late, 0.9);

    // The movie's sound, read back from the file, crosses over as the picture does.
    FileAudioClipSource written(output);
    ASSERT_TRUE(written.isOpen());
    written.prepare(kRate);
    expectTheSoundCrossesOver([&](qint64 start, int count) {
        QList<float> samples(qsizetype(count) * 2);
        written.read(start, count, samples.data());
        return samples;
    });
}

// What the viewer plays: the same dissolve over the same frames, graded clips
// keeping their grade on both sides of the cut, equal pictures left as they are.
TEST_F(ExportDissolveTest, ThePlayerDissolvesOverTheSameFramesAsTheExport)
{
    const QString blue = fixtures.colourToneMp4(QStringLiteral("blue"), 330, 4);
    const QString red = fixtures.colourToneMp4(QStringLiteral("red"), 550, 4);
    const QHash<QString, MediaAsset> assets{{QStringLiteral("blue"), asset(QStringLiteral("blue"), blue)},
                                            {QStringLiteral("red"), asset(QStringLiteral("red"), red)}};
    const auto redShareAt = [](test::TimelinePictures& renderer, int frame) {
        const QImage image = renderer.frame(frame);
        if (image.isNull())
            return -1.0;
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        return double(c.redF() / std::max(0.001f, c.redF() + c.blueF()));
    };
    const struct {
        const char* alignment;
        int first, last; ///< the frames the dissolve runs over
    } cases[] = {{"centered", 45, 74}, {"start_on_cut", 60, 89}, {"end_on_cut", 30, 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        const Timeline t = twoClips(QStringLiteral("blue"), QStringLiteral("red"),
                                    dissolve(QStringLiteral("crossfade"), 30, QString::fromLatin1(c.alignment)));
        test::TimelinePictures renderer(t, assets);
        EXPECT_EQ(renderer.graph().lengthFrames(), 120) << "a dissolve never changes the programme's length";
        EXPECT_LT(redShareAt(renderer, c.first - 3), 0.05);
        EXPECT_LT(redShareAt(renderer, c.first), 0.1);
        EXPECT_NEAR(redShareAt(renderer, (c.first + c.last + 1) / 2), 0.5, 0.1);
        EXPECT_GT(redShareAt(renderer, c.last), 0.9);
        EXPECT_GT(redShareAt(renderer, c.last + 3), 0.95);
    }

    // The sound the player plays crosses over with the picture.
    {
        constexpr qint64 kFrom = 30;
        const QList<float> played = playedSound(
            twoClips(QStringLiteral("blue"), QStringLiteral("red"), dissolve(QStringLiteral("crossfade"), 30)), assets,
            kFrom, 60);
        ASSERT_FALSE(played.isEmpty());
        expectTheSoundCrossesOver([&](qint64 start, int count) {
            return played.mid((start - kFrom * kSamplesPerFrame) * 2, qsizetype(count) * 2);
        });
    }

    // Two equal pictures dissolve into themselves unchanged; a grade stays on its clip.
    Timeline same = twoClips(QStringLiteral("blue"), QStringLiteral("blue"), dissolve(QStringLiteral("crossfade"), 30));
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.enabled = true;
    grade.parameters.insert(QStringLiteral("exposure"), CodableValue(-50.0)); // one stop down
    test::TimelinePictures flat(same, assets);
    const QColor before = flat.frame(40).pixelColor(160, 90);
    for (int frame : {45, 52, 60, 67, 74}) {
        const QColor inside = flat.frame(frame).pixelColor(160, 90);
        EXPECT_NEAR(inside.blueF(), before.blueF(), 0.02) << frame;
        EXPECT_NEAR(inside.redF(), before.redF(), 0.02) << frame;
    }
    same.primaryStoryline[0].editDetails().effects = {grade};
    same.primaryStoryline[1].editDetails().effects = {grade};
    test::TimelinePictures bright(same, assets);
    const QColor gradedBefore = bright.frame(40).pixelColor(160, 90);
    ASSERT_LT(gradedBefore.blueF(), before.blueF() - 0.1) << "the grade darkens the clip";
    for (int frame : {45, 60, 74})
        EXPECT_NEAR(bright.frame(frame).pixelColor(160, 90).blueF(), gradedBefore.blueF(), 0.02) << frame;
}

// A finished export is logged for the style clone with what was measured on it.
TEST_F(ExportDissolveTest, AFinishedExportLogsItsMeasuredLearningEvent)
{
    Project project;
    project.id = QStringLiteral("p-learn");
    project.name = QStringLiteral("Learned");
    project.mediaAssets = {asset(QStringLiteral("blue"), fixtures.colourToneMp4(QStringLiteral("blue"), 330, 4)),
                           asset(QStringLiteral("red"), fixtures.colourToneMp4(QStringLiteral("red"), 550, 4))};
    project.timelines = {
        twoClips(QStringLiteral("blue"), QStringLiteral("red"), dissolve(QStringLiteral("crossfade"), 30))};
    store().setProject(project);
    store().setSelectedTimelineID(QStringLiteral("t1"));

    AILearningEventLog& log = AILearningEventLog::shared();
    const qsizetype before = log.eventCount();
    ExportEntryHandler handler(*session);
    dialogs.saveAnswers = {dir->filePath(QStringLiteral("learned.mp4"))};
    QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
    handler.executeExport(ExportDestination::all()[5], std::nullopt);
    ASSERT_TRUE(finished.wait(kWaitMs));
    ASSERT_FALSE(handler.exportError());
    // The loudness is measured on the written file first, off the GUI thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.eventCount() > before; }, kWaitMs));
    const AILearningEvent event = log.recent(1).constFirst();
    EXPECT_EQ(event.eventType, AILearningEventType::exportCompleted);
    EXPECT_EQ(event.projectID, QStringLiteral("p-learn"));
    const auto loudness = event.compactSignal.value(QString::fromLatin1(StyleClone::kLoudnessKey));
    ASSERT_NE(loudness.asDouble(), nullptr);
    EXPECT_LT(*loudness.asDouble(), -5.0);
    EXPECT_GT(*loudness.asDouble(), -60.0);
    EXPECT_EQ(event.compactSignal.value(QString::fromLatin1(StyleClone::kTransitionKey)),
              CodableValue(QStringLiteral("crossfade")));
}

} // namespace
} // namespace oryn
