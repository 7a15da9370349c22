#include "AI/Provider/PerceptionGraphBuilder.h"
#include "AI/Provider/PerceptionMedia.h"
#include "AI/Provider/PerceptionPictureSampler.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/FrameGate.h"
#include "Platform/Media/PictureCells.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

namespace oryn {
namespace {

using namespace PerceptionGraphBuilder;
using test::MediaFixtures;

constexpr double kRate = 30;

Clip clipOf(const QString& id, qint64 start, qint64 duration, std::optional<QString> asset, qint64 sourceIn = 0)
{
    Clip c;
    c.id = id;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + duration;
    c.assetId = std::move(asset);
    return c;
}

MediaAsset assetOf(const QString& id, const QString& path, std::optional<bool> hasAudio = std::nullopt)
{
    MediaAsset a;
    a.id = id;
    a.filePath = path;
    a.hasAudio = hasAudio;
    return a;
}

PerceptionGraph built(const Timeline& timeline, const QMap<QString, MediaAsset>& assets,
                      PerceptionBuildOptions options = {}, const QList<TranscriptWord>& words = {})
{
    QFuture<PerceptionGraph> future =
        build(QStringLiteral("p"), timeline.id, timeline, assets, words, std::move(options));
    future.waitForFinished();
    return future.result();
}

/// Media whose pictures and levels a test chooses, counting every request.
class ScriptedMedia final : public PerceptionMedia {
public:
    /// The picture of `path` at a time; a null image stands for no frame.
    std::function<QImage(const QString& path, double seconds, const QSize& size)> picture = [](const QString&, double,
                                                                                               const QSize& size) {
        QImage image(size, QImage::Format_RGB888);
        image.fill(QColor(128, 128, 128));
        return image;
    };
    std::function<PerceptionAudioLevel(const QString& path, double start, double length)> level =
        [](const QString&, double, double) { return PerceptionAudioLevel{}; };
    /// Each picture request does this many units of work while it counts as in flight,
    /// so that overlapping requests really overlap.
    int yieldsPerRequest = 0;
    std::atomic<long long> busyWork{0};

    /// Every file's key frames lie this many seconds apart; none are known when 0.
    double keyFrameEvery = 0;
    /// Called with the running number of each picture request, before it is served.
    std::function<void(int)> beforeRequest;

    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    std::atomic<int> requests{0};
    std::atomic<int> audioReads{0};
    std::mutex mutex;
    QList<std::pair<QString, double>> audioWindows;
    /// The times asked of each reader, in the order readers were opened.
    QList<QList<double>> readerTimes;
    /// The size each reader was opened with.
    QList<QSize> readerSizes;

    /// The times asked of the readers opened at `size`, in the order opened: the
    /// sampler's readers (320 × 180) apart from those that look for cuts inside clips.
    QList<QList<double>> timesAt(const QSize& size)
    {
        std::lock_guard lock(mutex);
        QList<QList<double>> times;
        for (qsizetype i = 0; i < readerTimes.size(); ++i)
            if (readerSizes[i] == size)
                times.append(readerTimes[i]);
        return times;
    }

    int opens()
    {
        std::lock_guard lock(mutex);
        return int(readerTimes.size());
    }

    std::unique_ptr<PerceptionFrameReader> openFrames(const QString& path, const QSize& size) override
    {
        struct Reader final : PerceptionFrameReader {
            ScriptedMedia* media;
            QString path;
            QSize size;
            qsizetype index = 0;
            std::optional<QImage> frameAt(double seconds) override
            {
                const int now = ++media->inFlight;
                int seen = media->mostInFlight.load();
                while (now > seen && !media->mostInFlight.compare_exchange_weak(seen, now)) { }
                const int number = ++media->requests;
                if (media->beforeRequest)
                    media->beforeRequest(number);
                {
                    std::lock_guard lock(media->mutex);
                    media->readerTimes[index].append(seconds);
                }
                // Work that keeps the request under way for a while: plain CPU work,
                // which a loaded machine slows only by its share of a core (a yield
                // costs a whole turn of every busy process there).
                for (int i = 0; i < media->yieldsPerRequest * 100; ++i)
                    media->busyWork.fetch_add(1, std::memory_order_relaxed);
                QImage image = media->picture(path, seconds, size);
                --media->inFlight;
                if (image.isNull())
                    return std::nullopt;
                return image;
            }
            std::optional<double> keyFrameAtOrBefore(double seconds) const override
            {
                if (media->keyFrameEvery <= 0)
                    return std::nullopt;
                return std::floor(seconds / media->keyFrameEvery) * media->keyFrameEvery;
            }
        };
        auto reader = std::make_unique<Reader>();
        reader->media = this;
        reader->path = path;
        reader->size = size;
        std::lock_guard lock(mutex);
        reader->index = readerTimes.size();
        readerTimes.append(QList<double>());
        readerSizes.append(size);
        return reader;
    }

    PerceptionAudioLevel measureAudio(const QString& path, double start, double length,
                                      const std::atomic<bool>*) override
    {
        ++audioReads;
        {
            std::lock_guard lock(mutex);
            audioWindows.append({path, start});
        }
        (void)length;
        return level(path, start, length);
    }
};

/// Finds one face per picture, as large as the file it came from says.
class SizedFaces final : public SubjectDetector {
public:
    /// Picture fill colour (red channel) → face box side, normalised; 0 for nobody.
    QMap<int, double> sides;
    bool asPeople = false;

