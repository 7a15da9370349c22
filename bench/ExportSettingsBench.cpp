// An advanced export (two-pass H.264 at a set rate into MP4, AAC sound) against
// the ffmpeg CLI making the same two passes with the same settings from the same
// clip. Both outputs are checked (frames, duration); the CPU and wall medians and
// their ratio are printed with the goal (see BenchHarness.h).

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Export/TimelineExporter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

namespace bench = oryn::bench;

constexpr int kFps = 30;

void AdvancedExportTwoPassH264(benchmark::State& state)
{
    const int seconds = bench::pick(20, 1);
    const QString clip = bench::cameraClips(1, seconds).value(0);
    QTemporaryDir dir;
    const int rounds = bench::rounds(3);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        const auto checked = [&](bench::Run run, const QString& out) {
            if (run.ok) {
                if (auto problem = bench::checkMovie(out, qint64(seconds) * kFps, seconds)) {
                    run.ok = false;
                    run.failure = *problem;
                }
            }
            QFile::remove(out);
            return run;
        };
        for (int round = 0; round < rounds; ++round) {
            const QString ourOut = dir.filePath(QStringLiteral("oryn.mp4"));
            ours.runs.push_back(checked(bench::measureInProcess([&] {
                                            oryn::TimelineExportRequest request;
                                            request.clips = {{clip, 0.0, double(seconds)}};
                                            request.outputPath = ourOut;
                                            request.renderSizeOverride = QSize(1920, 1080);
                                            request.frameRate = oryn::ExportFrameRate::fps30;
                                            oryn::AdvancedExportConfig config;
                                            config.videoBitrateMbps = 8.0;
                                            config.maxBitrateMbps = 12.0;
                                            config.audioBitrate = 192;
                                            config.embedThumbnail = false;
                                            request.advanced = config;
                                            const auto result = oryn::TimelineExporter::run(request);
                                            if (!result)
                                                std::printf("oryn export failed: %s\n",
                                                            qPrintable(result.error().description()));
                                            return bool(result);
                                        }),
                                        ourOut));
            const QString theirOut = dir.filePath(QStringLiteral("ffmpeg.mp4"));
            const QStringList common{"-nostdin",   "-v",      "error",        "-y",
                                     "-i",         clip,      "-t",           QString::number(seconds),
                                     "-c:v",       "libx264", "-preset",      "medium",
                                     "-profile:v", "high",    "-b:v",         "8M",
                                     "-maxrate",   "12M",     "-bufsize",     "24M",
                                     "-pix_fmt",   "yuv420p", "-passlogfile", dir.filePath(QStringLiteral("pass"))};
            bench::Run first = bench::measureProcess(QStringLiteral("ffmpeg"),
                                                     common + QStringList{"-an", "-pass", "1", "-f", "null", "-"});
            bench::Run second =
                bench::measureProcess(QStringLiteral("ffmpeg"),
                                      common
                                          + QStringList{"-pass", "2", "-c:a", "aac", "-b:a", "192k", "-ar", "48000",
                                                        "-ac", "2", "-movflags", "+faststart", theirOut});
            bench::Run both = second;
            both.ok = first.ok && second.ok;
            both.failure = first.ok ? second.failure : first.failure;
            both.wallSeconds += first.wallSeconds;
            both.cpuSeconds += first.cpuSeconds;
            ffmpeg.runs.push_back(checked(both, theirOut));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_cpu_s"] = ours.medianCpu();
        }
        bench::printComparison(QStringLiteral("Advanced export, two-pass H.264 8 Mbit/s, 1080p30"), ours, {ffmpeg},
                               {{QStringLiteral("ffmpeg"), QStringLiteral("wall"), 1.1}}, loadBefore, {});
    }
}
BENCHMARK(AdvancedExportTwoPassH264)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
