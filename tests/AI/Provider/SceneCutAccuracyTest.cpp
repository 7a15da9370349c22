// Hard cuts found on their own frames, on small files made here that hold what cut
// detectors get wrong: cuts between shots of the same brightness, fades through
// black, cross dissolves, pans and flashes. The file detector and the perception
// graph (shots inside clips) are scored on the same files, and so is ffmpeg's own
// scene-change filter.

#include "AI/Provider/PerceptionGraphBuilder.h"
#include "Core/Engine/Analysis/SceneDetectionEngine.h"
#include "Core/Engine/Analysis/ShotBoundaryDetector.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {
namespace cut_accuracy {

using test::MediaFixtures;

constexpr int kRate = 25;

/// One file: a filter graph over lavfi sources (at 320×180, 25 fps unless `rate`
/// says) and the first frames of the shots after its hard cuts.
struct CutCase {
    const char* name;
    const char* graph;
    qint64 frames;
    QList<qint64> cuts;
    int rate = kRate;
};

// Lavfi sources, "~" standing for their size, rate and length (320×180, the
// case's rate, 8 s), each `trim`med to its length in frames. "hflip"/"vflip" of one picture keep
// its brightness and colours and move its content.
const CutCase kCases[] = {
    {"irregular hard cuts, some between shots of the same brightness",
     "testsrc2~,trim=end_frame=37[a];"
     "testsrc2~,hflip,trim=end_frame=23[b];"
     "smptebars~,trim=end_frame=41[c];"
     "smptebars~,vflip,trim=end_frame=17[d];"
     "testsrc~,trim=end_frame=30[e];"
     "[a][b][c][d][e]concat=n=5,format=yuv420p",
     148,
     {37, 60, 101, 118}},
    {"fade through black, then a hard cut",
     "testsrc2~,trim=end_frame=50,fade=out:38:12[a];"
     "smptebars~,trim=end_frame=50,fade=in:0:12[b];"
     "rgbtestsrc~,trim=end_frame=30[c];"
     "[a][b][c]concat=n=3,format=yuv420p",
     130,
     {100}},
    {"cross dissolves, one between shots of the same brightness, then a hard cut",
     "testsrc2~,trim=end_frame=50,setpts=PTS-STARTPTS[a];"
     "smptebars~,trim=end_frame=50,setpts=PTS-STARTPTS[b];"
     "smptebars~,hflip,trim=end_frame=50,setpts=PTS-STARTPTS[c];"
     "testsrc~,trim=end_frame=29,setpts=PTS-STARTPTS[d];"
     "[a][b]xfade=transition=fade:duration=0.6:offset=1.4[ab];"
     "[ab][c]xfade=transition=fade:duration=0.6:offset=2.8[abc];"
     "[abc][d]concat=n=2,format=yuv420p",
     149,
     {120}},
    {"pans, then a hard cut between them",
     "testsrc2=s=960x180:r=25:d=8,crop=320:180:n*10:0,trim=end_frame=60[a];"
     "smptebars=s=960x180:r=25:d=8,crop=320:180:n*20:0,trim=end_frame=30[b];"
     "[a][b]concat=n=2,format=yuv420p",
     90,
     {60}},
    {"a flash of one frame and one of two, then a hard cut",
     "testsrc2~,trim=end_frame=90,drawbox=t=fill:c=white@0.85:enable='eq(n\\,30)+between(n\\,61\\,62)'[a];"
     "smptebars~,trim=end_frame=30[b];"
     "[a][b]concat=n=2,format=yuv420p",
     120,
     {90}},
    {"a quick fade through black, a cut, and a cut that changes only the colours",
     "testsrc2~,trim=end_frame=40,fade=out:35:5[a];"
     "smptebars~,trim=end_frame=40,fade=in:0:5[b];"
     "testsrc2~,hue=h=120,trim=end_frame=31[c];"
     "testsrc2~,trim=end_frame=30[d];"
     "[a][b][c][d]concat=n=4,format=yuv420p",
     141,
     {80, 111}},
    {"a dissolve of five frames, then a hard cut",
     "testsrc2~,trim=end_frame=40,setpts=PTS-STARTPTS[a];"
     "rgbtestsrc~,trim=end_frame=40,setpts=PTS-STARTPTS[b];"
     "testsrc~,trim=end_frame=33,setpts=PTS-STARTPTS[c];"
     "[a][b]xfade=transition=fade:duration=0.2:offset=1.4[ab];"
     "[ab][c]concat=n=2,format=yuv420p",
     108,
     {75}},
    {"a flash and a dimmer one of three frames, then a cut to a spinning picture",
     "testsrc2~,trim=end_frame=60,drawbox=t=fill:c=white@0.9:enable='eq(n\\,20)',"
     "drawbox=t=fill:c=white@0.6:enable='between(n\\,40\\,42)'[a];"
     "smptebars~,trim=end_frame=30,setpts=PTS-STARTPTS,rotate=PI*n/60:c=black[b];"
     "[a][b]concat=n=2,format=yuv420p",
     90,
     {60}},
    {"cutaways of two and of three frames in a still shot",
     "smptehdbars~,trim=end_frame=40[a];"
     "testsrc~,trim=end_frame=2[b];"
     "smptehdbars~,trim=end_frame=38[c];"
     "rgbtestsrc~,trim=end_frame=3[d];"
     "smptehdbars~,trim=end_frame=37[e];"
     "[a][b][c][d][e]concat=n=5,format=yuv420p",
     120,
     {40, 42, 80, 83}},
    {"cuts between a spinning and a shaking picture at 60 fps",
     "testsrc2~,trim=end_frame=40,rotate=PI*n/20:c=black,setsar=1[a];"
     "smptebars~,crop=280:160:20+20*sin(n*2.1):10+10*cos(n*1.7),scale=320:180,trim=end_frame=35,setsar=1[b];"
     "testsrc2~,trim=end_frame=30,rotate=-PI*n/16:c=black,setsar=1[c];"
     "smptebars~,crop=280:160:20+20*sin(n*1.3):10+10*cos(n*2.9),scale=320:180,trim=end_frame=45,setsar=1[d];"
     "testsrc2~,trim=end_frame=30,rotate=PI*n/24:c=black,setsar=1[e];"
     "[a][b][c][d][e]concat=n=5,format=yuv420p",
     180,
     {40, 75, 105, 150},
     60},
};

QString fixtureOf(MediaFixtures& fixtures, const CutCase& c, qsizetype index)
{
    return fixtures.make(QStringLiteral("scene_accuracy_%1_v1.mp4").arg(index), [&](const QString& out) {
        const QString graph =
            QString::fromLatin1(c.graph).replace(QLatin1Char('~'), QStringLiteral("=s=320x180:r=%1:d=8").arg(c.rate));
        return MediaFixtures::ffmpeg({"-filter_complex", graph, "-c:v", "libx264", "-preset", "ultrafast", "-g",
                                      QString::number(2 * c.rate), "-crf", "23", "-an", out});
    });
}

/// The frames at which ffmpeg's scene-change filter reports a change.
QList<qint64> scdetCuts(const QString& path, int rate)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ffmpeg"),
                  {"-nostdin", "-hide_banner", "-nostats", "-v", "info", "-threads", "1", "-i", path, "-vf",
                   "scdet=threshold=10", "-an", "-f", "null", "-"});
    if (!process.waitForFinished(-1))
        return {};
    QList<qint64> frames;
    auto matches = QRegularExpression(QStringLiteral("lavfi\\.scd\\.time: ([0-9.]+)"))
                       .globalMatch(QString::fromUtf8(process.readAll()));
    while (matches.hasNext())
        frames.append(qint64(std::llround(matches.next().captured(1).toDouble() * rate)));
    return frames;
}

