// The perception graph of a file with key frames every two seconds is the same on
// every run and whichever key frame its readers split it at: where the readers cut
// a file is told by the file alone, and no cut near a split is lost or counted twice.

#include "AI/Provider/PerceptionGraphBuilder.h"
#include "AI/Provider/PerceptionMedia.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/PictureCells.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>

namespace oryn {
namespace {
namespace graph_deterministic {

using test::MediaFixtures;

constexpr int kRate = 30;
constexpr qint64 kFrames = 60 * kRate;
constexpr int kKeySeconds = 2;

/// The first frames of the minute's shots after the first: several a few frames
/// either side of a key frame (every 60th frame), one on a key frame.
const QList<qint64> kCuts{151, 302, 480, 598, 605, 720, 839, 905, 960, 1083, 1201, 1320, 1444, 1558, 1680};

/// A minute of 320×180 at 30 fps, a key frame every two seconds and nowhere else,
/// cut at `kCuts` between shots of lavfi test pictures.
QString keyFrameMinute(MediaFixtures& fixtures)
{
    return fixtures.make(QStringLiteral("graph_deterministic_minute_v1.mp4"), [](const QString& out) {
        static const char* const sources[] = {"testsrc2", "smptebars", "rgbtestsrc", "testsrc", "yuvtestsrc"};
        QString graph;
        QString order;
        QList<qint64> bounds{0};
        bounds.append(kCuts);
        bounds.append(kFrames);
        for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
            const QString source = QString::fromLatin1(sources[i % qsizetype(std::size(sources))]);
            // Each pass of a source shows it turned another way, so no shot repeats
            // the picture of one before.
            const QString turn = (i / qsizetype(std::size(sources))) % 2 ? QStringLiteral(",hflip") : QString();
            graph += QStringLiteral("%1=s=320x180:r=30:d=60%2,trim=start_frame=%3:end_frame=%4,setpts=PTS-STARTPTS,"
                                    "format=yuv420p[s%5];")
                         .arg(source, turn)
                         .arg(bounds[i])
                         .arg(bounds[i + 1])
                         .arg(i);
            order += QStringLiteral("[s%1]").arg(i);
        }
        graph += order + QStringLiteral("concat=n=%1:v=1:a=0[out]").arg(bounds.size() - 1);
        return MediaFixtures::ffmpeg({"-filter_complex", graph, "-map", "[out]", "-c:v", "libx264", "-preset",
                                      "ultrafast", "-crf", "23", "-g", QString::number(kKeySeconds * kRate),
                                      "-keyint_min", QString::number(kKeySeconds * kRate), "-sc_threshold", "0",
                                      "-pix_fmt", "yuv420p", out});
    });
}

class NobodyThere final : public SubjectDetector {
public:
    SubjectDetection detect(const QImage&, Kind) const override { return {}; }
};

/// The local files, counting the readers that sample them. Their index is the
/// file's own, or shows one key frame at most, where a test chooses, and then weighs
/// decoding so that half of it lies before that key frame: the readers split the
/// file there and nowhere else.
class OneKeyFrameMedia final : public PerceptionMedia {
public:
    /// The key frame shown, in seconds; none shown when negative, the file's own
    /// when unset.
    std::optional<double> key = -1.0;
    std::atomic<int> sampledReaders{0};

    std::unique_ptr<PerceptionFrameReader> openFrames(const QString& path, const QSize& size) override
    {
        auto inner = PerceptionMedia::files()->openFrames(path, size);
        if (!inner)
            return nullptr;
        if (size == QSize(320, 180))
            ++sampledReaders;
        return std::make_unique<Reader>(std::move(inner), key);
    }
    PerceptionAudioLevel measureAudio(const QString& path, double start, double length,
                                      const std::atomic<bool>* cancel) override
    {
        return PerceptionMedia::files()->measureAudio(path, start, length, cancel);
    }

private:
    class Reader final : public PerceptionFrameReader {
    public:
        Reader(std::unique_ptr<PerceptionFrameReader> inner, std::optional<double> key)
            : m_inner(std::move(inner))
            , m_key(key)
        {
        }
        std::optional<QImage> frameAt(double seconds) override { return m_inner->frameAt(seconds); }
        std::optional<QImage> frameInside(double seconds, double earliest, double latest) override
        {
            return m_inner->frameInside(seconds, earliest, latest);
        }
        bool cellsInside(double seconds, double earliest, double latest, int columns, int rows,
                         PictureCells& into) override
        {
            return m_inner->cellsInside(seconds, earliest, latest, columns, rows, into);
        }
        void measureCellsInPassing(std::vector<PerceptionCellsRequest> requests, int columns, int rows,
                                   std::function<void(size_t, const PictureCells&)> sink) override
        {
            m_inner->measureCellsInPassing(std::move(requests), columns, rows, std::move(sink));
        }
        qint64 picturesDecoded() const override { return m_inner->picturesDecoded(); }
        std::optional<double> keyFrameAtOrBefore(double seconds) const override
        {
            if (!m_key)
                return m_inner->keyFrameAtOrBefore(seconds);
            if (*m_key < 0 || seconds < *m_key)
                return std::nullopt;
            return *m_key;
        }
        double decodeCost(double from, double to) const override
        {
            if (!m_key || *m_key < 0)
                return m_inner->decodeCost(from, to);
            const double key = *m_key;
            // Half the minute's weight on either side of the key frame.
            const auto upTo = [key](double t) {
                const double length = double(kFrames) / kRate;
                t = std::clamp(t, 0.0, length);
                return t <= key ? 30.0 * t / key : 30.0 + 30.0 * (t - key) / (length - key);
            };
            return std::max(upTo(to) - upTo(from), 0.0);
        }
        void setCancelFlag(const std::atomic<bool>* cancel) override { m_inner->setCancelFlag(cancel); }