    SubjectDetection detect(const QImage& picture, Kind) const override
    {
        SubjectDetection found;
        const double side = sides.value(qRed(picture.pixel(0, 0)), 0.0);
        if (side > 0) {
            DetectedSubject s{QRectF(0.5 - side / 2, 0.4 - side / 2, side, side), 0.8};
            (asPeople ? found.people : found.faces).append(s);
        }
        return found;
    }
};

PerceptionAudioLevel levelAt(double dB)
{
    PerceptionAudioLevel level;
    level.status = PerceptionAudioLevel::Status::measured;
    level.count = 1000;
    const double rms = std::pow(10.0, dB / 20.0);
    level.sumOfSquares = rms * rms * 1000;
    return level;
}

class PerceptionGraphMedia : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};

    /// Lossless RGB (FFV1) of one ffmpeg colour, 128×72 at 30 fps, so averages are exact.
    QString ffv1(const QString& colour, int seconds = 2)
    {
        return fixtures.make(
            QStringLiteral("perception_%1_%2s_v2.mkv").arg(colour).arg(seconds), [&](const QString& out) {
                return MediaFixtures::ffmpeg(
                    {"-f", "lavfi", "-i",
                     QStringLiteral("color=c=%1:s=128x72:r=30:d=%2,format=bgr0").arg(colour).arg(seconds), "-c:v",
                     "ffv1", "-pix_fmt", "bgr0", "-f", "matroska", out});
            });
    }

    /// Two seconds of one still of the animated-face sample, through `filter` (which
    /// ends at 320×180).
    QString faceStill(const QString& tag, const QString& filter)
    {
        return fixtures.make(QStringLiteral("perception_face_%1_v1.mp4").arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-ss", "3", "-i", "/usr/share/doc/opencv-doc/examples/data/Megamind.avi",
                                          "-vf",
                                          QStringLiteral("trim=end_frame=1,loop=loop=59:size=1:start=0,%1,"
                                                         "setpts=N/30/TB")
                                              .arg(filter),
                                          "-r", "30", "-frames:v", "60", "-an", "-c:v", "libx264", "-preset",
                                          "ultrafast", "-pix_fmt", "yuv420p", out});
        });
    }

    /// Black for the first 2.5 s, then white to 8 s.
    QString blackThenWhite()
    {
        return fixtures.make(QStringLiteral("perception_black_white_v2.mkv"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=black:s=128x72:r=30:d=2.5,format=bgr0", "-f",
                                          "lavfi", "-i", "color=c=white:s=128x72:r=30:d=5.5,format=bgr0",
                                          "-filter_complex", "[0:v][1:v]concat=n=2:v=1:a=0", "-c:v", "ffv1", "-pix_fmt",
                                          "bgr0", "-f", "matroska", out});
        });
    }

    /// 10 s of mono 48 kHz: silence for `leadIn` seconds, then a 440 Hz sine whose
    /// RMS is `dB` dBFS (no sine at all for dB ≤ −200).
    QString toneWav(double dB, double leadIn = 0)
    {
        const double amplitude = dB <= -200 ? 0.0 : std::pow(10.0, dB / 20.0) * std::sqrt(2.0);
        return fixtures.make(
            QStringLiteral("perception_tone_%1_%2_v1.wav").arg(dB).arg(leadIn), [&](const QString& out) {
                return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                              QStringLiteral("aevalsrc='gte(t,%1)*%2*sin(2*PI*440*t)':s=48000:d=10")
                                                  .arg(leadIn)
                                                  .arg(amplitude, 0, 'g', 12),
                                              "-c:a", "pcm_s16le", out});
            });
    }
};

TEST_F(PerceptionGraphMedia, SolidColoursGiveTheirBandWarmthAndTags)
{
    struct Case {
        const char* colour;
        LuminanceBand band;
        double warmth;
        QList<QString> tags;
        double confidence;
    } cases[] = {
        {"white", LuminanceBand::bright, 0.0, {QStringLiteral("bright")}, 0.9},
        // Black after white: δ = 1, a hard cut with confidence 1.
        {"black", LuminanceBand::dark, 0.0, {QStringLiteral("dark"), QStringLiteral("hard_cut")}, 1.0},
        // Red (luma 0.2126) after black: δ ≤ 0.3, confidence min(3δ + 0.5, 1); a cut
        // all the same, as the pictures on either side of it differ.
        {"red", LuminanceBand::lowmid, 1.0, {QStringLiteral("hard_cut")}, 1.0},
        // Blue (luma 0.0722) after red: δ = 0.1404.
        {"blue",
         LuminanceBand::dark,
         -1.0,
         {QStringLiteral("dark"), QStringLiteral("hard_cut")},
         3 * (0.2126 - 0.0722) + 0.5},
    };
    Timeline timeline;
    timeline.frameRate = kRate;
    QMap<QString, MediaAsset> assets;
    qint64 at = 0;
    for (const Case& c : cases) {
        const QString id = QString::fromLatin1(c.colour);
        assets.insert(id, assetOf(id, ffv1(id), false));
        timeline.primaryStoryline.append(clipOf(id, at, 60, id));
        at += 60;
    }
    const PerceptionGraph graph = built(timeline, assets);
    ASSERT_EQ(graph.shots.size(), std::size(cases));
    for (qsizetype i = 0; i < graph.shots.size(); ++i) {
        const Case& c = cases[i];
        const PerceptionShot& s = graph.shots[i];
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(s.id, QStringLiteral("shot_%1").arg(i));
        EXPECT_EQ(s.luminanceBand, c.band);
        EXPECT_NEAR(s.dominantWarmth, c.warmth, 1e-9);
        EXPECT_EQ(s.tags, c.tags);
        EXPECT_NEAR(s.confidence, c.confidence, 1e-9);
        EXPECT_DOUBLE_EQ(s.motionLevel, 0.0);
        EXPECT_FALSE(s.audioPresent);
    }
    // Four colours cut together: four scenes, their colours measured on the clips'
    // middle frames.
    EXPECT_LT(graph.quality.colorScore, 0.5);
    EXPECT_EQ(graph.scenes.size(), 4);
}

