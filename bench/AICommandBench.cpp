// Typed AI commands at size: "double speed", "reset grade" and the other commands
// that change each chosen clip on its own (reverse, volume, lock) on 1,000 selected
// clips of a 2,000-clip timeline, each one undo step, timed from the call to the
// toast on the GUI thread (goal: at most 150 ms); and "normalize loudness" over
// twenty one-minute clips, measured from the call to its toast, against ffmpeg's
// ebur128 filter reading the same twenty files one after the other (goal: at most
// 1.2 times ffmpeg's wall time and CPU time).

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "CommandSandbox.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "../tests/support/MediaFixtures.h"

#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorSessionServices.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace oryn;
using oryn::bench::fixtures;

constexpr qint64 kClips = 2'000;
// The selection takes every second clip, so twice this number must not exceed kClips, or it would
// name clips that the project does not have.
constexpr qint64 kSelected = 1'000;
constexpr qint64 kClipFrames = 60;

// Builds clips laid end to end, so clip i covers frames i * 60 up to (i + 1) * 60: clip 5 runs
// from 300 to 360. The ids follow the index, which is how the selection finds its clips.
Project largeProject()
{
    Timeline timeline;
    timeline.id = QStringLiteral("T");
    timeline.frameRate = 30;
    for (qint64 i = 0; i < kClips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.type = NLEClipType::video;
        clip.timelineStartFrame = i * kClipFrames;
        clip.durationFrames = kClipFrames;
        clip.sourceOutFrame = kClipFrames;
        // Every clip carries a grade, so "reset grade" has something to remove on each selected
        // clip. On ungraded clips it would have no change to make into a step.
        Effect grade;
        grade.id = QStringLiteral("grade-%1").arg(i);
        grade.type = EffectTypeName::colorGrade;
        grade.parameters.insert(QStringLiteral("exposure"), CodableValue(0.3));
        clip.editDetails().effects = {grade};
        timeline.primaryStoryline.append(clip);
    }
    timeline.durationFrames = kClips * kClipFrames;
    Project project;
    project.id = QStringLiteral("P");
    project.timelines = {timeline};
    return project;
}

// The store is rebuilt for every iteration, so each command meets the same unedited clips; a
// second "reset grade" on the same store would find the grades gone. The slowest iteration is
// judged, not the mean.
void BM_TypedCommandOnAThousandClips(benchmark::State& state)
{
    // Every typed command that changes each selected clip on its own.
    static constexpr const char* kCommands[] = {"double speed", "reset grade", "reverse the clips",
                                                "raise the volume by 3 dB", "lock the clips"};
    // The benchmark's argument is an index into kCommands. The range registered at the end of the
    // file, 0 to 4, must be widened when a command is added, or the new one is never run.
    const char* command = kCommands[state.range(0)];
    double worstMs = 0;
    double worstCpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::CommandSandbox sandbox;
        EditorStore& store = sandbox.session->store();
        store.setProject(largeProject());
        store.setSelectedTimelineID(QStringLiteral("T"));
        QSet<QString> selected;
        // Doubling the index picks clip-0, clip-2 and so on up to clip-1998. No two selected clips
        // are neighbours, so a command cannot treat the selection as one unbroken run.
        for (qint64 i = 0; i < kSelected; ++i)
            selected.insert(QStringLiteral("clip-%1").arg(i * 2));
        store.setSelectedClipIDs(selected);
        AICommandRouter& router = AICommandRouter::of(*sandbox.session);
        // The depth is taken after the setup, so a step that the setup may have left on the stack
        // is not taken for the command's.
        const qsizetype steps = store.undoStack().size();
        state.ResumeTiming();

        // The judged figures come from this stopwatch alone, which starts after the sandbox, the
        // project and the selection are ready.
        const oryn::bench::CpuStopwatch timer;
        router.handleAICommand(QString::fromLatin1(command));
        worstCpuMs = std::max(worstCpuMs, timer.cpuMs());
        worstMs = std::max(worstMs, timer.wallMs());
        // The check follows the call directly, with no turn of the event loop, so the command must
        // have finished and set its result by the time it returns. Exactly one new step is
        // accepted: a step per clip would add 1,000 and fail, and so would a command that changed
        // nothing.
        if (store.undoStack().size() != steps + 1 || !store.analysis().lastAIResult()
            || !store.analysis().lastAIResult()->success) {
            state.SkipWithError("the command did not make its one step");
            return;
        }
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_cpu_ms"] = worstCpuMs;
    oryn::bench::judgeAtMost(QStringLiteral("Typed \"%1\" on %2 of %3 clips: CPU ms per command <= 150 ms")
                                 .arg(QString::fromLatin1(command))
                                 .arg(kSelected)
                                 .arg(kClips),
                             worstCpuMs, 150, oryn::bench::cpuMsBesideWall(worstMs));
}

