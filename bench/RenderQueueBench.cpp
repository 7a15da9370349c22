// The render queue's own cost: exports queued against the same exports run
// straight through TimelineExporter (the queue's worker, journal and hand-over to
// the GUI thread are the difference), and one journal write with 1,000 jobs; and
// the hand-off's consolidated sound against ffmpeg cutting the same ranges.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BenchRunner.h"

#include "Core/Services/RenderQueue.h"
#include "Export/HandoffAudio.h"
#include "Export/QueuedExport.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

namespace bench = oryn::bench;

/// A 1080p camera clip of `seconds`; in a smoke run the 640 x 360 one other cases make
/// (every export here renders at 320 x 180).
QString sourceClip(int seconds)
{
    return bench::smoke() ? bench::cameraClips(1, seconds, 640, 360).value(0) : bench::cameraClips(1, seconds).value(0);
}

oryn::QueuedExportSettings smallSettings()
{
    oryn::QueuedExportSettings settings;
    settings.renderSize = QSize(320, 180);
    settings.qualityMode = oryn::ExportQualityMode::standard;
    return settings;
}

// Runs `count` exports of `seconds` of `clip` through a queue and returns once
// every one has ended; false when one failed.
bool runQueued(const QString& folder, const QString& clip, double seconds, int count)
{
    oryn::JobRegistry registry;
    bool ok = true;
    {
        oryn::RenderQueue queue(folder + QStringLiteral("/queue"), registry);
        oryn::QueuedExport::install(queue);
        int ended = 0;
        QEventLoop loop;
        QObject::connect(&queue, &oryn::RenderQueue::jobEnded, &loop, [&](const QString& id) {
            ok = ok && queue.job(id)->state == oryn::RenderJobState::complete;
            if (++ended == count)
                loop.quit();
        });
        for (int i = 0; i < count; ++i)
            queue.add(oryn::QueuedExport::fromClips({{clip, 0, seconds}}, folder + QStringLiteral("/q.mp4"),
                                                    smallSettings(), QStringLiteral("q")));
        queue.start();
        loop.exec();
        queue.flushJournal();
    }
    registry.waitForIdle();
    return ok;
}

bool runDirect(const QString& folder, const QString& clip, double seconds, int count)
{
    for (int i = 0; i < count; ++i) {
        oryn::TimelineExportRequest request;
        request.clips = {{clip, 0, seconds}};
        request.outputPath = folder + QStringLiteral("/d%1.mp4").arg(i);
        request.renderSizeOverride = QSize(320, 180);
        request.qualityMode = oryn::ExportQualityMode::standard;
        if (!oryn::TimelineExporter::run(request))
            return false;
    }
    return true;
}

void RenderQueueExportOverhead(benchmark::State& state)
{
    const int seconds = bench::pick(20, 1);
    const QString clip = sourceClip(seconds);
    const std::vector<bench::Goal> goals{{QStringLiteral("direct"), QStringLiteral("cpu"), 1.02}};
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool queued{QStringLiteral("queued"), {}}, direct{QStringLiteral("direct"), {}};
        // The two do the same export, so their ratio lies near 1 and the goal within
        // the spread of a few rounds: up to five, interleaved, while it is unsettled.
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(5), {&queued, &direct}, goals); ++round) {
            QTemporaryDir a, b;
            queued.runs.push_back(bench::measureInProcess([&] { return runQueued(a.path(), clip, seconds, 1); }));
            if (bench::peers())
                direct.runs.push_back(bench::measureInProcess([&] { return runDirect(b.path(), clip, seconds, 1); }));
        }
        if (!queued.allOk())
            state.SkipWithError(qPrintable(queued.firstFailure()));
        else
            state.SetIterationTime(queued.medianWall());
        bench::printComparison(
            QStringLiteral("A %1 s export queued against the same export started directly").arg(seconds), queued,
            {direct}, goals, loadBefore,
            QStringLiteral("the queue's worker runs below the GUI thread's priority: on a busy machine its wall time "
                           "also counts the others' work"));
    }
}
BENCHMARK(RenderQueueExportOverhead)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// Judged within 2 % of the direct export, and the queue's worker runs below the
// GUI thread's priority: beside other work its figures say more about the machine.
[[maybe_unused]] const bool queueOverheadRunsAlone = oryn::bench::runAlone({"RenderQueueExportOverhead"});