TEST_F(PerceptionGraphMedia, MotionComparesTheFirstQuarterWithTheMiddle)
{
    const QString path = blackThenWhite();
    Timeline timeline;
    timeline.frameRate = kRate;
    timeline.primaryStoryline.append(clipOf(QStringLiteral("c"), 0, 240, QStringLiteral("a")));
    const PerceptionGraph graph = built(timeline, {{QStringLiteral("a"), assetOf(QStringLiteral("a"), path, false)}});
    // The clip holds the cut from black to white at 2.5 s: a shot each side of it,
    // each with its own brightness and, being one still colour, no motion. The
    // clip's quarter and middle frames fall either side of the cut; that is a cut,
    // not motion.
    ASSERT_EQ(graph.shots.size(), 2);
    EXPECT_EQ(graph.shots[1].startFrame, 75);
    for (const PerceptionShot& shot : graph.shots)
        EXPECT_DOUBLE_EQ(shot.motionLevel, 0.0) << shot.id.toStdString();
    EXPECT_EQ(graph.shots[0].luminanceBand, LuminanceBand::dark);
    EXPECT_EQ(graph.shots[1].luminanceBand, LuminanceBand::bright);
    EXPECT_EQ(graph.shots[1].tags, (QStringList{QStringLiteral("bright"), QStringLiteral("hard_cut")}));

    // White, then a cut to black that fades up over the rest of the clip: the still
    // shot has no motion, the fading one its own (its quarter is at a quarter of
    // full brightness, its middle at half).
    const QString fading = fixtures.make(QStringLiteral("perception_white_fade_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=white:s=128x72:r=30:d=2.5,format=bgr0", "-f",
                                      "lavfi", "-i", "color=c=white:s=128x72:r=30:d=5.5,fade=in:st=0:d=5.5,format=bgr0",
                                      "-filter_complex", "[0:v][1:v]concat=n=2:v=1:a=0", "-c:v", "ffv1", "-pix_fmt",
                                      "bgr0", "-f", "matroska", out});
    });
    const PerceptionGraph faded = built(timeline, {{QStringLiteral("a"), assetOf(QStringLiteral("a"), fading, false)}});
    ASSERT_EQ(faded.shots.size(), 2);
    EXPECT_EQ(faded.shots[1].startFrame, 75);
    EXPECT_DOUBLE_EQ(faded.shots[0].motionLevel, 0.0);
    EXPECT_GT(faded.shots[1].motionLevel, 0.8);
}

TEST_F(PerceptionGraphMedia, AudioLevelsMatchFfmpegOnTheClipsOwnRange)
{
    struct Case {
        const char* name;
        double dB;
        double leadIn;
        qint64 sourceIn;
        bool present;
    } cases[] = {
        {"-20 dBFS", -20, 0, 0, true},
        {"-40 dBFS", -40, 0, 0, true},
        {"-60 dBFS is not sound", -60, 0, 0, false},
        // The clip starts at 5 s, after the file's silent opening.
        {"after a silent lead-in", -20, 5, 150, true},
    };
    PassContext context;
    context.media = PerceptionMedia::files().get();
    context.gate = &FrameGate::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = toneWav(c.dB, c.leadIn);
        ASSERT_FALSE(path.isEmpty());
        const AudioQuality audio =
            scoreAudioQualityWithPerClip({clipOf(QStringLiteral("c"), 0, 300, QStringLiteral("a"), c.sourceIn)},
                                         {{QStringLiteral("a"), assetOf(QStringLiteral("a"), path)}}, kRate, context);
        const auto peer = MediaFixtures::ffmpegLevels(path, c.sourceIn / 30 * 48000, (c.sourceIn / 30 + 5) * 48000);
        ASSERT_TRUE(peer.ok);
        ASSERT_TRUE(audio.perClip.contains(0));
        EXPECT_NEAR(audio.perClip[0].rms, peer.rmsDB, 0.1);
        EXPECT_EQ(audio.perClip[0].present, c.present);
    }
}

