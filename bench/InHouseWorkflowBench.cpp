// The in-house workflow's pure edits at size: a 500-operation plan on a
// 5,000-clip timeline (goal 30 ms), a transcript rename of 2,000 clips against
// 100,000 words (goal 50 ms), 5,000 cuts snapped to 10,000 beats (goal 10 ms);
// and the quality scan of 50 clips, during which the GUI thread must never stall
// longer than 16 ms. No outside program does this work, so the goals are absolute.

#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/InHouseAnalysisRuns.h"
#include "App/Editor/AICommands/InHouseTimelineEdits.h"
#include "App/Editor/AICommands/InHouseTranscriptEdits.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/EditorSession.h"
#include "BenchHarness.h"
#include "Core/Engine/Assistive/InHousePlanEdits.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "ThreadCpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using namespace oryn;

// Builds clips laid end to end, each 90 frames or 3 s long: clip-2 covers frames 180 up to 270.
// The source range 30 to 120 has the same length, so no clip changes speed. The ids matter to the
// callers: plans aim at "clip-N", and the quality scan supplies the 40 assets named here.
Timeline storyline(int clips)
{
    Timeline t;
    t.id = QStringLiteral("T");
    t.frameRate = 30;
    t.primaryStoryline.reserve(clips);
    for (int i = 0; i < clips; ++i) {
        Clip c;
        c.id = QStringLiteral("clip-%1").arg(i);
        c.name = c.id;
        c.type = i % 2 ? NLEClipType::video : NLEClipType::audio;
        c.assetId = QStringLiteral("asset-%1").arg(i % 40);
        c.timelineStartFrame = qint64(i) * 90;
        c.durationFrames = 90;
        c.sourceInFrame = 30;
        c.sourceOutFrame = 120;
        t.primaryStoryline.append(c);
    }
    t.durationFrames = qint64(clips) * 90;
    return t;
}

// Times one mixed plan: i % 5 deals the five kinds of operation out evenly, 100 of each in a full
// run and 10 in a smoke run.
void BM_InHousePlanOnLargeTimeline(benchmark::State& state)
{
    const int clips = oryn::bench::pick(5000, 500);
    const int operations = oryn::bench::pick(500, 50);
    const Timeline t = storyline(clips);
    AIEditPlan plan;
    plan.title = QStringLiteral("Bench Plan");
    for (int i = 0; i < operations; ++i) {
        // 37 shares no factor with 5000 or 500, so no two operations get the same target, and the
        // targets jump about the timeline: i = 136 gives 5032 % 5000, which is clip-32.
        const QString target = QStringLiteral("clip-%1").arg((i * 37) % clips);
        switch (i % 5) {
        case 0:
            plan.operations.append(AddMarkerOperation{QString::number(i), qint64(i) * 45, QStringLiteral("M"), {}});
            break;
        case 1: plan.operations.append(AudioCleanOperation{QString::number(i), target, 0.4, -16.0}); break;
        case 2:
            plan.operations.append(
                ColorMatchOperation{QString::number(i), target, {QStringLiteral("clip-1"), QStringLiteral("clip-3")}});
            break;
        case 3:
            plan.operations.append(
                AddCaptionOperation{QString::number(i), QStringLiteral("Caption"), qint64(i) * 30, 60});
            break;
        default:
            plan.operations.append(AddTransitionOperation{QString::number(i), target, {}, QStringLiteral("wipe"), 15});
            break;
        }
    }
    // Lives outside the timed lambda so that the last pass's count can be checked afterwards.
    qsizetype applied = 0;
    const oryn::bench::IterationTimes mean = oryn::bench::meanIterationTimes(state, [&] {
        const InHousePlanOutcome out = InHousePlanEdits::apply(plan, t);
        applied = out.applied;
        benchmark::DoNotOptimize(out.after.durationFrames);
    });
    // Operations that were passed over would make the plan look faster than it is, so a partial
    // result ends the case before a goal is recorded.
    if (applied != operations) {
        state.SkipWithError("not every operation was applied");
        return;
    }
    // CPU time is what is judged; the wall time only goes along in the unit text. The sizes are
    // part of the goal, so smoke and full runs record under different names.
    oryn::bench::judgeAtMost(
        QStringLiteral("In-house plan of %1 operations on a %2-clip timeline: ms <= 30").arg(operations).arg(clips),
        mean.cpuMs, 30.0, oryn::bench::cpuMsBesideWall(mean.wallMs));
}
BENCHMARK(BM_InHousePlanOnLargeTimeline)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