// The sound files are made once and used by both sides. Ours runs as one command over all the
// clips, while ffmpeg starts a process for each file, so its figures include twenty starts.
void BM_TypedLoudnessAgainstFfmpeg(benchmark::State& state)
{
    const int count = oryn::bench::smoke() ? 2 : 20;
    const int seconds = oryn::bench::smoke() ? 5 : 60;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // Each file gets a level and a pitch of its own, so no two clips have the same loudness to
        // measure. File 0 is at 0.050 and 300 Hz, file 1 at 0.060 and 337 Hz, file 19 at 0.240 and
        // 1003 Hz.
        const double amplitude = 0.05 + 0.01 * i;
        const QString channel = QStringLiteral("%1*sin(2*PI*%2*t)").arg(amplitude, 0, 'f', 3).arg(300 + 37 * i);
        files.append(fixtures().expressionWav(QStringLiteral("loudness_bench_%1_%2").arg(i).arg(seconds),
                                              channel + QLatin1Char('|') + channel, seconds));
        // An empty path means the file could not be made. Leaving here, before the loop, keeps a
        // missing file from being measured as a quick one.
        if (files.last().isEmpty()) {
            state.SkipWithError("could not make the sound files");
            return;
        }
    }
    const QString loadBefore = oryn::bench::loadAverage();
    oryn::bench::Tool ours{QStringLiteral("oryn normalize loudness"), {}};
    oryn::bench::Tool ffmpeg{QStringLiteral("ffmpeg -af ebur128"), {}};
    for (auto _ : state) {
        // A new sandbox for each iteration gives it a store without the previous iteration's
        // result, and clips whose loudness has not yet been changed.
        bench::CommandSandbox sandbox;
        Timeline timeline;
        timeline.id = QStringLiteral("T");
        timeline.frameRate = 30;
        Project project;
        project.id = QStringLiteral("P");
        for (int i = 0; i < count; ++i) {
            MediaAsset asset;
            asset.id = QStringLiteral("a%1").arg(i);
            asset.filePath = files.at(i);
            asset.type = NLEMediaAssetType::audio;
            project.mediaAssets.append(asset);
            Clip clip;
            clip.id = QStringLiteral("c%1").arg(i);
            clip.type = NLEClipType::audio;
            clip.assetId = asset.id;
            // The clips follow one another and each is as long as its file, so our side has the
            // same sound to measure as ffmpeg. With 60 s files, clip 3 starts at frame 3 * 60 * 30
            // = 5400 and lasts 1800 frames.
            clip.timelineStartFrame = qint64(i) * seconds * 30;
            clip.durationFrames = qint64(seconds) * 30;
            clip.sourceOutFrame = clip.durationFrames;
            timeline.primaryStoryline.append(clip);
        }
        timeline.durationFrames = qint64(count) * seconds * 30;
        project.timelines = {timeline};
        EditorStore& store = sandbox.session->store();
        store.setProject(project);
        store.setSelectedTimelineID(QStringLiteral("T"));
        AICommandRouter& router = AICommandRouter::of(*sandbox.session);

        bool done = false;
        // Connected after the project is set, so a change of result during the setup cannot end
        // the wait early.
        QObject::connect(&store.analysis(), &AnalysisResults::lastAIResultChanged, [&] { done = true; });
        const oryn::bench::Run run = oryn::bench::measureInProcess([&] {
            // The wait belongs to the measured work: the call may return before the sound is
            // analysed, and the result arrives while the event loop turns. The first change of
            // result ends the wait, and the run is good only if that result names every clip, so
            // an interim or partial answer fails.
            router.handleAICommand(QStringLiteral("normalize to -23 lufs"));
            oryn::bench::turnEventLoopUntil([&] { return done; });
            return store.analysis().lastAIResult() && store.analysis().lastAIResult()->affectedClipIDs.size() == count;
        });
        ours.runs.push_back(run);
        state.SetIterationTime(run.wallSeconds);

        if (oryn::bench::peers()) {
            // The per-file runs are added up into one, to stand against our single command. It
            // starts as good and any failed file turns it bad for the whole round; if several
            // fail, the last one's message is kept.
            oryn::bench::Run theirs;
            theirs.ok = true;
            for (const QString& file : files) {
                const oryn::bench::Run one = oryn::bench::measureProcess(
                    QStringLiteral("ffmpeg"),
                    {"-nostdin", "-v", "error", "-i", file, "-af", "ebur128", "-f", "null", "-"});
                theirs.wallSeconds += one.wallSeconds;
                theirs.cpuSeconds += one.cpuSeconds;
                theirs.ok = theirs.ok && one.ok;
                if (!one.ok)
                    theirs.failure = one.failure;
            }
            ffmpeg.runs.push_back(theirs);
        }
    }
    oryn::bench::printComparison(
        QStringLiteral("Loudness of %1 clips of %2 s, typed command vs ffmpeg ebur128").arg(count).arg(seconds), ours,
        {ffmpeg}, {{QStringLiteral("ffmpeg -af ebur128"), QStringLiteral("cpu"), 1.2}}, loadBefore);
}

} // namespace

// One benchmark for each typed command, by its index in kCommands.
BENCHMARK(BM_TypedCommandOnAThousandClips)
    ->DenseRange(0, 4)
    ->Iterations(oryn::bench::pick(3, 1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedLoudnessAgainstFfmpeg)
    ->Iterations(oryn::bench::pick(3, 1))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