TEST_F(PerceptionGraphMedia, SilenceAndMissingSoundMeasureAsSilent)
{
    PassContext context;
    context.media = PerceptionMedia::files().get();
    context.gate = &FrameGate::shared();
    const QString silence = toneWav(-300);
    const QString noSound = ffv1(QStringLiteral("gray"));
    const AudioQuality audio = scoreAudioQualityWithPerClip(
        {clipOf(QStringLiteral("s"), 0, 150, QStringLiteral("s")),
         clipOf(QStringLiteral("v"), 150, 60, QStringLiteral("v")),
         clipOf(QStringLiteral("x"), 210, 60, QStringLiteral("missing")), clipOf(QStringLiteral("n"), 270, 60, {})},
        {{QStringLiteral("s"), assetOf(QStringLiteral("s"), silence)},
         {QStringLiteral("v"), assetOf(QStringLiteral("v"), noSound)}},
        kRate, context);
    ASSERT_EQ(audio.perClip.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(audio.perClip[i], (AudioEntry{false, -60})) << i;
    EXPECT_DOUBLE_EQ(audio.aggregate, 0.5);
}

TEST_F(PerceptionGraphMedia, AnAssetWithoutSoundIsNeverOpenedForIt)
{
    auto media = std::make_shared<ScriptedMedia>();
    media->level = [](const QString&, double, double) { return levelAt(-10); };
    Timeline timeline;
    timeline.frameRate = kRate;
    timeline.primaryStoryline.append(clipOf(QStringLiteral("c0"), 0, 60, QStringLiteral("quiet")));
    timeline.primaryStoryline.append(clipOf(QStringLiteral("c1"), 60, 60, QStringLiteral("unknown"), 300));
    PerceptionBuildOptions options;
    options.media = media;
    options.detector = std::make_shared<SizedFaces>();
    const PerceptionGraph graph =
        built(timeline,
              {{QStringLiteral("quiet"), assetOf(QStringLiteral("quiet"), QStringLiteral("/q.mov"), false)},
               {QStringLiteral("unknown"), assetOf(QStringLiteral("unknown"), QStringLiteral("/u.mov"))}},
              options);
    EXPECT_EQ(media->audioReads.load(), 1);
    ASSERT_EQ(media->audioWindows.size(), 1);
    EXPECT_EQ(media->audioWindows[0].first, QStringLiteral("/u.mov"));
    // Measured from the clip's in point (300 frames = 10 s), not the file's start.
    EXPECT_DOUBLE_EQ(media->audioWindows[0].second, 10.0);
    EXPECT_FALSE(graph.shots[0].audioPresent);
    EXPECT_TRUE(graph.shots[1].audioPresent);
    EXPECT_EQ(graph.shots[1].lipSyncFlag, PerceptionLipSyncFlag::audioNoTalker);
}

TEST_F(PerceptionGraphMedia, LipSyncShotTypeAndTensionComeFromSubjectsAndSound)
{
    struct Case {
        const char* name;
        std::optional<bool> hasAudio;
        double level;
        double faceSide; // face box side, normalised (area = side²)
        PerceptionLipSyncFlag flag;
        double confidence;
        const char* shotType;
    } cases[] = {
        {"a face over 8 % without sound", false, -60, 0.35, PerceptionLipSyncFlag::talkingNoAudio, 0.75, "close-up"},
        {"a 5 % face without sound", false, -60, std::sqrt(0.05), PerceptionLipSyncFlag::ok, 0.9, "medium"},
        {"loud sound and nobody", std::nullopt, -20, 0, PerceptionLipSyncFlag::audioNoTalker, 0.6, "unknown"},
        {"a talker over quiet sound", true, -40, 0.35, PerceptionLipSyncFlag::lowConfidenceSync, 0.55, "close-up"},
        {"a talker at -30 dB", true, -30, 0.35, PerceptionLipSyncFlag::ok, 0.9, "close-up"},
        {"a small face far away", true, -30, 0.1, PerceptionLipSyncFlag::ok, 0.9, "wide"},
    };
    auto media = std::make_shared<ScriptedMedia>();
    auto faces = std::make_shared<SizedFaces>();
    Timeline timeline;
    timeline.frameRate = kRate;
    QMap<QString, MediaAsset> assets;
    QMap<QString, double> levels;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString id = QStringLiteral("a%1").arg(i);
        const QString path = QStringLiteral("/media/%1.mov").arg(i);
        assets.insert(id, assetOf(id, path, cases[i].hasAudio));
        timeline.primaryStoryline.append(clipOf(QStringLiteral("c%1").arg(i), i * 100, 100, id));
        faces->sides.insert(10 + i, cases[i].faceSide);
        levels.insert(path, cases[i].level);
    }
    media->picture = [](const QString& path, double, const QSize& size) {
        QImage image(size, QImage::Format_RGB888);
        image.fill(QColor(10 + path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt(), 100, 100));
        return image;
    };
    media->level = [levels](const QString& path, double, double) { return levelAt(levels.value(path)); };
    PerceptionBuildOptions options;
    options.media = media;
    options.detector = faces;
    const PerceptionGraph graph = built(timeline, assets, options);
    ASSERT_EQ(graph.shots.size(), std::size(cases));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(graph.shots[i].lipSyncFlag, cases[i].flag);
        EXPECT_DOUBLE_EQ(graph.shots[i].lipSyncConfidence, cases[i].confidence);
        EXPECT_EQ(graph.shots[i].shotType, QString::fromLatin1(cases[i].shotType));
    }
    // Five of six clips show a face.
    EXPECT_NEAR(graph.quality.framingScore, 5.0 / 6.0, 1e-12);
    ASSERT_FALSE(graph.tensionCurve.scores.isEmpty());
    for (const PerceptionShot& s : graph.shots) {
        const auto score = std::find_if(
            graph.tensionCurve.scores.begin(), graph.tensionCurve.scores.end(),
            [&](const PerceptionTensionScore& t) { return s.startFrame >= t.startFrame && s.endFrame <= t.endFrame; });
        ASSERT_NE(score, graph.tensionCurve.scores.end());
        EXPECT_DOUBLE_EQ(s.tensionScore, score->tension);
        EXPECT_GT(s.tensionScore, 0.0);
    }
}

