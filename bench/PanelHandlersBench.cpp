// The panel and inspector apply handlers on large timelines, through the store as
// the editor runs them (the handler's own work, the constraint pass, the
// write-back and the undo step): one clip's switch at 10,000 and 100,000 clips,
// a batch grade over 1,000 selected clips and 500 transcript word cuts at 10,000.

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/EffectSwitchHandlers.h"
#include "Actions/Handlers/TranscriptCutCallbacks.h"
#include "App/Editor/InspectorBatchHandlers.h"
#include "BenchHarness.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace oryn;

/// Keeps the log and defaults in a scratch folder for the benchmark's life.
struct Sandbox {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    Sandbox()
    {
        StandardLocations::setOverrideRoot(dir.path());
        defaults = std::make_unique<UserDefaults>(dir.path() + QStringLiteral("/defaults.ini"));
    }
    ~Sandbox()
    {
        CrashSafeUndoLog::flush();
        StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
    }
};

/// A storyline of `clips` clips, each with a grade and a blur, and a quarter as
/// many connected clips.
Project project(qint64 clips)
{
    Timeline timeline;
    timeline.id = QStringLiteral("T1");
    timeline.name = QStringLiteral("Main");
    qint64 start = 0;
    for (qint64 i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.timelineStartFrame = start;
        clip.durationFrames = 48 + i % 24;
        clip.sourceOutFrame = clip.durationFrames;
        Effect grade;
        grade.id = QStringLiteral("grade-%1").arg(i);
        grade.type = EffectTypeName::colorGrade;
        grade.enabled = true;
        grade.parameters.insert(QStringLiteral("brightness"), CodableValue(0.1));
        Effect blur = grade;
        blur.id = QStringLiteral("blur-%1").arg(i);
        blur.type = EffectType::fromStored(CodableValue(QStringLiteral("blur"))); // a stored type no node draws
        clip.editDetails().effects = {grade, blur};
        start += clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    for (qint64 i = 0; i < clips / 4; ++i) {
        const Clip& parent = timeline.primaryStoryline.at(i * 4);
        Clip child;
        child.id = QStringLiteral("over-%1").arg(i);
        child.layerIndex = 1;
        child.timelineStartFrame = parent.timelineStartFrame + 4;
        child.durationFrames = 20;
        child.sourceOutFrame = 20;
        child.parentClipId = parent.id;
        child.connectionFrame = child.timelineStartFrame;
        timeline.connectedClips.append(child);
    }
    timeline.durationFrames = start;
    Project p;
    p.id = QStringLiteral("BENCH");
    p.timelines.append(timeline);
    return p;
}

/// Watches the calls of a case: each must change the document, and none may be
/// refused (a blocked status). A call that did neither measured nothing.
class Answers {
public:
    explicit Answers(EditorStore& store)
        : m_store(store)
    {
    }
    /// The context of one call on `clipID`; call done() after it.
    PanelApplyContext context(const QString& clipID)
    {
        m_before = m_store.mutationCount();
        return PanelApplyContext{m_store, clipID,
                                 [this](const QString& message, WorkspaceActionTone tone) {
                                     if (tone == WorkspaceActionTone::blocked && m_refusal.isEmpty())
                                         m_refusal = message;
                                 },
                                 [](const QString&) {}};
    }
    /// After a call: notes a refusal or a call that changed nothing.
    void done(const QString& call)
    {
        if (m_refusal.isEmpty() && m_store.mutationCount() == m_before)
            m_refusal = call + QStringLiteral(" changed nothing");
        else if (!m_refusal.isEmpty() && !m_refusal.startsWith(call))
            m_refusal = call + QStringLiteral(" was refused: ") + m_refusal;
    }
    /// Why a call did not do its work; empty when every one did.
    const QString& refusal() const { return m_refusal; }

private:
    EditorStore& m_store;
    qint64 m_before = 0;
    QString m_refusal;
};

QString panelGoal(const QString& what, qint64 clips, double goalMs)
{
    return QStringLiteral("%1 at %2 clips: CPU ms <= %3 ms")
        .arg(what, QLocale(QLocale::English).toString(clips))
        .arg(goalMs);
}

/// Judges the mean CPU time of a run (this process, every thread), the wall time beside it.
void judge(benchmark::State& state, const QString& what, qint64 clips, double totalSeconds, double totalCpuSeconds,
           qint64 runs, double goalMs)
{
    const double meanMs = totalSeconds * 1000.0 / double(std::max<qint64>(runs, 1));
    const double cpuMs = totalCpuSeconds * 1000.0 / double(std::max<qint64>(runs, 1));
    state.counters["mean_ms"] = meanMs;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["goal_ms"] = goalMs;
    state.SetLabel(
        QStringLiteral("%1, goal <= %2 ms of CPU; %3").arg(what).arg(goalMs).arg(bench::loadAverage()).toStdString());
    bench::judgeAtMost(panelGoal(what, clips, goalMs), cpuMs, goalMs, bench::cpuMsBesideWall(meanMs));
}

// One inspector switch on one clip, spread over the storyline.
void BM_PanelApplyOneClip(benchmark::State& state)
{
    const qint64 clips = bench::pick<qint64>(state.range(0), 2'000);
    Sandbox sandbox;
    EditorStore store(project(clips), sandbox.defaults.get());
    Answers answers(store);
    const QString what = QStringLiteral("Panel apply on one clip");
    const double goalMs = state.range(0) >= 100'000 ? 50.0 : 2.0;
    qint64 i = 0;
    double total = 0;
    double totalCpu = 0;
    for (auto _ : state) {
        const qint64 at = 1 + (i * 7919) % (clips - 2);
        const Clip& clip = store.currentTimeline()->primaryStoryline.at(at);
        const QString id = clip.id;
        // Each clip switched the other way from how it is, so every call is an edit.
        const QList<Effect>& effects = clip.details().effects;
        const bool on = std::none_of(effects.cbegin(), effects.cend(),
                                     [](const Effect& e) { return e.type == EffectTypeName::broadcastSafe; });
        PanelApplyContext context = answers.context(id);
        const oryn::bench::CpuStopwatch started;
        EffectSwitchHandlers::broadcastSafe(context, on);
        const double seconds = started.wallSeconds();
        totalCpu += started.cpuSeconds();
        answers.done(QStringLiteral("The broadcast-safe switch on ") + id);
        if (!answers.refusal().isEmpty()) {
            bench::failOnRefusal(state, panelGoal(what, state.range(0), goalMs), answers.refusal());
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        ++i;
    }
    judge(state, what, state.range(0), total, totalCpu, i, goalMs);
}
BENCHMARK(BM_PanelApplyOneClip)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->MinTime(oryn::bench::minTime(2.0))
    ->Unit(benchmark::kMillisecond);

// The batch inspector's grade over 1,000 selected clips.
void BM_BatchGrade1000Clips(benchmark::State& state)
{
    const qint64 clips = bench::pick<qint64>(10'000, 2'000);
    Sandbox sandbox;
    EditorStore store(project(clips), sandbox.defaults.get());
    QSet<QString> selection;
    for (qint64 i = 0; i < 1'000; ++i)
        selection.insert(QStringLiteral("clip-%1").arg((i * 7) % clips));
    store.setSelectedClipIDs(selection);
    Answers answers(store);
    const QString what = QStringLiteral("Batch grade of 1,000 clips");
    qint64 i = 0;
    double total = 0;
    double totalCpu = 0;
    for (auto _ : state) {
        PanelApplyContext context = answers.context({});
        const oryn::bench::CpuStopwatch started;
        InspectorBatchHandlers::handleBatchColorGrade(context, 0.1 * double(i % 5), 1.1, 0.9);
        const double seconds = started.wallSeconds();
        totalCpu += started.cpuSeconds();
        answers.done(QStringLiteral("The batch grade"));
        if (!answers.refusal().isEmpty()) {
            bench::failOnRefusal(state, panelGoal(what, 10'000, 100.0), answers.refusal());
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        ++i;
    }
    judge(state, what, 10'000, total, totalCpu, i, 100.0);
}
BENCHMARK(BM_BatchGrade1000Clips)->UseManualTime()->MinTime(oryn::bench::minTime(2.0))->Unit(benchmark::kMillisecond);

// 500 transcript words cut out of the storyline as one step.
void BM_WordCuts500(benchmark::State& state)
{
    const qint64 clips = bench::pick<qint64>(10'000, 2'000);
    Sandbox sandbox;
    qint64 i = 0;
    double total = 0;
    double totalCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditorStore store(project(clips), sandbox.defaults.get());
        const Timeline timeline = *store.currentTimeline();
        QList<TranscriptWord> words;
        for (qint64 w = 0; w < 500; ++w) {
            const Clip& c = timeline.primaryStoryline.at((w * 17 + i) % clips);
            TranscriptWord word;
            word.startFrame = c.timelineStartFrame + 5;
            word.endFrame = c.timelineStartFrame + 20;
            words.append(word);
        }
        Answers answers(store);
        PanelApplyContext context = answers.context({});
        state.ResumeTiming();
        const oryn::bench::CpuStopwatch started;
        TranscriptCutCallbacks::commitSmartDialogueCuts(context, words);
        const double seconds = started.wallSeconds();
        totalCpu += started.cpuSeconds();
        answers.done(QStringLiteral("The 500 word cuts"));
        if (!answers.refusal().isEmpty()) {
            bench::failOnRefusal(state, panelGoal(QStringLiteral("500 word cuts"), 10'000, 100.0), answers.refusal());
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        ++i;
    }
    judge(state, QStringLiteral("500 word cuts"), 10'000, total, totalCpu, i, 100.0);
}
BENCHMARK(BM_WordCuts500)->UseManualTime()->MinTime(oryn::bench::minTime(2.0))->Unit(benchmark::kMillisecond);

} // namespace