void BM_InHouseSmartRename(benchmark::State& state)
{
    const int clips = oryn::bench::pick(2000, 200);
    const int words = oryn::bench::pick(100000, 10000);
    const Timeline t = storyline(clips);
    QList<TranscriptWord> transcript;
    transcript.reserve(words);
    // 2,000 clips of 90 frames make 180,000 frames, so a full run has about 50 words for each
    // clip.
    const qint64 span = t.durationFrames;
    // The index below wraps at 10, which must stay equal to the number of entries here.
    static const char* kWords[] = {"the", "weather", "camera", "so", "moment", "light", "and", "river", "um", "forest"};
    for (int i = 0; i < words; ++i) {
        TranscriptWord w;
        w.word = QString::fromLatin1(kWords[i % 10]);
        // 7919 is a prime that does not divide the span, so no two words start on the same frame
        // in either size. Word 23 wraps round: 182137 % 180000 is 2137.
        w.startFrame = (qint64(i) * 7919) % span; // spread, out of order
        w.endFrame = w.startFrame + 5;
        transcript.append(w);
    }
    qint64 renamed = 0;
    const oryn::bench::IterationTimes mean = oryn::bench::meanIterationTimes(state, [&] {
        const Timeline after = InHouseTranscriptEdits::smartRenamed(t, transcript, renamed);
        benchmark::DoNotOptimize(after.primaryStoryline.size());
    });
    // If no clip took a new name, the transcript did not match and the time would say nothing
    // about renaming.
    if (renamed == 0) {
        state.SkipWithError("no clip was renamed");
        return;
    }
    oryn::bench::judgeAtMost(
        QStringLiteral("Smart rename of %1 clips against %2 words: ms <= 50").arg(clips).arg(words), mean.cpuMs, 50.0,
        oryn::bench::cpuMsBesideWall(mean.wallMs));
}
BENCHMARK(BM_InHouseSmartRename)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

void BM_InHouseSnapToBeats(benchmark::State& state)
{
    const int clips = oryn::bench::pick(5000, 500);
    // Keep this at twice the clip count in both sizes: the beats below are laid out in pairs, one
    // pair to a clip.
    const int beatCount = oryn::bench::pick(10000, 1000);
    const Timeline t = storyline(clips);
    // The list comes out in ascending order, starting 3, 45, 95, 135. Beats near a cut lie 3 or 5
    // frames after it, the others in the middle of a clip.
    QList<qint64> beats;
    beats.reserve(beatCount);
    // Two beats per clip, the first a few frames off its cut.
    for (int i = 0; i < beatCount; ++i)
        beats.append(qint64(i / 2) * 90 + (i % 2 ? 45 : 3 + i % 4));
    qint64 snapped = 0;
    const oryn::bench::IterationTimes mean = oryn::bench::meanIterationTimes(state, [&] {
        const Timeline after = InHouseTimelineEdits::snappedToBeats(t, beats, 8, snapped);
        benchmark::DoNotOptimize(after.primaryStoryline.size());
    });
    // Unlike the plan, this asks only for some effect: one moved cut is enough for the time to be
    // judged.
    if (snapped == 0) {
        state.SkipWithError("nothing snapped");
        return;
    }
    oryn::bench::judgeAtMost(QStringLiteral("Snapping %1 cuts to %2 beats: ms <= 10").arg(clips).arg(beatCount),
                             mean.cpuMs, 10.0, oryn::bench::cpuMsBesideWall(mean.wallMs));
}
BENCHMARK(BM_InHouseSnapToBeats)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