/// Detections against the true cuts, pooled over files: a detection counts when it
/// lies within `late` frames after a cut not yet counted.
struct Score {
    int hits = 0;
    int detected = 0;
    int truth = 0;

    void add(const QList<qint64>& found, const QList<qint64>& cuts, qint64 late = 0)
    {
        detected += int(found.size());
        truth += int(cuts.size());
        QList<bool> used(cuts.size(), false);
        for (qint64 d : found)
            for (qsizetype i = 0; i < cuts.size(); ++i)
                if (!used[i] && d >= cuts[i] && d <= cuts[i] + late) {
                    used[i] = true;
                    ++hits;
                    break;
                }
    }
    double precision() const { return detected ? double(hits) / detected : 0; }
    double recall() const { return truth ? double(hits) / truth : 0; }
    double f1() const
    {
        const double p = precision(), r = recall();
        return p + r > 0 ? 2 * p * r / (p + r) : 0;
    }
    std::string text() const
    {
        return "F1 " + std::to_string(f1()) + ", precision " + std::to_string(precision()) + ", recall "
            + std::to_string(recall());
    }
};

MediaAsset assetFor(const QString& path, qint64 frames, int rate = kRate)
{
    MediaAsset asset;
    asset.id = QStringLiteral("asset");
    asset.filePath = path;
    asset.durationFrames = frames;
    asset.frameRate = rate;
    return asset;
}

