// The colour fingerprint pass over a hundred ten-second 1080p files against the
// ffmpeg CLI grabbing the same five frames of each at the same size, with the
// heap watched so that the pass holds no more than one decoder per worker.

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Core/Engine/Analysis/ColorFingerprintAnalysis.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Color/ColorFingerprintStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QEventLoop>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

namespace bench = oryn::bench;

// Each round builds a registry and a store, analyses all files through an event loop, and takes
// both down again before the heap is compared. The ffmpeg side starts one process per file, each
// after the last has ended, and gives up at the first failure.
void ColorFingerprint100Assets(benchmark::State& state)
{
    const int count = bench::pick(100, 3);
    const QStringList paths = bench::smoke() ? bench::cameraClips(count, 4, 320, 180) : bench::cameraClips(count, 10);
    QList<oryn::MediaAsset> assets;
    QList<double> durations;
    for (int i = 0; i < paths.size(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("a%1").arg(i);
        asset.name = asset.id;
        asset.filePath = paths[i];
        assets.append(asset);
        const auto info = oryn::loadMediaFileInfo(paths[i]);
        durations.append(info && info->duration ? info->duration->seconds() : 0);
    }
    double heapGrowth = 0;
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        for (int round = 0; round < bench::rounds(1); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                oryn::JobRegistry jobs;
                // Taken once the registry exists, and compared after the store is destroyed and
                // the jobs are shut down. The difference is what stays behind, not what the pass
                // needs while it runs.
                const double before = bench::heapInUseMB();
                bool done = false;
                {
                    oryn::ColorFingerprintStore store(jobs);
                    QEventLoop loop;
                    // The loop is the context object and is destroyed before the store. The
                    // connection ends with it, so a late signal from the store can't reach a loop
                    // that is gone.
                    QObject::connect(&store, &oryn::ColorFingerprintStore::changed, &loop, [&] {
                        if (!store.isAnalyzing())
                            loop.quit();
                    });
                    store.analyze(assets);
                    // If the pass is already over when analyze() returns, the quit came before
                    // exec(), where it has no effect, and exec() would wait for ever.
                    if (store.isAnalyzing())
                        loop.exec();
                    // Read inside this scope because the store ends with it. A missing fingerprint
                    // or a single unreadable file fails the round.
                    done = store.fingerprints().size() == assets.size() && store.unreadableCount() == 0;
                }
                jobs.shutdown();
                // Keeps the largest growth of all rounds, starting from 0: a heap going from 120
                // to 125 MB gives 5, and one that shrank leaves the figure as it was.
                heapGrowth = std::max(heapGrowth, bench::heapInUseMB() - before);
                return done;
            }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureInProcess([&] {
                    const int frames = oryn::ColorFingerprintAnalysis::kFrames;
                    for (int i = 0; i < paths.size(); ++i) {
                        QStringList arguments{"-nostdin", "-v", "error"};
                        // With five frames the shares are 0.1, 0.3, 0.5, 0.7 and 0.9, so a 10 s
                        // file is sought at 1, 3, 5, 7 and 9 s. The product 0.8 * f comes first
                        // and is a double, so the division keeps its fraction. It needs at least
                        // two frames, or the divisor is 0.
                        for (int f = 0; f < frames; ++f)
                            arguments << "-ss" << QString::number(durations[i] * (0.1 + 0.8 * f / (frames - 1))) << "-i"
                                      << paths[i];
                        for (int input = 0; input < frames; ++input)
                            arguments << "-map" << QStringLiteral("%1:v").arg(input) << "-frames:v"
                                      << "1"
                                      << "-vf"
                                      << "scale=120:68"
                                      << "-f"
                                      << "null"
                                      << "-";
                        QProcess process;
                        process.start(QStringLiteral("ffmpeg"), arguments);
                        // The wait has no time limit. It also returns false when ffmpeg could not
                        // be started, so that fails the round just as a non-zero exit code does.
                        if (!process.waitForFinished(-1) || process.exitCode() != 0)
                            return false;
                    }
                    return true;
                }));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        bench::printComparison(
            QStringLiteral("Colour fingerprint pass, %1 files of 1080p").arg(paths.size()), ours, {ffmpeg},
            {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}}, loadBefore,
            QStringLiteral("five frames a file on four workers; ffmpeg seeks to the same five times"));
        std::printf("== Colour fingerprint pass: heap %.1f MB above its start after the pass\n", heapGrowth);
        bench::judgeAtMost(QStringLiteral("Colour fingerprint pass: heap flat (at most 16 MB left after the pass)"),
                           heapGrowth, 16, QStringLiteral("MB"));
    }
}
BENCHMARK(ColorFingerprint100Assets)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