// The scan runs as one job; the GUI thread only takes progress and the merge. The
// measure stands in for decoding with 20 ms of work per clip off the GUI thread.
void BM_InHouseQualityScanKeepsTheGuiResponsive(benchmark::State& state)
{
    QTemporaryDir dir;
    // The override holds for the whole process, so it is put back at the end, before the temporary
    // directory goes away.
    StandardLocations::setOverrideRoot(dir.path());
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    JobRegistry jobs(2);
    // The services hold plain pointers to the defaults and the job registry. Both are declared
    // outside the loop and so outlive every session made in it.
    EditorSessionServices services;
    services.defaults = &defaults;
    services.jobs = &jobs;
    // Both extractors return an empty list at once, so thumbnails and waveforms add no decoding to
    // the measurement.
    services.thumbnailExtractor = [](const QUrl&) { return std::optional<QList<QImage>>(QList<QImage>{}); };
    services.waveformExtractor = [](const QUrl&) { return std::optional<QList<float>>(QList<float>{}); };
    EditorSessionOptions options;
    options.initialProjectName = QStringLiteral("Bench");
    const int clips = oryn::bench::pick(50, 10);
    // A smoke run's stand-in work is a tenth as long: it judges no responsiveness.
    const std::chrono::milliseconds work(oryn::bench::pick(20, 2));
    // The two maxima are kept apart and may come from different turns.
    double worst = 0;
    double worstWall = 0;
    for (auto _ : state) {
        EditorSession session(options, services);
        AICommandRouter& router = AICommandRouter::of(session);
        InHouseWorkflowRouter& workflow = InHouseWorkflowRouter::of(router);
        Project p;
        p.id = QStringLiteral("bench");
        p.timelines = {storyline(clips)};
        // Supplies each asset id that storyline() can refer to. No file is made at these paths, as
        // the measure set below does not open them.
        for (int i = 0; i < 40; ++i) {
            MediaAsset asset;
            asset.id = QStringLiteral("asset-%1").arg(i);
            asset.filePath = dir.filePath(QStringLiteral("clip-%1.mp4").arg(i));
            p.mediaAssets.append(asset);
        }
        session.store().setProject(p);
        session.store().setSelectedTimelineID(QStringLiteral("T"));
        InHouseAnalysisRuns& runs = InHouseAnalysisRuns::of(workflow);
        // Has to be set before the scan starts. The duration is captured by value, so the callback
        // does not depend on this function's variables.
        runs.setQualityMeasure([work](const QString& clipID, const QString&, const JobContext&) {
            std::this_thread::sleep_for(work);
            ClipQualityReport report;
            report.id = clipID;
            report.sharpness = 0.8;
            report.stability = 0.8;
            return std::optional(report);
        });
        const auto started = std::chrono::steady_clock::now();
        runs.startQualityScan();
        QElapsedTimer turn;
        // This loop stands in for the application's event loop. The 5 ms limit cannot interrupt a
        // handler that is already running, so one that takes 12 ms shows up as a turn of at least
        // 12 ms.
        while (runs.isScanning()) {
            turn.start();
            const qint64 cpuStarted = oryn::bench::threadCpuNs();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            worst = std::max(worst, double(oryn::bench::threadCpuNs() - cpuStarted) / 1e6);
            worstWall = std::max(worstWall, double(turn.nsecsElapsed()) / 1e6);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        // Leaves the loop rather than the function, so that the registry is still shut down and
        // the override root restored.
        if (session.store().analysis().clipQualityReports().size() != clips) {
            state.SkipWithError("the scan did not report every clip");
            break;
        }
        // Close the session first, then let its remaining jobs drain while the session object
        // still exists.
        session.close();
        jobs.waitForIdle();
    }
    jobs.shutdown();
    StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
    state.counters["worst_gui_ms"] = worstWall;
    state.counters["worst_gui_cpu_ms"] = worst;
    // The GUI thread's own CPU over each turn: a core given to another process is not
    // a turn of ours.
    oryn::bench::judgeAtMost(
        QStringLiteral("Longest GUI-thread turn during a %1-clip quality scan: ms <= 16").arg(clips), worst, 16.0,
        oryn::bench::cpuMsBesideWall(worstWall));
}
BENCHMARK(BM_InHouseQualityScanKeepsTheGuiResponsive)->UseManualTime()->Iterations(1);

} // namespace