class NobodyThere final : public SubjectDetector {
public:
    SubjectDetection detect(const QImage&, Kind) const override { return {}; }
};

/// The graph of one clip showing [sourceIn, sourceIn + length) of `asset`.
PerceptionGraph graphOf(const MediaAsset& asset, qint64 sourceIn, qint64 length, qint64 timelineStart = 0)
{
    Timeline timeline;
    timeline.id = QStringLiteral("t");
    timeline.frameRate = asset.frameRate;
    Clip clip;
    clip.id = QStringLiteral("c");
    clip.assetId = asset.id;
    clip.timelineStartFrame = timelineStart;
    clip.durationFrames = length;
    clip.sourceInFrame = sourceIn;
    clip.sourceOutFrame = sourceIn + length;
    timeline.primaryStoryline.append(clip);
    timeline.durationFrames = timelineStart + length;
    PerceptionBuildOptions options;
    options.detector = std::make_shared<NobodyThere>();
    QFuture<PerceptionGraph> future = PerceptionGraphBuilder::build(QStringLiteral("p"), timeline.id, timeline,
                                                                    {{asset.id, asset}}, {}, std::move(options));
    future.waitForFinished();
    return future.result();
}

TEST(SceneCutAccuracy, EveryHardCutOnItsOwnFrameAndNothingInFadesDissolvesPansOrFlashes)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    Score ours, scdet, scdetLate;
    for (qsizetype i = 0; i < qsizetype(std::size(kCases)); ++i) {
        const CutCase& c = kCases[i];
        SCOPED_TRACE(c.name);
        const QString path = fixtureOf(fixtures, c, i);
        ASSERT_FALSE(path.isEmpty());
        const SceneDetectionResult result = SceneDetectionEngine::run(assetFor(path, c.frames, c.rate));
        EXPECT_EQ(result.framesAnalyzed, c.frames);
        EXPECT_EQ(result.cutFrames, c.cuts);
        ASSERT_EQ(result.cutScores.size(), result.cutFrames.size());
        ours.add(result.cutFrames, c.cuts);
        const QList<qint64> peer = scdetCuts(path, c.rate);
        scdet.add(peer, c.cuts);
        scdetLate.add(peer, c.cuts, 2);
    }
    // ffmpeg's filter scored on its own frame too, and once more with two frames' grace.
    EXPECT_GE(ours.f1(), scdetLate.f1()) << "ours " << ours.text() << "; scdet " << scdetLate.text();
    EXPECT_DOUBLE_EQ(ours.f1(), 1.0) << ours.text();
    RecordProperty("ours", ours.text());
    RecordProperty("scdet", scdet.text());
    RecordProperty("scdet_two_frames_late", scdetLate.text());
    std::printf("SceneCutAccuracy: ours %s; scdet %s; scdet within 2 frames %s\n", ours.text().c_str(),
                scdet.text().c_str(), scdetLate.text().c_str());
}

TEST(SceneCutAccuracy, ThePerceptionGraphSplitsAClipAtTheCutsInsideIt)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    for (qsizetype i = 0; i < qsizetype(std::size(kCases)); ++i) {
        const CutCase& c = kCases[i];
        SCOPED_TRACE(c.name);
        const QString path = fixtureOf(fixtures, c, i);
        ASSERT_FALSE(path.isEmpty());
        // The clip starts 5 frames into the file and sits at timeline frame 100.
        constexpr qint64 kIn = 5, kAt = 100;
        const PerceptionGraph graph = graphOf(assetFor(path, c.frames, c.rate), kIn, c.frames - kIn, kAt);
        QList<qint64> starts;
        for (const PerceptionShot& shot : graph.shots)
            starts.append(shot.startFrame);
        QList<qint64> expected{kAt};
        for (qint64 cut : c.cuts)
            expected.append(cut - kIn + kAt);
        EXPECT_EQ(starts, expected);
        ASSERT_FALSE(graph.shots.isEmpty());
        EXPECT_EQ(graph.shots.last().endFrame, kAt + c.frames - kIn);
        for (qsizetype k = 1; k < graph.shots.size(); ++k) {
            EXPECT_EQ(graph.shots[k].startFrame, graph.shots[k - 1].endFrame);
            EXPECT_TRUE(graph.shots[k].tags.contains(QStringLiteral("hard_cut")));
            EXPECT_EQ(graph.shots[k].id, QStringLiteral("shot_0_%1").arg(k));
        }
        EXPECT_EQ(graph.shots.first().id, QStringLiteral("shot_0"));
    }
}