TEST_F(PerceptionGraphMedia, ALargeFaceWithoutSoundIsTalkingWithoutAudio)
{
    const QString close = faceStill(QStringLiteral("close"), QStringLiteral("crop=533:300:72:158,scale=320:180"));
    const QString far = faceStill(QStringLiteral("padded"), QStringLiteral("scale=-2:180,pad=320:180:(ow-iw)/2:0"));
    ASSERT_FALSE(close.isEmpty());
    ASSERT_FALSE(far.isEmpty());
    Timeline timeline;
    timeline.frameRate = kRate;
    timeline.primaryStoryline.append(clipOf(QStringLiteral("close"), 0, 60, QStringLiteral("close")));
    timeline.primaryStoryline.append(clipOf(QStringLiteral("far"), 60, 60, QStringLiteral("far")));
    const PerceptionGraph graph = built(timeline,
                                        {{QStringLiteral("close"), assetOf(QStringLiteral("close"), close, false)},
                                         {QStringLiteral("far"), assetOf(QStringLiteral("far"), far, false)}});
    ASSERT_EQ(graph.shots.size(), 2);
    EXPECT_GT(graph.shots[0].subjectDensity, 0.08);
    EXPECT_EQ(graph.shots[0].lipSyncFlag, PerceptionLipSyncFlag::talkingNoAudio);
    EXPECT_DOUBLE_EQ(graph.shots[0].lipSyncConfidence, 0.75);
    EXPECT_EQ(graph.shots[0].shotType, QStringLiteral("close-up"));
    EXPECT_LT(graph.shots[1].subjectDensity, 0.08);
    EXPECT_EQ(graph.shots[1].lipSyncFlag, PerceptionLipSyncFlag::ok);
    EXPECT_DOUBLE_EQ(graph.shots[1].lipSyncConfidence, 0.9);
    ASSERT_FALSE(graph.subjects.isEmpty());
    EXPECT_TRUE(graph.subjects[0].id.startsWith(QStringLiteral("face_0_")));
    EXPECT_DOUBLE_EQ(graph.quality.framingScore, 1.0);
    EXPECT_FALSE(graph.subjectTracks.isEmpty());
}

TEST_F(PerceptionGraphMedia, TwoConcurrentBuildsNeverExtractMoreThanTwoFramesAtOnce)
{
    auto media = std::make_shared<ScriptedMedia>();
    media->yieldsPerRequest = 2000;
    Timeline timeline;
    timeline.frameRate = kRate;
    QMap<QString, MediaAsset> assets;
    for (int i = 0; i < 8; ++i) {
        const QString id = QStringLiteral("a%1").arg(i);
        assets.insert(id, assetOf(id, QStringLiteral("/m/%1.mov").arg(i), false));
        timeline.primaryStoryline.append(clipOf(QStringLiteral("c%1").arg(i), i * 100, 100, id));
    }
    PerceptionBuildOptions options;
    options.media = media;
    options.detector = std::make_shared<SizedFaces>();
    QFuture<PerceptionGraph> first = build(QStringLiteral("p"), QStringLiteral("t1"), timeline, assets, {}, options);
    QFuture<PerceptionGraph> second = build(QStringLiteral("p"), QStringLiteral("t2"), timeline, assets, {}, options);
    first.waitForFinished();
    second.waitForFinished();
    EXPECT_EQ(first.result().shots.size(), 8);
    EXPECT_EQ(second.result().timelineID, QStringLiteral("t2"));
    // Per build: each of a clip's 100 frames once, measured for its samples and the
    // look for cuts alike (alike samples do not tell that a clip holds none), and
    // its middle frame once more as a picture (brightness, colour and subjects).
    EXPECT_EQ(media->requests.load(), 2 * 8 * (100 + 1));
    EXPECT_LE(media->mostInFlight.load(), 2);
    EXPECT_EQ(FrameGate::shared().available(), 2);
}

/// Twelve clips of 4 s cut from one minute-long file, each from its own 5 s stretch.
Timeline twelveClipsOfOneMinute(const QString& assetID, bool shuffled = false)
{
    Timeline timeline;
    timeline.frameRate = kRate;
    for (int i = 0; i < 12; ++i) {
        const int stretch = shuffled ? (i * 5) % 12 : i;
        timeline.primaryStoryline.append(
            clipOf(QStringLiteral("c%1").arg(i), i * 120, 120, assetID, stretch * 150 + 15));
    }
    return timeline;
}

/// A grey that changes with every second of the file, so each frame measures its own.
QImage secondsGrey(const QString&, double seconds, const QSize& size)
{
    QImage image(size, QImage::Format_RGB888);
    const int level = (int(seconds) * 37) % 256;
    image.fill(QColor(level, level, (level + 90) % 256));
    return image;
}

bool rising(const QList<double>& times)
{
    return std::is_sorted(times.begin(), times.end());
}

TEST_F(PerceptionGraphMedia, AFileIsReadOnceForEveryUseInRisingOrder)
{
    auto media = std::make_shared<ScriptedMedia>();
    media->picture = secondsGrey;
    PerceptionBuildOptions options;
    options.media = media;
    options.detector = std::make_shared<SizedFaces>();
    const Timeline timeline = twelveClipsOfOneMinute(QStringLiteral("m"), true);
    const PerceptionGraph graph = built(
        timeline, {{QStringLiteral("m"), assetOf(QStringLiteral("m"), QStringLiteral("/m/minute.mov"))}}, options);
    // The grey changes at every whole second, a cut inside each clip: every clip
    // keeps its first shot, and more follow.
    EXPECT_EQ(std::count_if(graph.shots.begin(), graph.shots.end(),
                            [](const PerceptionShot& shot) { return shot.id.count(QLatin1Char('_')) == 1; }),
              12);
    EXPECT_GT(graph.shots.size(), 12);
    // Without key frames to cut at, one reader reads the whole file forward: each
    // frame of the clips once, and each middle frame again as a picture.
    const QList<QList<double>> sampled = media->timesAt(QSize(320, 180));
    ASSERT_EQ(sampled.size(), 1);
    EXPECT_EQ(sampled[0].size(), 12 * (120 + 1));
    EXPECT_TRUE(rising(sampled[0]));
    EXPECT_EQ(media->opens(), 1);
}