void RenderQueueOneFrameExports(benchmark::State& state)
{
    const int count = bench::pick(100, 3);
    const QString clip = sourceClip(1);
    for (auto _ : state) {
        QTemporaryDir a, b;
        const bench::Run queued = bench::measureInProcess([&] { return runQueued(a.path(), clip, 1.0 / 30, count); });
        const bench::Run direct = bench::measureInProcess([&] { return runDirect(b.path(), clip, 1.0 / 30, count); });
        if (!queued.ok || !direct.ok) {
            state.SkipWithError("an export failed");
            continue;
        }
        state.SetIterationTime(queued.wallSeconds);
        // CPU is the judged figure: the queue's worker runs below the GUI thread's
        // priority, so on a busy machine its wall time also counts the others' work.
        const double overheadMs = (queued.cpuSeconds - direct.cpuSeconds) / count * 1000;
        const double wallMs = (queued.wallSeconds - direct.wallSeconds) / count * 1000;
        std::printf("%d one-frame exports: queued cpu %.2f s (wall %.2f s), direct cpu %.2f s (wall %.2f s); "
                    "%.1f ms more CPU each (%.1f ms more wall); %s\n",
                    count, queued.cpuSeconds, queued.wallSeconds, direct.cpuSeconds, direct.wallSeconds, overheadMs,
                    wallMs, qPrintable(bench::loadAverage()));
        bench::judgeAtMost(QStringLiteral("queue overhead per one-frame export (cpu)"), overheadMs, 50,
                           QStringLiteral("ms"));
    }
}
BENCHMARK(RenderQueueOneFrameExports)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void RenderQueueJournalWrite(benchmark::State& state)
{
    const int jobs = bench::pick(1000, 50);
    QTemporaryDir dir;
    oryn::JobRegistry registry;
    oryn::RenderQueue queue(dir.path(), registry);
    const QString clip = QDir(dir.path()).filePath(QStringLiteral("clip.mov"));
    for (int i = 0; i < jobs; ++i)
        queue.add(oryn::QueuedExport::fromClips({{clip, 0, 10}}, dir.path() + QStringLiteral("/out.mp4"),
                                                smallSettings(), QStringLiteral("job")));
    queue.flushJournal();
    std::vector<double> samples;
    std::vector<double> cpuSamples;
    for (auto _ : state) {
        // One change of state: the journal is encoded and replaced on disk.
        const bench::CpuStopwatch timer;
        queue.skip(queue.jobs().first().id) || queue.retry(queue.jobs().first().id);
        queue.flushJournal();
        const double ms = timer.wallMs();
        cpuSamples.push_back(timer.cpuMs());
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    const double typical = bench::median(samples);
    const double typicalCpu = bench::median(cpuSamples);
    std::printf("journal write with %d jobs: %.2f ms of CPU, %.2f ms wall (medians of %zu)\n", jobs, typicalCpu,
                typical, samples.size());
    bench::judgeAtMost(QStringLiteral("journal write at 1,000 jobs (cpu)"), typicalCpu, 5,
                       bench::cpuMsBesideWall(typical));
}
BENCHMARK(RenderQueueJournalWrite)
    ->Iterations(oryn::bench::pick(20, 1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The sound of a 200-clip timeline as a hand-off writes it (one 48 kHz 24-bit WAV
// per clip, a second of handle on each side) against ffmpeg cutting the same
// ranges of the same files to the same kind of WAV, one run per clip.
void HandoffConsolidatedAudio(benchmark::State& state)
{
    // A smoke run reads three clips' sound from the small 2 s camera clips other
    // cases make (only their sound is read).
    const int count = bench::pick(200, 3);
    const int seconds = bench::pick(20, 2);
    const QStringList files =
        bench::smoke() ? bench::cameraClips(4, seconds, 640, 360) : bench::cameraClips(4, seconds);
    std::vector<oryn::HandoffAudioClip> clips;
    for (int i = 0; i < count; ++i) {
        oryn::HandoffAudioClip clip;
        clip.clipName = QStringLiteral("clip %1").arg(i);
        clip.sourcePath = files.value(i % std::max<qsizetype>(1, files.size()));
        clip.fileStartSeconds = double(i % std::max(1, seconds - 2)) + 0.5;
        clip.fileEndSeconds = clip.fileStartSeconds + 1.5;
        if (!oryn::HandoffAudio::measure(clip, i)) {
            state.SkipWithError("the camera clips have no sound that can be read");
            return;
        }
        clips.push_back(clip);
    }
    const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}};
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("ORYN"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &ffmpeg}, goals); ++round) {
            QTemporaryDir a, b;
            ours.runs.push_back(bench::measureInProcess([&] {
                for (const oryn::HandoffAudioClip& clip : clips)
                    if (!oryn::HandoffAudio::writeWav(clip, a.filePath(clip.fileName)))
                        return false;
                return true;
            }));
            if (bench::peers()) {
                bench::Run total{0, 0, true, {}};
                for (const oryn::HandoffAudioClip& clip : clips) {
                    const bench::Run one = bench::measureProcess(
                        QStringLiteral("ffmpeg"),
                        {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                         QStringLiteral("-ss"), QString::number(clip.fileStartSeconds), QStringLiteral("-t"),
                         QString::number(clip.fileEndSeconds - clip.fileStartSeconds), QStringLiteral("-i"),
                         clip.sourcePath, QStringLiteral("-vn"), QStringLiteral("-ar"), QStringLiteral("48000"),
                         QStringLiteral("-c:a"), QStringLiteral("pcm_s24le"), b.filePath(clip.fileName)});
                    total.wallSeconds += one.wallSeconds;
                    total.cpuSeconds += one.cpuSeconds;
                    if (!one.ok && total.ok) {
                        total.ok = false;
                        total.failure = one.failure;
                    }
                }
                ffmpeg.runs.push_back(total);
            }
        }
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        bench::printComparison(
            QStringLiteral("The sound of a %1-clip timeline written as a hand-off's WAV files").arg(count), ours,
            {ffmpeg}, goals, loadBefore, {});
    }
}
BENCHMARK(HandoffConsolidatedAudio)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
