// Analysis engines against their peers on the same generated files: cut detection
// on a minute of 1080p against ffmpeg's scene-change filter, the perception graph
// of a 12-clip timeline cut from that minute against the same filter (with the GUI
// thread watched for stalls meanwhile), and speech recognition of 45 s against
// pocketsphinx's own command-line decoder. Whole runs, outputs
// checked, CPU and wall medians and ratios printed as BenchHarness.h describes.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BenchRunner.h"
#include "HeadlineSet.h"
#include "StallProbe.h"

#include "AI/Provider/PerceptionGraphBuilder.h"
#include "AI/Provider/PerceptionMedia.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Creator/ChannelSampleRun.h"
#include "Platform/Foundation/UserDefaults.h"

#include "Core/Engine/Analysis/SceneDetectionEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/PictureCells.h"
#include "Platform/Speech/SpeechRecognizer.h"

#include "../tests/support/MediaFixtures.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using oryn::test::MediaFixtures;
namespace bench = oryn::bench;

// The fixture cache every benchmark shares.
using oryn::bench::fixtures;

/// Another tool measured in the same rounds and printed beside the peer, with no
/// goal of its own: a floor that decoding alone sets.
struct Floor {
    QString name;
    std::function<bench::Run()> run;
};

void compareWith(benchmark::State& state, const QString& task, const std::function<bench::Run()>& ours,
                 const QString& peerName, const std::function<bench::Run()>& peer, std::optional<double> goal,
                 const QString& notes, const QString& measure = QStringLiteral("cpu"),
                 const std::vector<Floor>& floors = {})
{
    std::vector<bench::Goal> goals;
    if (goal)
        goals.push_back({peerName, measure, *goal});
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool a{QStringLiteral("oryn"), {}}, b{peerName, {}};
        std::vector<bench::Tool> under;
        for (const Floor& floor : floors)
            under.push_back(bench::Tool{floor.name, {}});
        std::vector<const bench::Tool*> tools{&a, &b};
        for (const bench::Tool& tool : under)
            tools.push_back(&tool);
        for (int i = 0; !bench::roundsSettled(i, bench::rounds(3), tools, goals); ++i) {
            a.runs.push_back(ours());
            if (bench::peers()) {
                b.runs.push_back(peer());
                for (size_t k = 0; k < floors.size(); ++k)
                    under[k].runs.push_back(floors[k].run());
            }
        }
        if (!a.allOk()) {
            state.SkipWithError(qPrintable(a.firstFailure()));
            return;
        }
        state.SetIterationTime(a.medianWall());
        std::vector<bench::Tool> peers{b};
        peers.insert(peers.end(), under.begin(), under.end());
        bench::printComparison(task, a, peers, goals, loadBefore, notes);
    }
}