TEST_F(PerceptionGraphMedia, AFileWithKeyFramesIsReadByTwoReadersThatShareOnlyTheFramesPastEachCut)
{
    const QMap<QString, MediaAsset> assets{
        {QStringLiteral("m"), assetOf(QStringLiteral("m"), QStringLiteral("/m/minute.mov"), false)}};
    const Timeline timeline = twelveClipsOfOneMinute(QStringLiteral("m"));
    auto keyed = std::make_shared<ScriptedMedia>();
    keyed->picture = secondsGrey;
    keyed->keyFrameEvery = 8;
    keyed->yieldsPerRequest = 50;
    auto unkeyed = std::make_shared<ScriptedMedia>();
    unkeyed->picture = secondsGrey;
    PerceptionBuildOptions options;
    options.detector = std::make_shared<SizedFaces>();
    options.media = keyed;
    PerceptionGraph split = built(timeline, assets, options);
    options.media = unkeyed;
    PerceptionGraph whole = built(timeline, assets, options);

    // Two readers at least (the first cuts its part at once); one that finishes
    // first may leave the other to cut again what it has left.
    QList<QList<double>> parts = keyed->timesAt(QSize(320, 180));
    ASSERT_GE(parts.size(), 2);
    std::sort(parts.begin(), parts.end(), [](const QList<double>& a, const QList<double>& b) {
        return !a.isEmpty() && (b.isEmpty() || a.first() < b.first());
    });
    qsizetype served = 0;
    // The frames the part before decodes past a cut, for the detector's view of
    // what follows the frames it decides.
    constexpr int kPastTheCut = 2 * ShotBoundaryDetector::kContext + 1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(parts[i].isEmpty());
        EXPECT_TRUE(rising(parts[i]));
        served += parts[i].size();
        // Each part starts on a key frame (at the first frame a clip shows from
        // there on); the part before goes no more than a few frames past it.
        if (i > 0) {
            const double key = std::floor(parts[i].first() / 8) * 8;
            qint64 shown = std::numeric_limits<qint64>::max();
            for (const Clip& clip : timeline.primaryStoryline) {
                const qint64 from = std::max(clip.sourceInFrame, qint64(std::llround(key * kRate)));
                if (from < clip.sourceInFrame + clip.durationFrames)
                    shown = std::min(shown, from);
            }
            EXPECT_NEAR(parts[i].first(), (double(shown) + 0.5) / kRate, 1e-9);
            EXPECT_LT(parts[i - 1].last(), key + double(kPastTheCut) / kRate);
        }
    }
    EXPECT_GE(served, 12 * (120 + 1));
    EXPECT_LE(served, 12 * (120 + 1) + kPastTheCut * (parts.size() - 1));
    EXPECT_LE(keyed->mostInFlight.load(), 2);
    // The same frames, so the same graph.
    split.generatedAtISO8601.clear();
    whole.generatedAtISO8601.clear();
    EXPECT_EQ(split, whole);
}

TEST_F(PerceptionGraphMedia, ACancelDuringTheReadsAsksForNoFurtherFrames)
{
    auto media = std::make_shared<ScriptedMedia>();
    media->keyFrameEvery = 8;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    media->beforeRequest = [cancel](int number) {
        if (number == 3)
            *cancel = true;
    };
    PerceptionBuildOptions options;
    options.media = media;
    options.detector = std::make_shared<SizedFaces>();
    options.cancel = cancel;
    const PerceptionGraph graph =
        built(twelveClipsOfOneMinute(QStringLiteral("m")),
              {{QStringLiteral("m"), assetOf(QStringLiteral("m"), QStringLiteral("/m/minute.mov"), false)}}, options);
    EXPECT_EQ(graph.shots.size(), 12);
    // The two readers may each have had one request under way.
    EXPECT_LE(media->requests.load(), 4);
    EXPECT_EQ(FrameGate::shared().available(), 2);
}

/// The local files, read by a fresh reader for every picture: each request seeks
/// and decodes on its own.
class OneReaderPerRequest final : public PerceptionMedia {
public:
    std::unique_ptr<PerceptionFrameReader> openFrames(const QString& path, const QSize& size) override
    {
        struct Reader final : PerceptionFrameReader {
            QString path;
            QSize size;
            std::optional<QImage> frameAt(double seconds) override
            {
                auto reader = PerceptionMedia::files()->openFrames(path, size);
                return reader ? reader->frameAt(seconds) : std::nullopt;
            }
            std::optional<QImage> frameInside(double seconds, double earliest, double latest) override
            {
                auto reader = PerceptionMedia::files()->openFrames(path, size);
                return reader ? reader->frameInside(seconds, earliest, latest) : std::nullopt;
            }
            bool cellsInside(double seconds, double earliest, double latest, int columns, int rows,
                             PictureCells& into) override
            {
                auto reader = PerceptionMedia::files()->openFrames(path, size);
                return reader && reader->cellsInside(seconds, earliest, latest, columns, rows, into);
            }
        };
        auto reader = std::make_unique<Reader>();
        reader->path = path;
        reader->size = size;
        return reader;
    }
    PerceptionAudioLevel measureAudio(const QString& path, double start, double length,
                                      const std::atomic<bool>* cancel) override
    {
        return PerceptionMedia::files()->measureAudio(path, start, length, cancel);
    }
};

