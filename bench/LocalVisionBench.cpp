// The local vision pipeline against its peers: the balanced signals of 20 camera
// clips (1080p30 H.264, 10 s, a key frame every 2 s) against the same frame
// extractions by ffmpeg's input seek, the trainer at its caps (2000 samples of 8
// media items) on one thread and on the compute pool with its memory watched, and
// one append to a full learning dataset.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BenchRunner.h"

#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionLearningStore.h"
#include "AI/Provider/LocalVisionTrainer.h"
#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Core/Models/Media/ImportedMediaItem.h"
#include "Media/WaveformCache.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkPools.h"

#include "../tests/support/MediaFixtures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {

namespace bench = oryn::bench;
using namespace oryn;

// Media items, waveforms included, are built before timing starts, so only analyseMediaItems
// counts towards our side. Rounds alternate between us and ffmpeg, so a change in the machine's
// load falls on both, and the medians are compared at the end.
void VisionSignals20CameraClips(benchmark::State& state)
{
    const int count = bench::pick(20, 2);
    const QStringList paths = bench::smoke() ? bench::cameraClips(count, 4, 320, 180) : bench::cameraClips(count, 10);
    // Must equal the clip length requested above. It becomes the items' duration and also feeds
    // framePositions, so a mismatch would send ffmpeg to other times than the clips cover.
    const double seconds = bench::smoke() ? 4 : 10;
    QList<ImportedMediaItem> items;
    for (const auto& path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        // A waveform that cannot be extracted becomes an empty list instead of stopping the case,
        // since the visual signals are what is measured here.
        items.append(ImportedMediaItem(
            QUuid::createUuid(), url, QFileInfo(path).fileName(), seconds, 1920, 1080, 30, true, std::nullopt,
            WaveformCache::extract(url, WaveformCache::kTargetSampleCount).value_or(QList<float>())));
    }
    const auto tuning = VisualAnalysisTuning::forMode(AppPerformanceMode::balanced);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}};
        bench::Tool peer{QStringLiteral("ffmpeg"), {}};
        // The limit is a ratio of CPU time: if ffmpeg's runs take 10 s of CPU, ours may take 8 s.
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 0.8}};
        // The number of rounds is not fixed by the loop itself: roundsSettled is asked before each
        // one, with the runs collected so far and the goal they are judged by.
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &peer}, goals); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                const auto analysed = LocalAIPipeline::analyseMediaItems(items, tuning);
                if (!analysed)
                    return false;
                // Guards against timing work that was not done: a negative shot change count or a
                // confidence other than 1.0 on any item fails the run, and a failed run ends the
                // case below.
                for (const auto& item : *analysed)
                    if (item.visualSignals.shotChangeCandidates < 0 || item.confidenceScore != 1.0)
                        return false;
                return true;
            }));
            // The same frames, one ffmpeg input seek each, their times summed.
            if (bench::peers()) {
                // One round of the peer is many processes: with five positions in each of 20
                // clips, 100 ffmpeg starts are added into one run. That keeps one entry per round
                // on both sides, so the medians compare like with like.
                bench::Run summed;
                summed.ok = true;
                for (const auto& path : paths)
                    for (double t : LocalAIPipeline::framePositions(seconds, tuning)) {
                        // The positions and the grid size both come from the same tuning as our
                        // analysis, so changing the tuning changes the peer's work too. Placing
                        // -ss before -i makes ffmpeg seek to the key frame before the time and
                        // decode from there.
                        const auto one = bench::measureProcess(
                            QStringLiteral("ffmpeg"),
                            {"-nostdin", "-v", "error", "-ss", QString::number(t), "-i", path, "-frames:v", "1", "-vf",
                             QStringLiteral("scale=%1:%1:flags=area,format=gray").arg(tuning.signatureSide), "-f",
                             "rawvideo", "-y", "/dev/null"});
                        summed.wallSeconds += one.wallSeconds;
                        summed.cpuSeconds += one.cpuSeconds;
                        // One failed extraction marks the whole round as failed, while the times
                        // go on being summed; the message kept is that of the last failure.
                        if (!one.ok) {
                            summed.ok = false;
                            summed.failure = one.failure;
                        }
                    }
                peer.runs.push_back(summed);
            }
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        bench::printComparison(QStringLiteral("Vision signals, balanced, 20 camera clips"), ours, {peer}, goals,
                               loadBefore,
                               QStringLiteral("five frames a clip at 128x72 into 20x20 signatures; ffmpeg scales "
                                              "each full frame into the same grid"));
    }
}
// One iteration is enough because the repetition happens in the rounds inside, and the manual time
// is their median.
BENCHMARK(VisionSignals20CameraClips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Builds an analysis without touching any media. The caller owns the generator, so successive
// calls continue one sequence and give different numbers, while a fixed seed repeats the same
// numbers from run to run. The identifiers are fresh UUIDs and do not repeat. File URLs depend on
// the index alone, so clip_0 to clip_7 recur in each sample of eight items.
LocalAnalysisSnapshot syntheticAnalysis(std::mt19937& random, int items)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    LocalAnalysisSnapshot analysis;
    analysis.schemaVersion = QStringLiteral("phase2-analysis-v2");
    analysis.generatedAtISO8601 = QStringLiteral("2026-05-05T00:00:00.000Z");
    for (int i = 0; i < items; ++i) {
        LocalAnalysisMediaItem item;
        item.id = QUuid::createUuid();
        item.fileURL = QStringLiteral("file:///bench/clip_%1.mov").arg(i);
        item.fileName = QStringLiteral("clip_%1.mov").arg(i);
        // Durations lie between 2 and 14 s; a draw of 0.5 gives 8 s.
        item.durationSeconds = 2 + 12 * unit(random);
        item.width = 1920;
        item.height = 1080;
        item.frameRate = 30;
        // Values in a braced list are evaluated from left to right, so the three draws land in the
        // same fields on any compiler. As plain function arguments their order would be
        // unspecified.
        item.visualSignals = {unit(random), unit(random), unit(random), 1};
        item.audioEnergyProfile.lowEnergyRatio = unit(random);
        // Items with an even index also reach the timeline, at half their duration: eight items
        // give four clips, and an item of 8 s gives 4 s.
        if (i % 2 == 0)
            analysis.timelineClips.append({QUuid::createUuid(), item.fileURL, item.fileName, 0,
                                           item.durationSeconds * 0.5, item.durationSeconds * 0.5,
                                           QStringLiteral("videoLane1")});
        analysis.mediaItems.append(item);
    }
    return analysis;
}