void SceneCutsMinute1080p(benchmark::State& state)
{
    const QString path = bench::smoke() ? fixtures().sceneCutMinute(320, 180) : fixtures().sceneCutMinute(1920, 1080);
    oryn::MediaAsset asset;
    asset.id = QStringLiteral("minute");
    asset.filePath = path;
    asset.durationFrames = 1801;
    asset.frameRate = 30;
    compareWith(
        state, QStringLiteral("Scene cuts, 1 min 1080p"),
        [&] {
            return bench::measureInProcess([&] {
                const auto result = oryn::SceneDetectionEngine::run(asset);
                return result.framesAnalyzed == 1801 && result.cutFrames.size() == 11;
            });
        },
        QStringLiteral("ffmpeg"),
        [&] {
            return bench::measureProcess(
                QStringLiteral("ffmpeg"),
                {"-nostdin", "-v", "error", "-i", path, "-vf", "scdet=threshold=10", "-an", "-f", "null", "-"});
        },
        1.1, QStringLiteral("both decode and look at every frame"));
}
BENCHMARK(SceneCutsMinute1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
[[maybe_unused]] const bool sceneCutsMinute1080pIsHeadline = oryn::bench::headline({"SceneCutsMinute1080p"});

// A new channel's style analysis cuts each chosen video into its shots: five
// minutes of 1080p against ffmpeg's scene-change filter over the same five files.
void ChannelSamplesFiveMinutes1080p(benchmark::State& state)
{
    const QString path = bench::smoke() ? fixtures().sceneCutMinute(320, 180) : fixtures().sceneCutMinute(1920, 1080);
    // A smoke run cuts two of them side by side.
    const QStringList files(bench::pick(5, 2), path);
    compareWith(
        state, QStringLiteral("Add-channel shots, 5 x 1 min 1080p"),
        [&] {
            // The whole run as the sheet starts it: the files cut side by side,
            // then the library's analysis of the shots.
            return bench::measureInProcess([&] {
                QTemporaryDir dir;
                oryn::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
                oryn::LearningModuleStore learning(&defaults);
                oryn::LocalCreatorStyleLibrary library(&defaults);
                library.setLearningStore(&learning);
                const QString id =
                    library.addChannel(QStringLiteral("Bench"), QStringLiteral("@bench"), oryn::ChannelNiche::vlog);
                oryn::ChannelSampleRun* run = oryn::ChannelSampleRun::start(library, files, id);
                QEventLoop loop;
                QObject::connect(run, &oryn::ChannelSampleRun::finished, &loop, &QEventLoop::quit);
                loop.exec();
                for (const auto& p : library.userProfiles())
                    if (p.id == id)
                        return p.clipCount == 12 * files.size();
                return false;
            });
        },
        QStringLiteral("ffmpeg"),
        [&] {
            bench::Run total;
            total.ok = true;
            for (const QString& file : files) {
                const bench::Run one = bench::measureProcess(
                    QStringLiteral("ffmpeg"),
                    {"-nostdin", "-v", "error", "-i", file, "-vf", "scdet=threshold=10", "-an", "-f", "null", "-"});
                total.wallSeconds += one.wallSeconds;
                total.cpuSeconds += one.cpuSeconds;
                total.ok = total.ok && one.ok;
                if (!one.ok && total.failure.isEmpty())
                    total.failure = one.failure;
            }
            return total;
        },
        1.5, QStringLiteral("the five files cut side by side, every third frame looked at, then the shots analysed"));
}
BENCHMARK(ChannelSamplesFiveMinutes1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The local files, as the builder reads them by default, counting the pictures its
// readers decode: a figure that, unlike the time, does not depend on the machine.
class PictureCountingMedia final : public oryn::PerceptionMedia {
public:
    std::atomic<qint64> decoded{0};
    std::atomic<qint64> readers{0};

    std::unique_ptr<oryn::PerceptionFrameReader> openFrames(const QString& path, const QSize& size) override
    {
        auto reader = files->openFrames(path, size);
        if (!reader)
            return nullptr;
        ++readers;
        return std::make_unique<Reader>(std::move(reader), decoded);
    }
    oryn::PerceptionAudioLevel measureAudio(const QString& path, double start, double length,
                                            const std::atomic<bool>* cancel) override
    {
        return files->measureAudio(path, start, length, cancel);
    }

private:
    class Reader final : public oryn::PerceptionFrameReader {
    public:
        Reader(std::unique_ptr<oryn::PerceptionFrameReader> reader, std::atomic<qint64>& decoded)
            : m_reader(std::move(reader))
            , m_decoded(decoded)
        {
        }
        ~Reader() override { m_decoded += m_reader->picturesDecoded(); }
        std::optional<QImage> frameAt(double seconds) override { return m_reader->frameAt(seconds); }
        std::optional<QImage> frameInside(double seconds, double earliest, double latest) override
        {
            return m_reader->frameInside(seconds, earliest, latest);
        }
        bool cellsInside(double seconds, double earliest, double latest, int columns, int rows,
                         oryn::PictureCells& into) override
        {
            return m_reader->cellsInside(seconds, earliest, latest, columns, rows, into);
        }
        qint64 picturesDecoded() const override { return m_reader->picturesDecoded(); }
        std::optional<double> keyFrameAtOrBefore(double seconds) const override
        {
            return m_reader->keyFrameAtOrBefore(seconds);
        }
        double decodeCost(double from, double to) const override { return m_reader->decodeCost(from, to); }
        void setCancelFlag(const std::atomic<bool>* cancel) override { m_reader->setCancelFlag(cancel); }

    private:
        std::unique_ptr<oryn::PerceptionFrameReader> m_reader;
        std::atomic<qint64>& m_decoded;
    };
    std::shared_ptr<oryn::PerceptionMedia> files = oryn::PerceptionMedia::files();
};

// What decoding alone costs: ffmpeg decoding the whole file (scdet without its
// comparison), and our own reader as the graph opens it, decoding each clip's
// frames once in the clips' source order and measuring their cells (the least
// any look at every frame of the clips can decode), in this process.
std::vector<Floor> decodeFloors(const QString& path, const QList<oryn::Clip>& clips, double fps)
{
    QList<oryn::Clip> ordered = clips;
    std::sort(ordered.begin(), ordered.end(),
              [](const oryn::Clip& a, const oryn::Clip& b) { return a.sourceInFrame < b.sourceInFrame; });
    return {Floor{QStringLiteral("ffmpeg decoding alone"),
                  [path] {
                      return bench::measureProcess(QStringLiteral("ffmpeg"),
                                                   {"-nostdin", "-v", "error", "-i", path, "-an", "-f", "null", "-"});
                  }},
            Floor{QStringLiteral("oryn decoding the clips' frames once"), [path, ordered, fps] {
                      return bench::measureInProcess([&] {
                          const auto reader = oryn::PerceptionMedia::files()->openFrames(path, QSize(64, 36));
                          if (!reader)
                              return false;
                          oryn::PictureCells cells;
                          qint64 measured = 0;
                          for (const oryn::Clip& clip : ordered)
                              for (qint64 k = 0; k < clip.durationFrames; ++k) {
                                  const double f = double(clip.sourceInFrame + k);
                                  measured += reader->cellsInside((f + 0.5) / fps, (f + 0.25) / fps, (f + 0.75) / fps,
                                                                  16, 9, cells)
                                      ? 1
                                      : 0;
                              }
                          return measured > 0;
                      });
                  }}};
}

// The graph of twelve 4-s clips cut from the scene-cut minute at `path`, against
// scdet over the same file.
void perceptionGraphOfTheMinute(benchmark::State& state, const QString& path, const QString& task,
                                std::optional<double> goal, const QString& notes)
{
    QMap<QString, oryn::MediaAsset> assets;
    oryn::MediaAsset asset;
    asset.id = QStringLiteral("minute");
    asset.filePath = path;
    asset.durationFrames = 1801;
    asset.frameRate = 30;
    assets.insert(asset.id, asset);
    // Twelve clips of 4 s in the minute's order, each inside one of its twelve shots.
    oryn::Timeline timeline;
    timeline.id = QStringLiteral("t");
    timeline.frameRate = 30;
    for (int i = 0; i < 12; ++i) {
        oryn::Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.assetId = asset.id;
        clip.timelineStartFrame = i * 120;
        clip.durationFrames = 120;
        clip.sourceInFrame = i * 150 + 15;
        clip.sourceOutFrame = clip.sourceInFrame + 120;
        timeline.primaryStoryline.append(clip);
    }
    timeline.durationFrames = 12 * 120;
    double longestStall = 0, longestCpu = 0, longestTurnCpu = 0;
    qint64 decoded = 0, readers = 0;
    compareWith(
        state, task,
        [&] {
            return bench::measureInProcess([&] {
                // Started and awaited from the GUI thread's event loop, which keeps turning.
                // The probe looks every millisecond: spinning, it would take one of
                // the cores the decoders and detectors share.
                bench::StallProbe probe(1);
                probe.start();
                auto media = std::make_shared<PictureCountingMedia>();
                oryn::PerceptionBuildOptions options;
                options.media = media;
                const QFuture<oryn::PerceptionGraph> graph = oryn::PerceptionGraphBuilder::build(
                    QStringLiteral("p"), timeline.id, timeline, assets, {}, options);
                const bool finished = bench::awaitFuture(graph);
                probe.stop();
                longestStall = std::max(longestStall, probe.longestMs());
                longestCpu = std::max(longestCpu, probe.longestCpuMs());
                longestTurnCpu = std::max(longestTurnCpu, probe.longestTurnCpuMs());
                // Every reader has closed once the graph is out.
                decoded = media->decoded.load();
                readers = media->readers.load();
                if (finished && graph.resultCount() == 1 && graph.result().shots.size() != 12)
                    std::printf("== Perception graph: %lld shots found where the twelve clips hold one each\n",
                                static_cast<long long>(graph.result().shots.size()));
                return finished && graph.resultCount() == 1 && graph.result().shots.size() == 12;
            });
        },
        QStringLiteral("ffmpeg"),
        [&] {
            return bench::measureProcess(
                QStringLiteral("ffmpeg"),
                {"-nostdin", "-v", "error", "-i", path, "-vf", "scdet=threshold=10", "-an", "-f", "null", "-"});
        },
        goal, notes, QStringLiteral("cpu"), decodeFloors(path, timeline.primaryStoryline, asset.frameRate));
    std::printf("== Perception graph: longest GUI-thread stall %.1f ms, of it the GUI thread's own CPU %.1f ms\n",
                longestStall, longestCpu);
    // The clips show 1440 of the minute's frames; between them the readers decode on
    // (or seek where a key frame lies in the gap), and each frame is decoded once.
    std::printf("== Perception graph: %lld pictures decoded in the last round by %lld readers, of the file's %lld "
                "frames (the clips show %lld)\n",
                static_cast<long long>(decoded), static_cast<long long>(readers),
                static_cast<long long>(asset.durationFrames), static_cast<long long>(12 * 120));
    if (!goal)
        return;
    // On a loaded machine the scheduler alone can hold the thread up; its own CPU is
    // ours: over a whole turn, painting included, and painting aside.
    bench::judgeAtMost(
        QStringLiteral("Perception graph, 12 clips: longest GUI-thread CPU of one turn, painting included <= 16 ms"),
        longestTurnCpu, bench::kStallFrameMs, bench::cpuMsBesideWall(longestStall));
    bench::judgeAtMost(QStringLiteral("Perception graph, 12 clips: longest GUI-thread CPU <= 16 ms"), longestCpu,
                       bench::kStallFrameMs, bench::cpuMsBesideWall(longestStall));
}
void PerceptionGraph12Clips(benchmark::State& state)
{
    perceptionGraphOfTheMinute(
        state, bench::smoke() ? fixtures().sceneCutMinute(320, 180) : fixtures().sceneCutMinute(1920, 1080),
        QStringLiteral("Perception graph, 12 clips of the 1080p minute"), 0.7,
        QStringLiteral("the graph decodes every frame of its clips once (samples and cuts from one pass) and "
                       "reads 5 s of sound per clip; scdet decodes and compares the whole minute. A key frame every "
                       "8.3 s: the gaps between clips are decoded too"));
}
BENCHMARK(PerceptionGraph12Clips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same minute with a key frame every 2 s, as cameras record: where a key frame
// lies in the gap between two clips the reader seeks to it instead of decoding the
// rest of the gap.
void PerceptionGraph12ClipsCameraKeyFrames(benchmark::State& state)
{
    perceptionGraphOfTheMinute(
        state, bench::smoke() ? bench::sceneCutMinuteCameraGop(320, 180) : bench::sceneCutMinuteCameraGop(1920, 1080),
        QStringLiteral("Perception graph, 12 clips of the 1080p minute with a key frame every 2 s"), 0.5,
        QStringLiteral("the graph above on footage as cameras record it"));
}
BENCHMARK(PerceptionGraph12ClipsCameraKeyFrames)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same twelve clips of a detailed minute as users' cameras record it (grain,
// hand-held drift, x264 veryfast at CRF 20, BT.709): pictures that change every
// frame cost far more to decode than the patterns above, and every clip is looked
// at frame by frame. Decoding the file alone is measured beside scdet.
void PerceptionGraph12ClipsDetailedMinute(benchmark::State& state)
{
    perceptionGraphOfTheMinute(
        state, bench::detailedCameraMinute(bench::pick(QSize(1920, 1080), QSize(320, 180)), 8),
        QStringLiteral("Perception graph, 12 clips of a detailed 1080p camera minute, a key frame every 8 s"), 0.7,
        QStringLiteral("every clip looked at frame by frame; scdet decodes and compares the whole minute"));
}
BENCHMARK(PerceptionGraph12ClipsDetailedMinute)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
[[maybe_unused]] const bool detailedMinuteRunsAlone = oryn::bench::runAlone(
    {"PerceptionGraph12ClipsDetailedMinute", "PerceptionGraph12ClipsDetailedMinuteCameraKeyFrames"});

void PerceptionGraph12ClipsDetailedMinuteCameraKeyFrames(benchmark::State& state)
{
    perceptionGraphOfTheMinute(
        state, bench::detailedCameraMinute(bench::pick(QSize(1920, 1080), QSize(320, 180)), 2),
        QStringLiteral("Perception graph, 12 clips of a detailed 1080p camera minute, a key frame every 2 s"), 0.5,
        QStringLiteral("the case above with a key frame every 2 s"));
}
BENCHMARK(PerceptionGraph12ClipsDetailedMinuteCameraKeyFrames)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void Transcribe45Seconds(benchmark::State& state)
{
    const int copies = bench::pick(6, 1);
    // A smoke run hears the sentence's first half: thirteen words, still above the
    // ten a copy must give.
    const QString words = bench::pick(
        QStringLiteral(
            "Please remember to call your mother before the end of the week because she is waiting to hear from you."),
        QStringLiteral("Please remember to call your mother before the end of the week."));
    const QString sentence = fixtures().make(
        bench::pick(QStringLiteral("bench_speech_sentence_v1.wav"),
                    QStringLiteral("bench_speech_short_sentence_v1.wav")),
        [&](const QString& out) {
            return MediaFixtures::run(QStringLiteral("flite"), {"-voice", "rms", "-t", words, "-o", out});
        });
    const QString speechName =
        bench::pick(QStringLiteral("bench_speech_%1_v1.wav"), QStringLiteral("bench_speech_short_%1_v1.wav"));
    const QString path = fixtures().make(speechName.arg(copies), [&](const QString& out) {
        QStringList arguments;
        QString graph;
        for (int i = 0; i < copies; ++i) {
            arguments << QStringLiteral("-i") << sentence << QStringLiteral("-f") << QStringLiteral("lavfi")
                      << QStringLiteral("-i") << QStringLiteral("anullsrc=r=16000:cl=mono:d=1.5");
            graph += QStringLiteral("[%1:a][%2:a]").arg(2 * i).arg(2 * i + 1);
        }
        graph += QStringLiteral("concat=n=%1:v=0:a=1").arg(2 * copies);
        return MediaFixtures::ffmpeg(arguments + QStringList{"-filter_complex", graph, "-c:a", "pcm_s16le", out});
    });
    // Memory: two decoders that have each heard the whole file, both still alive.
    // A smoke run judges no memory, and the comparison below takes the same path.
    if (!bench::smoke()) {
        const double before = bench::heapInUseMB();
        const int decoderCount = 2;
        std::vector<std::unique_ptr<oryn::SpeechRecognizer>> decoders(static_cast<size_t>(decoderCount));
        for (auto& decoder : decoders) {
            decoder = oryn::SpeechRecognizer::create();
            auto reader = oryn::AudioPcmReader::open(path);
            if (!decoder || !reader || !decoder->begin()) {
                state.SkipWithError("no speech models");
                return;
            }
            (void)(*reader)->readMonoS16Range(oryn::SpeechRecognizer::kSampleRate, 0, 3600,
                                              [&](std::span<const qint16> s) {
                                                  decoder->feed(s);
                                                  return true;
                                              });
            (void)decoder->finish();
        }
        const double perDecoder = (bench::heapInUseMB() - before) / decoderCount;
        std::printf("== Transcription, memory: %.1f MB allocated per decoder after a whole file\n", perDecoder);
        bench::judgeAtMost(QStringLiteral("Transcription, memory per decoder"), perDecoder, 150, QStringLiteral("MB"));
    }
    compareWith(
        state, QStringLiteral("Transcription, 45 s"),
        [&] {
            return bench::measureInProcess([&] {
                auto recognizer = oryn::SpeechRecognizer::create();
                auto reader = oryn::AudioPcmReader::open(path);
                if (!recognizer || !reader || !recognizer->begin())
                    return false;
                (void)(*reader)->readMonoS16Range(oryn::SpeechRecognizer::kSampleRate, 0, 3600,
                                                  [&](std::span<const qint16> s) {
                                                      recognizer->feed(s);
                                                      return true;
                                                  });
                return recognizer->finish().size() >= 10 * copies;
            });
        },
        QStringLiteral("pocketsphinx_continuous"),
        [&] {
            return bench::measureProcess(QStringLiteral("pocketsphinx_continuous"),
                                         {"-infile", path, "-logfn", "/dev/null"});
        },
        1.1, QStringLiteral("both load the same en-us models and split the file at pauses"));
}
BENCHMARK(Transcribe45Seconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
