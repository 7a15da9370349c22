// The clip vision tools on a 1080p H.264 camera clip (10 s, a key frame every
// 2 s): the frame grab of a detection against ffmpeg's input seek of the same
// frame, each detector with its frame grab against its time goal, and the GUI
// thread's longest pause while a detection runs as a job.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "ThreadCpu.h"

#include "Core/Store/AIVision/AIObjectRemoverStore.h"
#include "Core/Store/AIVision/AIPortraitBlurStore.h"
#include "Core/Store/AIVision/ClipStillFrame.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Vision/VisionRequests.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

namespace bench = oryn::bench;
using namespace oryn;

QString cameraClip()
{
    // front() needs at least one clip in the list. The lengths of 4 s and 10 s are repeated in
    // ClipVisionFrameGrab, which works out its seek time from them, so change them together.
    return bench::smoke() ? bench::cameraClips(1, 4, 320, 180).front() : bench::cameraClips(1, 10).front();
}

void ClipVisionFrameGrab(benchmark::State& state)
{
    const QString path = cameraClip();
    const double seconds = bench::smoke() ? 4 : 10;
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}};
        bench::Tool peer{QStringLiteral("ffmpeg"), {}};
        for (int round = 0; round < bench::rounds(5); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                const auto frame =
                    ClipStillFrame::at(path, AIObjectRemoverStore::kFramePosition, AIObjectRemoverStore::kFrameSize);
                // No frame, or one beyond 640x360 in either direction, fails the round, so a grab
                // that skips the scaling doesn't count as a fast one.
                return frame && frame->width() <= 640 && frame->height() <= 360;
            }));
            // At the 30 % named in the printed note, ffmpeg seeks to 3 s of a 10 s clip. As -ss
            // stands before -i, it jumps to the key frame at 2 s and decodes on from there.
            if (bench::peers())
                peer.runs.push_back(bench::measureProcess(
                    QStringLiteral("ffmpeg"),
                    {"-nostdin", "-v", "error", "-ss", QString::number(seconds * AIObjectRemoverStore::kFramePosition),
                     "-i", path, "-frames:v", "1", "-f", "null", "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        bench::printComparison(QStringLiteral("Clip vision frame grab, 1080p H.264"), ours, {peer},
                               {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.2}}, loadBefore,
                               QStringLiteral("one frame at 30 % of the file; ours also scales it to 640x360"));
    }
}
BENCHMARK(ClipVisionFrameGrab)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Calls each detector directly, without a job, so the figures hold the whole cost of grab and
// detection. The median of the rounds is judged, so one disturbed round does not decide: 240, 260,
// 245, 250 and 900 ms give 250, which still meets a limit of 250.
void ClipVisionDetectors(benchmark::State& state)
{
    const QString path = cameraClip();
    const VisionRequests& requests = *VisionRequests::shared();
    struct Case {
        const char* goal;
        std::function<void()> run;
        double limitMs;
    } cases[] = {
        {"clip vision rectangles (grab + detect)",
         [&] { AIObjectRemoverStore::detectInFile(RemovalTargetType::logo, path, requests); }, 250},
        {"clip vision people (grab + detect)",
         [&] { AIObjectRemoverStore::detectInFile(RemovalTargetType::person, path, requests); }, 250},
        {"clip vision text (grab + read)",
         [&] { AIObjectRemoverStore::detectInFile(RemovalTargetType::text, path, requests); }, 400},
        {"clip vision depth estimate (grab + people + saliency)",
         [&] { AIPortraitBlurStore::estimateDepthLayers(path, requests); }, 200},
    };
    for (auto _ : state) {
        for (const Case& c : cases) {
            c.run(); // first use loads the models
            std::vector<double> ms;
            std::vector<double> cpuMs;
            for (int round = 0; round < bench::rounds(5); ++round) {
                // The stopwatch is built anew for each round, after the untimed first run, so no
                // round carries time from another.
                const bench::CpuStopwatch timer;
                c.run();
                cpuMs.push_back(timer.cpuMs());
                ms.push_back(timer.wallMs());
            }
            // CPU time of every thread the detector uses, its wall time beside it.
            bench::judgeAtMost(QString::fromUtf8(c.goal), bench::median(cpuMs), c.limitMs,
                               bench::cpuMsBesideWall(bench::median(ms)));
        }
        // UseManualTime needs a time for the iteration. This is a fixed 1 ms and not a
        // measurement; the results are the lines judged above.
        state.SetIterationTime(0.001);
    }
}
BENCHMARK(ClipVisionDetectors)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 1 ms timer on this thread measures the gaps between its own ticks while the detection runs.
// When the thread is held up the next tick comes late, so 12 ms of work between two ticks shows as
// a gap of at least 12 ms. The CPU time within the gap is judged, and the wall time is printed
// beside it.
void ClipVisionGuiThreadPause(benchmark::State& state)
{
    const QString path = cameraClip();
    JobRegistry jobs;
    for (auto _ : state) {
        AIObjectRemoverStore store(&jobs);
        store.setSelectedTargetType(RemovalTargetType::text);
        MediaAsset asset;
        asset.filePath = path;
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(1);
        QElapsedTimer since;
        double longest = 0;
        double longestCpu = 0;
        qint64 lastCpu = bench::threadCpuNs();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 cpu = bench::threadCpuNs();
            longestCpu = std::max(longestCpu, double(cpu - lastCpu) / 1e6);
            lastCpu = cpu;
            longest = std::max(longest, since.nsecsElapsed() / 1e6);
            since.restart();
        });
        QObject::connect(&store, &AIObjectRemoverStore::changed, [&] {
            // The signal does not say what changed, so the state is asked: a change during the
            // detection must not end the loop.
            if (!store.isDetecting())
                loop.quit();
        });
        // Both clocks are set just before detect(), so the first gap includes what detect() does
        // on this thread before it returns, but not the setup above.
        since.start();
        lastCpu = bench::threadCpuNs();
        tick.start();
        store.detect(asset);
        loop.exec();
        tick.stop();
        // The GUI thread's own CPU between two ticks: a core given to another process is not ours.
        bench::judgeAtMost(QStringLiteral("clip vision detection: longest GUI thread pause"), longestCpu, 16,
                           bench::cpuMsBesideWall(longest));
        state.SetIterationTime(0.001);
    }
    // The store lives inside the loop body and is gone by now, so the registry it was given
    // outlives it.
    jobs.shutdown();
}
BENCHMARK(ClipVisionGuiThreadPause)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
