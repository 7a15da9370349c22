// Cutaways inside one clip whose frames the samplers look at (first, quarter,
// middle, last) all show the main shot: a nearly still shot and a grainy
// locked-off one. The perception graph must split the clip at every cutaway, as
// the file detector does, however alike the sampled frames are.

#include "AI/Provider/PerceptionGraphBuilder.h"
#include "Core/Engine/Analysis/SceneDetectionEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>

#include <iterator>

#include <gtest/gtest.h>

namespace oryn {
namespace {
namespace still_cutaways {

using test::MediaFixtures;

constexpr int kRate = 25;
constexpr qint64 kFrames = 300;

// Four cutaways of 15 frames, none over the frames 0, 75, 150 and 299.
constexpr qint64 kCutaways[][2] = {{30, 45}, {100, 115}, {180, 195}, {240, 255}};

QList<qint64> cutawayCuts()
{
    QList<qint64> cuts;
    for (const auto& span : kCutaways)
        cuts << span[0] << span[1];
    return cuts;
}

/// The main shot with the cutaway shot in its place over each span: both cut
/// from streams that run the whole length, so the main shot goes on in time.
QString interleaved(const QString& main, const QString& cutaway)
{
    constexpr int kPieces = int(std::size(kCutaways));
    QString graph = main + QStringLiteral(",format=yuv420p,split=%1").arg(kPieces + 1);
    for (int i = 0; i <= kPieces; ++i)
        graph += QStringLiteral("[m%1]").arg(i);
    graph += QStringLiteral(";") + cutaway + QStringLiteral(",format=yuv420p,split=%1").arg(kPieces);
    for (int i = 0; i < kPieces; ++i)
        graph += QStringLiteral("[c%1]").arg(i);
    graph += QLatin1Char(';');
    qint64 from = 0;
    QString order;
    for (int i = 0; i <= kPieces; ++i) {
        const qint64 to = i < kPieces ? kCutaways[i][0] : kFrames;
        graph +=
            QStringLiteral("[m%1]trim=start_frame=%2:end_frame=%3,setpts=PTS-STARTPTS[mt%1];").arg(i).arg(from).arg(to);
        order += QStringLiteral("[mt%1]").arg(i);
        if (i < kPieces) {
            graph += QStringLiteral("[c%1]trim=start_frame=%2:end_frame=%3,setpts=PTS-STARTPTS[ct%1];")
                         .arg(i)
                         .arg(kCutaways[i][0])
                         .arg(kCutaways[i][1]);
            order += QStringLiteral("[ct%1]").arg(i);
            from = kCutaways[i][1];
        }
    }
    return graph + order + QStringLiteral("concat=n=%1,format=yuv420p").arg(2 * kPieces + 1);
}

struct StillCase {
    const char* name;
    const char* file;
    /// The main shot and the cutaway shot, "~" standing for size, rate and length.
    const char* main;
    const char* cutaway;
};

const StillCase kCases[] = {
    // A picture drifting a pixel every fifty frames, with cutaways to another still.
    {"a nearly still shot", "still_shot_cutaways_v3.mp4",
     "testsrc2=s=400x225:r=25:d=12,trim=end_frame=1,loop=loop=-1:size=1,setpts=N/25/TB,"
     "crop=320:180:x='floor(n/50)':y=20",
     "smptebars~"},
    // Strong grain changing every frame over a locked-off picture; the cutaway is
    // grainy too, so neither the grain nor the cutaway's own grain is a cut.
    {"a grainy locked-off shot", "grainy_locked_off_cutaways_v2.mp4", "pal75bars~,noise=alls=40:allf=t+u",
     "rgbtestsrc~,hue=h=90,noise=alls=40:allf=t+u"},
};

QString fixtureOf(MediaFixtures& fixtures, const StillCase& c)
{
    return fixtures.make(QString::fromLatin1(c.file), [&](const QString& out) {
        const QString size = QStringLiteral("=s=320x180:r=25:d=12");
        const QString graph = interleaved(QString::fromLatin1(c.main).replace(QLatin1Char('~'), size),
                                          QString::fromLatin1(c.cutaway).replace(QLatin1Char('~'), size));
        return MediaFixtures::ffmpeg({"-filter_complex", graph, "-c:v", "libx264", "-preset", "veryfast", "-crf", "20",
                                      "-g", "250", "-an", out});
    });
}

MediaAsset assetFor(const QString& path)
{
    MediaAsset asset;
    asset.id = QStringLiteral("asset");
    asset.filePath = path;
    asset.durationFrames = kFrames;
    asset.frameRate = kRate;
    return asset;
}

class NobodyThere final : public SubjectDetector {
public:
    SubjectDetection detect(const QImage&, Kind) const override { return {}; }
};

PerceptionGraph graphOf(const MediaAsset& asset)
{
    Timeline timeline;
    timeline.id = QStringLiteral("t");
    timeline.frameRate = kRate;
    Clip clip;
    clip.id = QStringLiteral("c");
    clip.assetId = asset.id;
    clip.durationFrames = kFrames;
    clip.sourceOutFrame = kFrames;
    timeline.primaryStoryline.append(clip);
    timeline.durationFrames = kFrames;
    PerceptionBuildOptions options;
    options.detector = std::make_shared<NobodyThere>();
    QFuture<PerceptionGraph> future = PerceptionGraphBuilder::build(QStringLiteral("p"), timeline.id, timeline,
                                                                    {{asset.id, asset}}, {}, std::move(options));
    future.waitForFinished();
    return future.result();
}

TEST(StillShotCutaways, TheGraphSplitsTheShotAtEveryCutawayAsTheFileDetectorDoes)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    for (const StillCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = fixtureOf(fixtures, c);
        ASSERT_FALSE(path.isEmpty());
        const MediaAsset asset = assetFor(path);
        // The file detector is the reference: it looks at every frame of the file.
        EXPECT_EQ(SceneDetectionEngine::run(asset).cutFrames, cutawayCuts());
        const PerceptionGraph graph = graphOf(asset);
        QList<qint64> starts;
        for (const PerceptionShot& shot : graph.shots)
            starts.append(shot.startFrame);
        EXPECT_EQ(starts, QList<qint64>{0} + cutawayCuts());
    }
}

} // namespace still_cutaways
} // namespace
} // namespace oryn
