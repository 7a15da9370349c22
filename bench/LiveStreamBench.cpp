// Live stream encoding at 1080p30 and 6 Mbps: the editor's sender streams a
// timeline of camera footage to an ffmpeg receiver on loopback in real time and
// measures how many seconds of programme it makes per second of its own work;
// the goal is at least 1.5× real time. The peer is the ffmpeg program encoding
// the same file with the same encoder settings as fast as it can.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BenchRunner.h"

#include "Core/Store/EditorStore.h"
#include "Export/LiveStream/LiveStreamSender.h"
#include "Export/StoreExportRequest.h"

#include "../tests/Export/LiveStream/LiveStreamFixtures.h"
#include "../tests/Export/LiveStream/LiveStreamReceiver.h"
#include "../tests/support/MediaFixtures.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <mutex>

using namespace oryn;

namespace {

void LiveStreamEncodeSpeed(benchmark::State& state)
{
    const int seconds = bench::pick(20, 1);
    const QString source = bench::cameraClips(1, seconds).value(0);
    if (source.isEmpty()) {
        state.SkipWithError("cannot make the camera clip");
        return;
    }
    Project project = test::LiveStreamFixtures::oneClipProject(source, seconds, QSize(1920, 1080));
    // The stream is sent at its own pace: a smoke run sends a third of a second.
    if (bench::smoke()) {
        constexpr qint64 kSmokeFrames = 10;
        Timeline& timeline = project.timelines.first();
        timeline.primaryStoryline.first().durationFrames = kSmokeFrames;
        timeline.primaryStoryline.first().sourceOutFrame = kSmokeFrames;
        timeline.durationFrames = kSmokeFrames;
    }
    EditorStore store(project);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        QTemporaryDir dir;
        std::vector<double> speeds;
        bench::Tool ours{QStringLiteral("oryn (seconds of work per second of programme)"), {}};
        for (int round = 0; round < bench::rounds(1); ++round) {
            test::LiveStreamReceiver receiver(test::LiveStreamReceiver::Protocol::rtmp,
                                              dir.filePath(QStringLiteral("got%1.flv").arg(round)),
                                              QStringLiteral("benchkey"));
            if (!receiver.start()) {
                state.SkipWithError("cannot start the ffmpeg receiver");
                return;
            }
            LiveStreamSendRequest request;
            request.programme = *StoreExportRequest::make(store);
            request.ingest = receiver.ingest();
            request.streamKey = QStringLiteral("benchkey");
            std::mutex mutex;
            std::vector<LiveStreamReading> readings;
            LiveStreamSendOutcome outcome;
            bench::Run run = bench::measureInProcess([&] {
                outcome = LiveStreamSender::run(
                    request,
                    [&](const LiveStreamReading& r) {
                        std::lock_guard lock(mutex);
                        readings.push_back(r);
                    },
                    std::make_shared<std::atomic<bool>>(false));
                return outcome.ending == LiveStreamSendOutcome::Ending::finished;
            });
            if (!run.ok)
                run.failure = outcome.message;
            // The speed over the whole stream, from the readings after the first.
            double sum = 0;
            for (size_t i = 1; i < readings.size(); ++i)
                sum += std::min(readings[i].encoderSpeed, 99.0);
            if (readings.size() > 1)
                speeds.push_back(sum / double(readings.size() - 1));
            run.wallSeconds = speeds.empty() ? 0 : 1.0 / speeds.back();
            ours.runs.push_back(run);
            receiver.finish();
        }
        bench::Tool ffmpeg{QStringLiteral("ffmpeg (libx264 veryfast, 6 Mbps CBR, AAC, to FLV)"), {}};
        for (int round = 0; bench::peers() && round < bench::rounds(1); ++round) {
            bench::Run run = bench::measureProcess(
                QStringLiteral("ffmpeg"),
                {"-nostdin", "-v",   "error",    "-y",      "-i",
                 source,     "-c:v", "libx264",  "-preset", "veryfast",
                 "-b:v",     "6M",   "-maxrate", "6M",      "-bufsize",
                 "6M",       "-g",   "60",       "-c:a",    "aac",
                 "-b:a",     "128k", "-f",       "flv",     dir.filePath(QStringLiteral("peer.flv"))});
            run.wallSeconds /= seconds;
            ffmpeg.runs.push_back(run);
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall() * seconds);
        std::printf("Live stream of %d s at 1080p30, 6 Mbps (%s)\n", seconds, qPrintable(loadBefore));
        if (ours.medianWall() > 0)
            std::printf("   oryn:   %.2f× real time (encoding, drawing and sending)\n", 1.0 / ours.medianWall());
        if (ffmpeg.allOk())
            std::printf("   ffmpeg: %.2f× real time (encoding a file)\n", 1.0 / ffmpeg.medianWall());
        if (!bench::smoke())
            bench::judgeAtMost(QStringLiteral("Live encode at 1080p30 6 Mbps: seconds of work per second <= 0.667 "
                                              "(at least 1.5× real time)"),
                               ours.medianWall(), 0.667, QStringLiteral("s"));
    }
}
BENCHMARK(LiveStreamEncodeSpeed)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
// Speed against real time on the wall clock: other work on the machine would lower it.
[[maybe_unused]] const bool liveStreamRunsAlone = oryn::bench::runAlone({"LiveStreamEncodeSpeed"});

} // namespace