    private:
        std::unique_ptr<PerceptionFrameReader> m_inner;
        std::optional<double> m_key;
    };
};

/// One clip of the whole minute, then three that share frames, each clip's range
/// across key frames and the cuts near them.
Timeline minuteTimeline(const QString& assetId)
{
    Timeline timeline;
    timeline.id = QStringLiteral("t");
    timeline.frameRate = kRate;
    const std::pair<qint64, qint64> ranges[] = {{0, kFrames}, {590, 910}, {899, 1210}, {1195, kFrames}};
    qint64 at = 0;
    for (size_t i = 0; i < std::size(ranges); ++i) {
        Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.assetId = assetId;
        clip.timelineStartFrame = at;
        clip.sourceInFrame = ranges[i].first;
        clip.durationFrames = ranges[i].second - ranges[i].first;
        clip.sourceOutFrame = ranges[i].second;
        timeline.primaryStoryline.append(clip);
        at += clip.durationFrames;
    }
    timeline.durationFrames = at;
    return timeline;
}

/// The shot starts the graph of `minuteTimeline` must give: each clip's start and
/// every cut inside it, at the timeline frame of the cut's own frame.
QList<qint64> expectedStarts(const Timeline& timeline)
{
    QList<qint64> starts;
    for (const Clip& clip : timeline.primaryStoryline) {
        starts.append(clip.timelineStartFrame);
        for (qint64 cut : kCuts)
            if (cut > clip.sourceInFrame && cut < clip.sourceInFrame + clip.durationFrames)
                starts.append(cut - clip.sourceInFrame + clip.timelineStartFrame);
    }
    return starts;
}

PerceptionGraph graphOf(const Timeline& timeline, const MediaAsset& asset, std::shared_ptr<PerceptionMedia> media)
{
    PerceptionBuildOptions options;
    options.detector = std::make_shared<NobodyThere>();
    options.media = std::move(media);
    QFuture<PerceptionGraph> future = PerceptionGraphBuilder::build(QStringLiteral("p"), timeline.id, timeline,
                                                                    {{asset.id, asset}}, {}, std::move(options));
    future.waitForFinished();
    PerceptionGraph graph = future.result();
    graph.generatedAtISO8601.clear();
    return graph;
}

QList<qint64> startsOf(const PerceptionGraph& graph)
{
    QList<qint64> starts;
    for (const PerceptionShot& shot : graph.shots)
        starts.append(shot.startFrame);
    return starts;
}

class GraphDeterministic : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    MediaAsset asset;

    void SetUp() override
    {
        asset.id = QStringLiteral("minute");
        asset.filePath = keyFrameMinute(fixtures);
        asset.durationFrames = kFrames;
        asset.frameRate = kRate;
        asset.hasAudio = false;
        ASSERT_FALSE(asset.filePath.isEmpty());
    }
};

TEST_F(GraphDeterministic, TenRunsOfAKeyFrameMinuteGiveTheSameShotsAndCuts)
{
    const Timeline timeline = minuteTimeline(asset.id);
    const auto fileIndex = [] {
        auto media = std::make_shared<OneKeyFrameMedia>();
        media->key.reset();
        return media;
    };
    auto once = fileIndex();
    const PerceptionGraph first = graphOf(timeline, asset, once);
    // Cut at more than one key frame, every cut once and on its own frame.
    EXPECT_GT(once->sampledReaders.load(), 2);
    EXPECT_EQ(startsOf(first), expectedStarts(timeline));
    for (int run = 1; run < 10; ++run) {
        SCOPED_TRACE(run);
        auto media = fileIndex();
        const PerceptionGraph again = graphOf(timeline, asset, media);
        EXPECT_EQ(media->sampledReaders.load(), once->sampledReaders.load());
        EXPECT_EQ(startsOf(again), startsOf(first));
        EXPECT_EQ(again, first);
    }
}

TEST_F(GraphDeterministic, ASplitAtAnyKeyFrameGivesWhatOneReaderGives)
{
    const Timeline timeline = minuteTimeline(asset.id);
    auto unsplit = std::make_shared<OneKeyFrameMedia>();
    const PerceptionGraph whole = graphOf(timeline, asset, unsplit);
    EXPECT_EQ(unsplit->sampledReaders.load(), 1);
    EXPECT_EQ(startsOf(whole), expectedStarts(timeline));
    for (int key = kKeySeconds; key < kFrames / kRate; key += kKeySeconds) {
        SCOPED_TRACE(key);
        auto media = std::make_shared<OneKeyFrameMedia>();
        media->key = key;
        const PerceptionGraph split = graphOf(timeline, asset, media);
        // Read by two readers, cut at that key frame.
        EXPECT_EQ(media->sampledReaders.load(), 2);
        EXPECT_EQ(startsOf(split), startsOf(whole));
        EXPECT_EQ(split, whole);
    }
}

} // namespace graph_deterministic
} // namespace
} // namespace oryn