// Trains twice on identical records, first with one run at a time and then with the default
// sharing, and accepts the timings only if both searches end in the same model.
void VisionTrainerAtCaps(benchmark::State& state)
{
    const int samples = bench::pick(2000, 20);
    std::mt19937 random(42);
    QList<TrainingSampleRecord> records;
    for (int s = 0; s < samples; ++s) {
        TrainingSampleRecord record;
        record.analysis = syntheticAnalysis(random, 8);
        for (const auto& item : record.analysis.mediaItems)
            record.teacherRankings.append({item.fileURL, item.fileName, item.visualSignals.activityScore});
        // Puts the rankings in order of falling score, so the highest activity score stands first.
        std::sort(record.teacherRankings.begin(), record.teacherRankings.end(),
                  [](const auto& a, const auto& b) { return a.score > b.score; });
        record.humanOutcomeTimeline = record.analysis.timelineClips;
        record.topK = 6;
        records.append(record);
    }
    for (auto _ : state) {
        // Read after the records are built, so the growth reported is that of the search and
        // leaves out the dataset.
        const double heapBefore = bench::heapInUseMB();
        double heapPeak = heapBefore;
        LocalVisionTrainingControl single;
        single.parallelRuns = 1;
        single.now = QDateTime::currentDateTimeUtc();
        // The heap is sampled whenever the trainer reports progress, and the highest reading is
        // kept. Only this first search has the callback, so the heap figure describes the search
        // with one run at a time.
        single.progress = [&](double) { heapPeak = std::max(heapPeak, bench::heapInUseMB()); };
        const bench::CpuStopwatch singleClock;
        const auto one = LocalVisionTrainer::train(records, 0.35, 0.65, single);
        const double singleSeconds = singleClock.wallSeconds();
        const double singleCpuSeconds = singleClock.cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        LocalVisionTrainingControl shared;
        // Both searches get the same time, leaving no difference in their inputs that could make
        // the models unequal.
        shared.now = single.now;
        const auto many = LocalVisionTrainer::train(records, 0.35, 0.65, shared);
        const double sharedSeconds = timer.nsecsElapsed() / 1e9;
        // The two null checks must come first, as the comparisons dereference both results. The
        // count check catches a search that stopped early, which would otherwise look fast.
        if (!one || !many || one->bestModel != many->bestModel
            || one->evaluatedModelCount != LocalVisionTrainer::kEvaluatedModelCount) {
            state.SkipWithError("the parallel search differs from the single-threaded one");
            return;
        }
        state.SetIterationTime(sharedSeconds);
        std::printf("== Vision trainer, %d samples x 8 items: one thread %.2f s of CPU (%.2f s wall), %d threads "
                    "%.2f s, heap +%.1f MB\n",
                    samples, singleCpuSeconds, singleSeconds, WorkPools::computeThreads() + 1, sharedSeconds,
                    heapPeak - heapBefore);
        // CPU time is judged here because waiting for a busy processor does not add to it. The
        // shared search below is judged by wall time, since its purpose is to finish sooner by
        // using more threads.
        bench::judgeAtMost(QStringLiteral("Vision trainer at the caps, one thread <= 25 s of CPU"), singleCpuSeconds,
                           25, QStringLiteral("s of CPU (wall %1 s)").arg(singleSeconds, 0, 'f', 2));
        bench::judgeAtMost(QStringLiteral("Vision trainer at the caps, shared runs <= 5 s"), sharedSeconds, 5,
                           QStringLiteral("s"));
        // The limit applies to the difference: a heap of 100 MB that peaks at 110 MB counts as 10
        // of the 16 MB allowed.
        bench::judgeAtMost(QStringLiteral("Vision trainer at the caps, heap growth while searching"),
                           heapPeak - heapBefore, 16, QStringLiteral("MB"));
    }
}
BENCHMARK(VisionTrainerAtCaps)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// Wall time of runs shared over every core: other work on the machine would lengthen it.
[[maybe_unused]] const bool trainerRunsAlone = oryn::bench::runAlone({"VisionTrainerAtCaps"});