TEST_F(PerceptionGraphMedia, TheSharedDecodeMeasuresTheFramesEachRequestWouldGetAlone)
{
    const QString path = fixtures.sceneCutMinute(320, 180);
    ASSERT_FALSE(path.isEmpty());
    const QMap<QString, MediaAsset> assets{{QStringLiteral("m"), assetOf(QStringLiteral("m"), path, false)}};
    const Timeline timeline = twelveClipsOfOneMinute(QStringLiteral("m"), true);
    PerceptionBuildOptions options;
    options.detector = std::make_shared<SizedFaces>();
    PerceptionGraph shared = built(timeline, assets, options);
    options.media = std::make_shared<OneReaderPerRequest>();
    PerceptionGraph alone = built(timeline, assets, options);
    ASSERT_EQ(shared.shots.size(), 12);
    shared.generatedAtISO8601.clear();
    alone.generatedAtISO8601.clear();
    EXPECT_EQ(shared, alone);
    // The twelve sources differ: the clips do not all measure alike.
    std::set<int> bands;
    for (const PerceptionShot& shot : shared.shots)
        bands.insert(int(shot.luminanceBand));
    EXPECT_GE(bands.size(), 3);
}

TEST_F(PerceptionGraphMedia, ASampleIsAnsweredByAKeyFrameInsideItsClipNeverByTheNextShots)
{
    // Numbered frames with key frames at 0, 2 and 4 s. Clip A shows frames 30…119;
    // clip B, the next shot, starts with the key frame at 120.
    const QString path = fixtures.indexedTwoSecondKeysMp4();
    ASSERT_FALSE(path.isEmpty());
    const QMap<QString, MediaAsset> assets{{QStringLiteral("m"), assetOf(QStringLiteral("m"), path, false)}};
    const QList<Clip> clips{clipOf(QStringLiteral("a"), 0, 90, QStringLiteral("m"), 30),
                            clipOf(QStringLiteral("b"), 90, 60, QStringLiteral("m"), 120)};
    const auto parts = PerceptionPictureSampler::plan(clips, assets, kRate);
    ASSERT_EQ(parts.size(), 1);
    using Role = PerceptionPictureSampler::Role;
    struct Expected {
        qsizetype clip;
        Role role;
        int frame;
        qint64 mostDecoded; ///< pictures decoded for it, at most
    };
    // A's first frame is decoded up to from the key frame at 0. A's quarter (1.75 s)
    // and middle (2.5 s) are the key frame at 2 s. A's last frame (119) is decoded
    // up to from there, never answered by the key frame at 4 s, which is B's. B's
    // first frame, quarter and middle are that key frame; its last is decoded to.
    // (The decoder may read one picture ahead of the one it answers with.)
    const Expected expected[] = {{0, Role::first, 30, 32},  {0, Role::quarter, 60, 31}, {0, Role::middle, 60, 0},
                                 {0, Role::last, 119, 61},  {1, Role::first, 120, 2},   {1, Role::quarter, 120, 0},
                                 {1, Role::middle, 120, 0}, {1, Role::last, 179, 61}};
    const auto& requests = parts[0].requests;
    ASSERT_EQ(requests.size(), qsizetype(std::size(expected)));
    auto reader = PerceptionMedia::files()->openFrames(path, QSize(320, 180));
    ASSERT_TRUE(reader);
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const auto& request = requests[i];
        const Expected& want = expected[i];
        EXPECT_EQ(request.clip, want.clip) << i;
        EXPECT_EQ(request.role, want.role) << i;
        const qint64 decodedBefore = reader->picturesDecoded();
        const auto picture = reader->frameInside(request.seconds, request.earliest, request.latest);
        ASSERT_TRUE(picture) << i;
        const int frame = MediaFixtures::decodeFrameIndex(*picture);
        EXPECT_EQ(frame, want.frame) << i;
        const Clip& clip = clips[request.clip];
        EXPECT_GE(frame, clip.sourceInFrame) << i;
        EXPECT_LT(frame, clip.sourceInFrame + clip.durationFrames) << i;
        EXPECT_LE(reader->picturesDecoded() - decodedBefore, want.mostDecoded) << i;
    }
    // Unbounded by the clip, A's last sample would be answered by B's key frame.
    auto unbounded = PerceptionMedia::files()->openFrames(path, QSize(320, 180));
    ASSERT_TRUE(unbounded);
    const auto next = unbounded->frameAt(requests[3].seconds);
    ASSERT_TRUE(next);
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(*next), 120);
}

TEST_F(PerceptionGraphMedia, ACancelledBuildStillGivesOneShotPerClipWithoutReading)
{
    auto media = std::make_shared<ScriptedMedia>();
    Timeline timeline;
    timeline.frameRate = kRate;
    QMap<QString, MediaAsset> assets;
    for (int i = 0; i < 2000; ++i) {
        const QString id = QStringLiteral("a%1").arg(i);
        assets.insert(id, assetOf(id, QStringLiteral("/m/%1.mov").arg(i)));
        timeline.primaryStoryline.append(clipOf(QStringLiteral("c%1").arg(i), i * 10, 10, id));
    }
    PerceptionBuildOptions options;
    options.media = media;
    options.cancel = std::make_shared<std::atomic<bool>>(true);
    std::atomic<float> lastProgress{0};
    options.progress = [&](float f) { lastProgress = f; };
    const PerceptionGraph graph = built(timeline, assets, options);
    EXPECT_EQ(graph.shots.size(), 2000);
    EXPECT_EQ(media->requests.load(), 0);
    EXPECT_EQ(media->audioReads.load(), 0);
    EXPECT_FLOAT_EQ(lastProgress.load(), 1.0f);
}

