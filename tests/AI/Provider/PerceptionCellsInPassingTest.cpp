// A reader measures the frames it decodes on its way as they pass, bit for bit as
// a reader asking for each frame would; and the perception graph decodes each
// frame of a clip once, for its samples and its look for cuts alike.

#include "AI/Provider/PerceptionGraphBuilder.h"
#include "AI/Provider/PerceptionMedia.h"
#include "AI/Provider/PerceptionPictureSampler.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/PictureCells.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

namespace oryn {
namespace {

using namespace PerceptionGraphBuilder;
using test::MediaFixtures;

/// The sizes the perception passes open their readers at: the sampler's, and the
/// look at every frame's.
const QSize kSamplerSize{320, 180};
const QSize kScanSize{64, 36};

Clip clipOf(qint64 sourceIn, qint64 duration)
{
    Clip clip;
    clip.id = QStringLiteral("c");
    clip.assetId = QStringLiteral("a");
    clip.timelineStartFrame = 0;
    clip.durationFrames = duration;
    clip.sourceInFrame = sourceIn;
    clip.sourceOutFrame = sourceIn + duration;
    return clip;
}

QMap<QString, MediaAsset> assetsOf(const QString& path)
{
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    asset.filePath = path;
    asset.hasAudio = false;
    return {{asset.id, asset}};
}

/// Nobody in any picture, at no cost.
class NoSubjects final : public SubjectDetector {
public:
    SubjectDetection detect(const QImage&, Kind) const override { return {}; }
};

struct PassingCase {
    const char* name;
    /// ffmpeg's arguments after the input, up to the output file.
    QStringList encode;
    /// The lavfi source and its filters.
    const char* source;
    /// The timeline's rate, at which the clip's frames are counted.
    double fps;
    /// How many of the clip's frames the sampler's reads decode on their way, at least.
    size_t leastPassed;
};

TEST(CellsMeasuredInPassing, AreTheCellsTheLookAtEveryFrameMeasuresForTheSameFrames)
{
    const PassingCase cases[] = {
        // The middle frame is answered by the key frame at 2 s: from there on.
        {"H.264 without B-frames, a key frame every 2 s",
         {"-c:v", "libx264", "-preset", "ultrafast", "-g", "60", "-pix_fmt", "yuv420p"},
         "testsrc2=s=320x180:r=30:d=4",
         30,
         40},
        // Pictures nothing refers to are left undecoded on the way to a window: the
        // pictures next to them are not measured in passing.
        {"H.264 with B-frames, a key frame every 2 s",
         {"-c:v", "libx264", "-preset", "medium", "-g", "60", "-pix_fmt", "yuv420p"},
         "testsrc2=s=320x180:r=30:d=4",
         30,
         1},
        // Some pictures answer two frames of the timeline. One key frame: every frame
        // of the clip is decoded on the way to its last.
        {"a 25 fps file on a 30 fps timeline",
         {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"},
         "testsrc=s=320x180:r=25:d=4",
         30,
         90},
        // Every picture a key frame: the reader goes to the key frame nearest each of
        // its own requests.
        {"full-range 4:2:2 Motion JPEG",
         {"-c:v", "mjpeg", "-pix_fmt", "yuvj422p", "-q:v", "3"},
         "smptebars=s=320x180:r=30:d=4,hue=H=t",
         30,
         1},
    };
    MediaFixtures fixtures(test::fixtureCacheDir());
    for (qsizetype c = 0; c < qsizetype(std::size(cases)); ++c) {
        const PassingCase& pc = cases[c];
        SCOPED_TRACE(pc.name);
        const QString path = fixtures.make(QStringLiteral("passing_cells_%1_v1.mov").arg(c), [&](const QString& out) {
            return MediaFixtures::ffmpeg(QStringList{"-f", "lavfi", "-i", QString::fromLatin1(pc.source)} + pc.encode
                                         + QStringList{"-an", out});
        });
        ASSERT_FALSE(path.isEmpty());
        const Clip clip = clipOf(10, 90);
        std::vector<PerceptionCellsRequest> requests;
        for (qint64 k = 0; k < clip.durationFrames; ++k)
            requests.push_back(cutSearchRequest(clip.sourceInFrame + k, pc.fps));

        // The sampler's reads of the clip, as its reader makes them.
        std::map<size_t, PictureCells> passed;
        {
            auto reader = PerceptionMedia::files()->openFrames(path, kSamplerSize);
            ASSERT_TRUE(reader);
            reader->measureCellsInPassing(requests, FrameSignature::kColumns, FrameSignature::kRows,
                                          [&](size_t i, const PictureCells& cells) {
                                              EXPECT_FALSE(passed.contains(i)) << i;
                                              passed[i] = cells;
                                          });
            const QList<PerceptionPictureSampler::Part> parts =
                PerceptionPictureSampler::plan({clip}, assetsOf(path), pc.fps);
            ASSERT_EQ(parts.size(), 1);
            PictureCells cells;
            for (const PerceptionPictureSampler::Request& r : parts[0].requests) {
                if (r.role == PerceptionPictureSampler::Role::middle)
                    EXPECT_TRUE(reader->frameInside(r.seconds, r.earliest, r.latest));
                else
                    EXPECT_TRUE(reader->cellsInside(r.seconds, r.earliest, r.latest, FrameSignature::kColumns,
                                                    FrameSignature::kRows, cells));
            }
        }
        EXPECT_GE(passed.size(), pc.leastPassed);

        // The look at every frame, on a reader of its own.
        auto scan = PerceptionMedia::files()->openFrames(path, kScanSize);
        ASSERT_TRUE(scan);
        PictureCells own;
        for (size_t i = 0; i < requests.size(); ++i) {
            ASSERT_TRUE(scan->cellsInside(requests[i].seconds, requests[i].earliest, requests[i].latest,
                                          FrameSignature::kColumns, FrameSignature::kRows, own))
                << i;
            const auto early = passed.find(i);
            if (early == passed.end())
                continue;
            SCOPED_TRACE(i);
            EXPECT_EQ(early->second.columns, own.columns);
            EXPECT_EQ(early->second.rows, own.rows);
            // Bit for bit: the same picture measured by the same code.
            EXPECT_EQ(early->second.rgb, own.rgb);
            EXPECT_EQ(early->second.lumaHistogram, own.lumaHistogram);
        }
    }
}

/// The local files, counting the pictures their readers decode, apart from those of
/// the look at every frame; readers that measure nothing in passing when `passing`
/// is off.
class CountingMedia final : public PerceptionMedia {
public:
    explicit CountingMedia(bool passing)
        : m_passing(passing)
    {
    }
    std::atomic<qint64> decoded{0};
    std::atomic<qint64> decodedByTheLook{0};
    std::atomic<qint64> measuredInPassing{0};

    std::unique_ptr<PerceptionFrameReader> openFrames(const QString& path, const QSize& size) override
    {
        auto reader = files()->openFrames(path, size);
        if (!reader)
            return nullptr;
        return std::make_unique<Reader>(std::move(reader), *this, size == kScanSize);
    }
    PerceptionAudioLevel measureAudio(const QString& path, double start, double length,
                                      const std::atomic<bool>* cancel) override
    {
        return files()->measureAudio(path, start, length, cancel);
    }

private:
    class Reader final : public PerceptionFrameReader {
    public:
        Reader(std::unique_ptr<PerceptionFrameReader> reader, CountingMedia& media, bool look)
            : m_reader(std::move(reader))
            , m_media(media)
            , m_look(look)
        {
        }
        ~Reader() override
        {
            m_media.decoded += m_reader->picturesDecoded();
            if (m_look)
                m_media.decodedByTheLook += m_reader->picturesDecoded();
        }
        std::optional<QImage> frameAt(double seconds) override { return m_reader->frameAt(seconds); }
        std::optional<QImage> frameInside(double seconds, double earliest, double latest) override
        {
            return m_reader->frameInside(seconds, earliest, latest);
        }
        bool cellsInside(double seconds, double earliest, double latest, int columns, int rows,
                         PictureCells& into) override
        {
            return m_reader->cellsInside(seconds, earliest, latest, columns, rows, into);
        }
        void measureCellsInPassing(std::vector<PerceptionCellsRequest> requests, int columns, int rows,
                                   std::function<void(size_t, const PictureCells&)> sink) override
        {
            if (m_media.m_passing)
                m_reader->measureCellsInPassing(std::move(requests), columns, rows,
                                                [this, sink = std::move(sink)](size_t i, const PictureCells& cells) {
                                                    ++m_media.measuredInPassing;
                                                    sink(i, cells);
                                                });
        }
        qint64 picturesDecoded() const override { return m_reader->picturesDecoded(); }
        std::optional<double> keyFrameAtOrBefore(double seconds) const override
        {
            return m_reader->keyFrameAtOrBefore(seconds);
        }
        double decodeCost(double from, double to) const override { return m_reader->decodeCost(from, to); }
        void setCancelFlag(const std::atomic<bool>* cancel) override { m_reader->setCancelFlag(cancel); }

    private:
        std::unique_ptr<PerceptionFrameReader> m_reader;
        CountingMedia& m_media;
        bool m_look;
    };
    bool m_passing;
};

/// The graph of one clip of `path`, with how many pictures its readers decoded.
struct OnePass {
    QList<qint64> shotStarts;
    qint64 decoded = 0;
    qint64 decodedByTheLook = 0;
};
OnePass graphOfOneClip(const QString& path, const Clip& clip)
{
    Timeline timeline;
    timeline.id = QStringLiteral("t");
    timeline.frameRate = 30;
    timeline.primaryStoryline.append(clip);
    timeline.durationFrames = clip.durationFrames;
    auto media = std::make_shared<CountingMedia>(true);
    PerceptionBuildOptions options;
    options.media = media;
    options.detector = std::make_shared<NoSubjects>();
    QFuture<PerceptionGraph> future =
        build(QStringLiteral("p"), timeline.id, timeline, assetsOf(path), {}, std::move(options));
    future.waitForFinished();
    OnePass r;
    for (const PerceptionShot& shot : future.result().shots)
        r.shotStarts.append(shot.startFrame);
    // Every reader has closed once the graph is out.
    r.decoded = media->decoded.load();
    r.decodedByTheLook = media->decodedByTheLook.load();
    return r;
}

// The samples and the look for cuts share one decode: every picture from the key
// frame up to the clip's last frame is decoded once, and the cut is found.
TEST(CutSearchDecodes, AClipWithACutInsideIsFoundInOneDecodeOfItsFrames)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // 2 s of a moving picture, a cut, 2 s of bars; one key frame, at the start.
    const QString path = fixtures.make(QStringLiteral("passing_cells_one_cut_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x180:r=30:d=2", "-f", "lavfi", "-i",
                                      "smptebars=s=320x180:r=30:d=2", "-filter_complex",
                                      "[0:v][1:v]concat=n=2:v=1:a=0,format=yuv420p", "-c:v", "libx264", "-preset",
                                      "ultrafast", "-an", out});
    });
    ASSERT_FALSE(path.isEmpty());
    // Source frames 5…94: the cut at frame 60 lies between the middle and the last frame.
    const OnePass graph = graphOfOneClip(path, clipOf(5, 90));
    EXPECT_EQ(graph.shotStarts, (QList<qint64>{0, 55}));
    // Frames 0…94 from the key frame at 0, each once (the decoder may read a picture
    // or two ahead of the last one asked for); no second reader looks again.
    EXPECT_GE(graph.decoded, 95);
    EXPECT_LE(graph.decoded, 97);
    EXPECT_EQ(graph.decodedByTheLook, 0);
}

// Every clip is looked at frame by frame, a still one too (a cutaway may hide
// between its samples), in the same single decode of its frames.
TEST(CutSearchDecodes, StillAndMovingClipsAlikeAreDecodedOnce)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const struct {
        const char* name;
        const char* source;
    } cases[] = {
        {"a still picture", "smptebars=s=640x360:r=30:d=3"},
        {"a moving picture", "testsrc2=s=640x360:r=30:d=3"},
    };
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QString path =
            fixtures.make(QStringLiteral("passing_cells_change_%1_v2.mp4").arg(i), [&](const QString& out) {
                return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", QString::fromLatin1(cases[i].source), "-c:v",
                                              "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-an", out});
            });
        ASSERT_FALSE(path.isEmpty());
        const OnePass graph = graphOfOneClip(path, clipOf(5, 60));
        EXPECT_EQ(graph.shotStarts, QList<qint64>{0});
        // Frames 0…64 from the key frame at 0, each once.
        EXPECT_GE(graph.decoded, 65);
        EXPECT_LE(graph.decoded, 67);
    }
}

} // namespace
} // namespace oryn
