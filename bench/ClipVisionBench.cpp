// The clip vision tools on a 1080p H.264 camera clip (10 s, a key frame every
// 2 s): the frame grab of a detection against ffmpeg's input seek of the same
// frame, each detector with its frame grab against its time goal, and the GUI
// thread's longest pause while a detection runs as a job.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BenchRunner.h"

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
                return frame && frame->width() <= 640 && frame->height() <= 360;
            }));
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
                               {{QStringLiteral("ffmpeg"), QStringLiteral("wall"), 1.2}}, loadBefore,
                               QStringLiteral("one frame at 30 % of the file; ours also scales it to 640x360"));
    }
}
BENCHMARK(ClipVisionFrameGrab)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
            for (int round = 0; round < bench::rounds(5); ++round) {
                QElapsedTimer timer;
                timer.start();
                c.run();
                ms.push_back(timer.nsecsElapsed() / 1e6);
            }
            bench::judgeAtMost(QString::fromUtf8(c.goal), bench::median(ms), c.limitMs, QStringLiteral("ms"));
        }
        state.SetIterationTime(0.001);
    }
}
BENCHMARK(ClipVisionDetectors)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, since.nsecsElapsed() / 1e6);
            since.restart();
        });
        QObject::connect(&store, &AIObjectRemoverStore::changed, [&] {
            if (!store.isDetecting())
                loop.quit();
        });
        since.start();
        tick.start();
        store.detect(asset);
        loop.exec();
        tick.stop();
        bench::judgeAtMost(QStringLiteral("clip vision detection: longest GUI thread pause"), longest, 16,
                           QStringLiteral("ms"));
        state.SetIterationTime(0.001);
    }
    jobs.shutdown();
}
BENCHMARK(ClipVisionGuiThreadPause)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Detector times and a GUI-thread pause on the wall clock, the detectors over every core.
[[maybe_unused]] const bool clipVisionRunsAlone =
    oryn::bench::runAlone({"ClipVisionDetectors", "ClipVisionGuiThreadPause"});

} // namespace
