// Analysis engines against their peers on the same generated files: cut detection
// on a minute of 1080p against ffmpeg's scene-change filter, and speech recognition
// of 45 s against pocketsphinx's own command-line decoder. Whole runs, outputs
// checked, CPU and wall medians and ratios printed as BenchHarness.h describes.

#include "BenchHarness.h"

#include "Core/Engine/Analysis/SceneDetectionEngine.h"
#include "Core/Models/MediaAsset.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Speech/SpeechRecognizer.h"

#include "../tests/support/MediaFixtures.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

using oryn::test::MediaFixtures;
namespace bench = oryn::bench;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
                                  + QStringLiteral("/fixtures"));
    return instance;
}

void compareWith(benchmark::State& state, const QString& task, const std::function<bench::Run()>& ours,
                 const QString& peerName, const std::function<bench::Run()>& peer, double goal, const QString& notes)
{
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool a{QStringLiteral("oryn"), {}}, b{peerName, {}};
        for (int i = 0; i < bench::rounds(3); ++i) {
            a.runs.push_back(ours());
            b.runs.push_back(peer());
        }
        if (!a.allOk()) {
            state.SkipWithError(qPrintable(a.firstFailure()));
            return;
        }
        state.SetIterationTime(a.medianWall());
        bench::printComparison(task, a, {b}, {{peerName, QStringLiteral("wall"), goal}}, loadBefore, notes);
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
                const auto result = oryn::SceneDetectionEngine::run(asset, 0.35, 3);
                return result.framesAnalyzed == 601 && result.cutFrames.size() == 11;
            });
        },
        QStringLiteral("ffmpeg"),
        [&] {
            return bench::measureProcess(
                QStringLiteral("ffmpeg"),
                {"-nostdin", "-v", "error", "-i", path, "-vf", "scdet=threshold=10", "-an", "-f", "null", "-"});
        },
        1.1, QStringLiteral("we decode every frame and look at every third; scdet looks at every frame"));
}
BENCHMARK(SceneCutsMinute1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void Transcribe45Seconds(benchmark::State& state)
{
    const int copies = bench::pick(6, 1);
    const QString sentence = fixtures().make(QStringLiteral("bench_speech_sentence_v1.wav"), [](const QString& out) {
        return MediaFixtures::run(
            QStringLiteral("flite"),
            {"-voice", "rms", "-t",
             "Please remember to call your mother before the end of the week because she is waiting to hear from you.",
             "-o", out});
    });
    const QString path = fixtures().make(QStringLiteral("bench_speech_%1_v1.wav").arg(copies), [&](const QString& out) {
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
        1.1, QStringLiteral("both load the same en-us models; the peer splits the file at pauses"));
}
BENCHMARK(Transcribe45Seconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