void VisionAppendToAFullDataset(benchmark::State& state)
{
    // Every per-user folder in a temporary one for the length of the case.
    struct TemporaryUser {
        // Declared before the defaults so that it is destroyed after them: members go in reverse
        // order, and the defaults' file lies inside this folder.
        QTemporaryDir dir;
        std::unique_ptr<UserDefaults> defaults;
        TemporaryUser()
        {
            // The root and the shared defaults are redirected before the project store's state is
            // reset, so whatever it loads next comes from the temporary folder.
            StandardLocations::setOverrideRoot(dir.path());
            defaults = std::make_unique<UserDefaults>(dir.path() + QStringLiteral("/config/defaults.ini"));
            UserDefaults::setShared(defaults.get());
            AppProjectStore::resetProcessStateForTesting();
        }
        ~TemporaryUser()
        {
            AppProjectStore::resetProcessStateForTesting();
            // The shared pointer is cleared while the object still exists; the unique_ptr deletes
            // it only after this body has ended.
            UserDefaults::setShared(nullptr);
            StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
        }
    } user;

    const int samples = bench::pick(2000, 20);
    std::mt19937 random(9);
    // Reused throughout the loop below, so afterwards it holds the last sample written, and that
    // one is what the timed append adds again.
    LocalVisionLearningSample sample;
    sample.createdAtISO8601 = QStringLiteral("2026-05-05T00:00:00.000Z");
    // A full dataset, written in one go rather than by 2000 appends.
    LocalVisionLearningDataset full;
    for (int s = 0; s < samples; ++s) {
        sample.analysis = syntheticAnalysis(random, 8);
        sample.humanOutcomeTimeline = sample.analysis.timelineClips;
        full.samples.append(sample);
    }
    const auto path = LocalVisionLearningStore::datasetPath();
    // The path is asked for only now, with the temporary root in place, and is checked before it
    // is dereferenced.
    if (!path || !LocalVisionRecordCodec::writeDocument(*path, toJson(full))) {
        state.SkipWithError("the dataset could not be written");
        return;
    }
    for (auto _ : state) {
        const bench::CpuStopwatch timer;
        const auto count = LocalVisionLearningStore::appendSampleAndReturnCount(sample, 2000);
        const double seconds = timer.wallSeconds();
        const double cpuSeconds = timer.cpuSeconds();
        // Expects the dataset to stay at its cap: 2000 samples plus one still give 2000, while a
        // smoke run goes from 20 to 21.
        if (!count || *count != std::min(samples + 1, 2000)) {
            state.SkipWithError("the append did not keep the full dataset");
            break;
        }
        state.SetIterationTime(seconds);
        std::printf("== Vision learning dataset: one append to %d samples %.3f s of CPU (%.3f s wall)\n", samples,
                    cpuSeconds, seconds);
        bench::judgeAtMost(QStringLiteral("Vision learning dataset, append to a full dataset <= 1.5 s of CPU"),
                           cpuSeconds, 1.5, QStringLiteral("s of CPU (wall %1 s)").arg(seconds, 0, 'f', 3));
    }
}
// Must stay at one iteration: the append changes the file, so a second pass of a smoke run would
// count 22 where 21 is expected.
BENCHMARK(VisionAppendToAFullDataset)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