TEST(SceneCutAccuracy, AClipThatBeginsOrEndsNextToACutIsSplitThere)
{
    // Source frames 35…61: a cut two frames after the in point and one two frames
    // before the out point; the quarter and middle frames both show the shot between.
    MediaFixtures fixtures(test::fixtureCacheDir());
    const CutCase& c = kCases[0];
    const QString path = fixtureOf(fixtures, c, 0);
    ASSERT_FALSE(path.isEmpty());
    const PerceptionGraph graph = graphOf(assetFor(path, c.frames), 35, 27);
    QList<qint64> starts;
    for (const PerceptionShot& shot : graph.shots)
        starts.append(shot.startFrame);
    EXPECT_EQ(starts, (QList<qint64>{0, 2, 25}));
}

/// A signature of a picture filled by `paint`.
FrameSignature signatureOf(const std::function<QRgb(int, int)>& paint)
{
    QImage picture(64, 36, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, paint(x, y));
    return FrameSignature::of(picture);
}

TEST(SceneCutAccuracy, TheDetectorTellsCutsFromGradualChangesAndFlashes)
{
    // Frames made here, 40 of each run, with a change at frame 20.
    const auto grey = [](int level) { return [level](int, int) { return qRgb(level, level, level); }; };
    const auto halves = [](bool leftWhite) {
        return [leftWhite](int x, int) { return (x < 32) == leftWhite ? qRgb(230, 230, 230) : qRgb(20, 20, 20); };
    };
    struct Case {
        const char* name;
        std::function<FrameSignature(int)> frame;
        QList<qint64> cuts;
    } cases[] = {
        {"cut between mirrored halves of one brightness", [&](int f) { return signatureOf(halves(f < 20)); }, {20}},
        {"fade to black over twelve frames",
         [&](int f) { return signatureOf(grey(std::clamp(200 - 17 * std::max(f - 14, 0), 0, 200))); },
         {}},
        {"dissolve over ten frames",
         [&](int f) {
             const double t = std::clamp((f - 15) / 10.0, 0.0, 1.0);
             return signatureOf([t](int x, int) {
                 const int a = x < 32 ? 230 : 20, b = x < 32 ? 20 : 230;
                 const int v = int(std::lround(a + (b - a) * t));
                 return qRgb(v, v, v);
             });
         },
         {}},
        {"a one-frame flash", [&](int f) { return signatureOf(grey(f == 20 ? 250 : 60)); }, {}},
        {"a three-frame flash", [&](int f) { return signatureOf(grey(f >= 20 && f < 23 ? 250 : 60)); }, {}},
        {"a two-frame cutaway to the mirrored halves",
         [&](int f) { return signatureOf(halves(f >= 20 && f < 22)); },
         {20, 22}},
        {"a two-frame flash over the halves",
         [&](int f) {
             return signatureOf([f](int x, int) {
                 const int v = x < 32 ? 180 : 40;
                 return f >= 20 && f < 22 ? qRgb(255 - (255 - v) / 5, 255 - (255 - v) / 5, 255 - (255 - v) / 5)
                                          : qRgb(v, v, v);
             });
         },
         {}},
        {"a pan over stripes",
         [&](int f) {
             return signatureOf(
                 [f](int x, int) { return ((x + 3 * f) / 8) % 2 ? qRgb(200, 200, 200) : qRgb(40, 40, 40); });
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotBoundaryDetector detector;
        for (int f = 0; f < 40; ++f)
            detector.push(f, c.frame(f));
        detector.finish();
        QList<qint64> found;
        for (const auto& cut : detector.takeCuts())
            found.append(cut.frame);
        EXPECT_EQ(found, c.cuts);
    }
    // A frame that does not follow the one before starts a new run: no cut across it.
    ShotBoundaryDetector detector;
    detector.push(0, signatureOf(grey(0)));
    detector.push(1, signatureOf(grey(0)));
    detector.push(5, signatureOf(grey(255)));
    detector.push(6, signatureOf(grey(255)));
    detector.finish();
    EXPECT_TRUE(detector.takeCuts().isEmpty());
}

} // namespace cut_accuracy
} // namespace
} // namespace oryn