TEST_F(PerceptionGraphMedia, ClipsWithoutMediaDegradeOnlyThemselves)
{
    const QString white = ffv1(QStringLiteral("white"));
    const QString text = fixtures.textFile(QStringLiteral("perception_not_media.mov"), "not a movie");
    Timeline timeline;
    timeline.frameRate = kRate;
    timeline.primaryStoryline.append(clipOf(QStringLiteral("none"), 0, 60, {}));
    timeline.primaryStoryline.append(clipOf(QStringLiteral("after"), 60, 60, QStringLiteral("w")));
    timeline.primaryStoryline.append(clipOf(QStringLiteral("broken"), 120, 60, QStringLiteral("t")));
    timeline.primaryStoryline.append(clipOf(QStringLiteral("gap"), 180, 60, {}));
    timeline.primaryStoryline.last().type = NLEClipType::gap;
    Clip connected = clipOf(QStringLiteral("above"), 0, 60, QStringLiteral("w"));
    connected.layerIndex = 1;
    timeline.connectedClips.append(connected);
    const PerceptionGraph graph = built(timeline,
                                        {{QStringLiteral("w"), assetOf(QStringLiteral("w"), white)},
                                         {QStringLiteral("t"), assetOf(QStringLiteral("t"), text)}});
    ASSERT_EQ(graph.shots.size(), 3);
    EXPECT_EQ(graph.shots[0].tags, QList<QString>{QStringLiteral("no_asset")});
    EXPECT_DOUBLE_EQ(graph.shots[0].confidence, 0.5);
    // After a clip without media there is no hard-cut test: the base confidence.
    EXPECT_EQ(graph.shots[1].tags, QList<QString>{QStringLiteral("bright")});
    EXPECT_DOUBLE_EQ(graph.shots[1].confidence, 0.9);
    // A file that exists but gives no frame.
    EXPECT_DOUBLE_EQ(graph.shots[2].confidence, 0.7);
    EXPECT_EQ(graph.shots[2].luminanceBand, LuminanceBand::mid);
}

// A document may claim ranges its file never had: a clip that starts long before
// the file or runs far past its end is read where the file has frames, and the
// build ends with what those frames showed (no frame by frame walk through the
// claimed range, no memory for it).
TEST_F(PerceptionGraphMedia, ClipRangesFarOutsideTheFileEndWithTheFramesItHas)
{
    const QString white = ffv1(QStringLiteral("white"));
    Timeline timeline;
    timeline.frameRate = kRate;
    constexpr qint64 kFar = qint64(1) << 50;
    timeline.primaryStoryline.append(clipOf(QStringLiteral("early"), 0, kFar, QStringLiteral("w"), -kFar + 30));
    timeline.primaryStoryline.append(clipOf(QStringLiteral("long"), kFar, kFar, QStringLiteral("w"), 15));
    const PerceptionGraph graph = built(timeline, {{QStringLiteral("w"), assetOf(QStringLiteral("w"), white)}});
    ASSERT_EQ(graph.shots.size(), 2);
    EXPECT_EQ(graph.shots[0].id, QStringLiteral("shot_0"));
    EXPECT_EQ(graph.shots[1].id, QStringLiteral("shot_1"));
}

TEST_F(PerceptionGraphMedia, TimelinesWithNothingToAnalyseGiveTheEmptyGraph)
{
    Timeline gapsOnly;
    gapsOnly.frameRate = 0; // treated as 1
    gapsOnly.primaryStoryline.append(clipOf(QStringLiteral("g"), 0, 90, {}));
    gapsOnly.primaryStoryline.last().type = NLEClipType::gap;
    Clip connected = clipOf(QStringLiteral("c"), 0, 90, QStringLiteral("a"));
    connected.layerIndex = 1;
    gapsOnly.connectedClips.append(connected);
    auto media = std::make_shared<ScriptedMedia>();
    PerceptionBuildOptions options;
    options.media = media;
    const PerceptionGraph graph =
        built(gapsOnly, {{QStringLiteral("a"), assetOf(QStringLiteral("a"), QStringLiteral("/a.mov"))}}, options);
    EXPECT_TRUE(graph.shots.isEmpty());
    EXPECT_TRUE(graph.subjects.isEmpty());
    EXPECT_EQ(media->requests.load() + media->audioReads.load(), 0);
    EXPECT_EQ(graph.quality.missingSignals,
              (QList<PerceptionSignal>{PerceptionSignal::shots, PerceptionSignal::scenes, PerceptionSignal::subjects,
                                       PerceptionSignal::beats, PerceptionSignal::transcript}));
    EXPECT_DOUBLE_EQ(graph.quality.pacingScore, 1.0);
    EXPECT_DOUBLE_EQ(graph.quality.audioScore, 0.5);
    EXPECT_DOUBLE_EQ(graph.quality.colorScore, 1.0);
    EXPECT_DOUBLE_EQ(graph.quality.framingScore, 1.0);
    EXPECT_TRUE(graph.generatedAtISO8601.endsWith(QLatin1Char('Z')));
    EXPECT_EQ(graph.projectID, QStringLiteral("p"));
}

} // namespace
} // namespace oryn
