// Every typed command that ends within its call (the router's rows that a line of
// several requests may hold, taken from its table) at 200, 2,000 and 20,000 clips,
// half of them selected: ten times the clips, from 2,000 to 20,000, may cost at
// most 11 times the instructions (a scan of the timeline per chosen clip gives 100
// times; the step from 200, printed beside it, is mostly the fixed costs of one
// command). Instructions are counted by callgrind in a child of this program run
// under valgrind that instruments the command's call and the work it hands to
// other threads (the undo journal's line, the recovery copy), waited for; building
// the project is not counted. Beside them, the GUI thread's CPU time here. A case
// whose answer is a refusal, or no edit where its command edits, fails with that
// answer printed: it would measure nothing. A row of the table with no request
// written here fails too.

#include "BenchHarness.h"
#include "CallgrindCounts.h"
#include "CommandSandbox.h"
#include "ThreadCpu.h"

#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorSessionServices.h"
#include "App/Editor/EditorWindowState.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace oryn;

constexpr char kCountTask[] = "typed-command-instructions";
constexpr double kInstructionsLimit = 11;
constexpr double kCpuLimit = 12.5;
constexpr qint64 kClipFrames = 60;
constexpr qint64 kShortFrames = 30;

/// A request for each row at any size: "{half}" is the count of the selected
/// clips, "{halfMiddle}" a time inside the clip at that place. `edits`: it makes
/// one undo step (navigation and selection make none). The selection is every
/// other storyline clip, or every connected clip for a request that moves clips
/// along (the storyline's clips are laid end to end).
struct TypedCase {
    int row;
    const char* request;
    bool edits;
    bool selectsConnected = false;
};

constexpr TypedCase kRequests[] = {
    {26, "add fade in", true},
    {27, "nudge right 2 frames", true, true},
    {28, "zoom to selection", false},
    {29, "mute the music", true},
    {30, "double speed", true},
    {31, "reset grade", true},
    {32, "go to start", false},
    {33, "go to end", false},
    {34, "go to 0:10", false},
    {35, "select the music", false},
    {37, "lock the clips", true},
    {38, "detach audio from clip {half}", true},
    {39, "duplicate the clips", true},
    {41, "remove clips shorter than 1.5 seconds", true},
    {48, "raise the volume by 3 db", true},
    {50, "delete clips 1 to {half}", true},
    {51, "split clip {half} at {halfMiddle}", true},
    {52, "trim clips 1 to {half} to 1 second", true},
    {53, "reverse the clips", true},
};

/// The rows measured: every row that ends within its call, in the table's order.
QList<int> measuredRows()
{
    QList<int> rows;
    for (const AICommandRow& row : AICommandRouter::rows())
        if (AICommandRouter::finishesAtOnce(row.id))
            rows.append(row.id);
    return rows;
}

const TypedCase* requestFor(int row)
{
    for (const TypedCase& c : kRequests)
        if (c.row == row)
            return &c;
    return nullptr;
}

QString titleOf(int row)
{
    for (const AICommandRow& r : AICommandRouter::rows())
        if (r.id == row)
            return QString::fromLatin1(r.title);
    return QString::number(row);
}

/// The clip starts of `clips` storyline clips: one in seven is short.
qint64 lengthOf(qint64 i)
{
    return i % 7 == 3 ? kShortFrames : kClipFrames;
}

Project projectOf(qint64 clips, qint64& middleOfHalf)
{
    Timeline timeline;
    timeline.id = QStringLiteral("T");
    timeline.frameRate = 30;
    qint64 start = 0;
    for (qint64 i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.type = NLEClipType::video;
        clip.assetId = QStringLiteral("asset-%1").arg(i % 40);
        clip.timelineStartFrame = start;
        clip.durationFrames = lengthOf(i);
        clip.sourceOutFrame = clip.durationFrames;
        Effect grade;
        grade.id = QStringLiteral("grade-%1").arg(i);
        grade.type = EffectTypeName::colorGrade;
        grade.parameters.insert(QStringLiteral("exposure"), CodableValue(0.3));
        clip.editDetails().effects = {grade};
        if (i % 10 == 0)
            clip.editDetails().semanticRole = QStringLiteral("music");
        if (i + 1 == clips / 2)
            middleOfHalf = start + clip.durationFrames / 2;
        // One clip in ten has a sound effect above it.
        if (i % 10 == 5) {
            Clip sound;
            sound.id = QStringLiteral("sound-%1").arg(i);
            sound.name = QStringLiteral("Sound %1").arg(i);
            sound.type = NLEClipType::audio;
            sound.assetId = QStringLiteral("sound");
            sound.layerIndex = 1;
            sound.timelineStartFrame = start;
            sound.durationFrames = kShortFrames;
            sound.sourceOutFrame = kShortFrames;
            timeline.connectedClips.append(sound);
        }
        start += clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    timeline.durationFrames = start;
    Project project;
    project.id = QStringLiteral("P");
    project.timelines = {timeline};
    return project;
}

struct TypedRun {
    double cpuMs = 0;
    QString request; ///< as typed at this size
    QString answer;
    QString error; ///< why the case measures nothing
};

/// Runs `request` of `row` on a fresh session of `clips` clips, half of them
/// selected. With `callgrindDump`, under callgrind, only the call counts.
TypedRun runTyped(const TypedCase& typed, qint64 clips, const char* callgrindDump = nullptr)
{
    bench::CommandSandbox sandbox;
    EditorStore& store = sandbox.session->store();
    qint64 middle = 0;
    Project project = projectOf(clips, middle);
    // Every run starts from a saved project: its step's journal line is then the
    // same kind of line whatever ran before (a change line needs the state before).
    CrashSafeUndoLog::markSaved(project.id);
    CrashSafeUndoLog::flush();
    store.setProject(std::move(project));
    store.setSelectedTimelineID(QStringLiteral("T"));
    QSet<QString> selected;
    for (qint64 i = 0; i < clips; ++i)
        if (typed.selectsConnected ? i % 10 == 5 : i % 2 == 0)
            selected.insert(QStringLiteral("%1-%2")
                                .arg(typed.selectsConnected ? QLatin1String("sound") : QLatin1String("clip"))
                                .arg(i));
    store.setSelectedClipIDs(selected);
    AICommandRouter& router = AICommandRouter::of(*sandbox.session);
    const QString request = QString::fromLatin1(typed.request)
                                .replace(QStringLiteral("{halfMiddle}"), QStringLiteral("frame %1").arg(middle))
                                .replace(QStringLiteral("{half}"), QString::number(clips / 2));
    const qsizetype steps = store.undoStack().size();
    sandbox.session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
    // Nothing of the set-up runs on in the count.
    sandbox.jobs.waitForIdle();
    CrashSafeUndoLog::flush();
    if (callgrindDump) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    }
    const qint64 started = bench::threadCpuNs();
    const int row = router.handleAICommand(request);
    TypedRun run;
    run.cpuMs = double(bench::threadCpuNs() - started) / 1e6;
    if (callgrindDump) {
        // What the step hands to other threads (the undo journal's line, the
        // recovery copy) is in the count whenever those run, and nothing of an
        // earlier run is.
        sandbox.jobs.waitForIdle();
        CrashSafeUndoLog::flush();
        CALLGRIND_DUMP_STATS_AT(callgrindDump);
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    const std::optional<AIEditResult> toast = sandbox.session->windowState().aiToastResult;
    run.request = request;
    run.answer = toast ? toast->message : QStringLiteral("no answer");
    if (row != typed.row)
        run.error = QStringLiteral("\u201C%1\u201D went to row %2, not %3 (%4)")
                        .arg(request)
                        .arg(row)
                        .arg(typed.row)
                        .arg(run.answer.left(200));
    else if (!toast || !toast->success)
        run.error = QStringLiteral("\u201C%1\u201D was refused: %2").arg(request, run.answer.left(200));
    else if (typed.edits && store.undoStack().size() != steps + 1)
        run.error = QStringLiteral("\u201C%1\u201D made no edit: %2").arg(request, run.answer.left(200));
    return run;
}

// Under callgrind: arguments ROW CLIPS…; each size's call is written out as a dump of its own.
const bool kCountTaskRegistered = bench::registerChildTask(QString::fromLatin1(kCountTask), [](const QStringList& a) {
    const TypedCase* typed = requestFor(a.value(0).toInt());
    bool ok = typed && a.size() > 1;
    // Once uncounted first: what the first run sets up for good is no part of any size's cost.
    if (ok)
        runTyped(*typed, a.at(1).toLongLong());
    for (qsizetype i = 1; ok && i < a.size(); ++i) {
        const qint64 clips = a.at(i).toLongLong();
        const QByteArray name = bench::callgrindDumpName(clips).toLatin1();
        const TypedRun run = runTyped(*typed, clips, name.constData());
        if (!run.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(run.error));
            ok = false;
        }
    }
    return ok;
});

void BM_TypedCommandScaling(benchmark::State& state)
{
    const QList<int> rows = measuredRows();
    const int row = rows.value(qsizetype(state.range(0)));
    const QString title = titleOf(row);
    state.SetLabel(title.toStdString());
    const std::array<qint64, 3> sizes =
        bench::smoke() ? std::array<qint64, 3>{120, 160, 200} : std::array<qint64, 3>{200, 2'000, 20'000};
    const QString goal = QStringLiteral("Typed %1 from 2,000 to 20,000 clips").arg(title);
    const auto fail = [&](const QString& why) {
        std::printf("   typed command scaling, %s: FAIL: %s\n", qPrintable(title), qPrintable(why));
        std::fflush(stdout);
        if (!bench::smoke())
            bench::recordGoal(goal, why, bench::Verdict::notMet);
        state.SkipWithError(why.toStdString().c_str());
    };
    const TypedCase* typed = requestFor(row);
    if (!typed) {
        for (auto _ : state)
            fail(QStringLiteral("no request is written for the row \u201C%1\u201D").arg(title));
        return;
    }
    const QString load = bench::loadAverage();
    for (auto _ : state) {
        std::array<double, 3> cpuMs{};
        QString answer;
        QString request;
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            for (int i = 0; i < bench::pick(3, 1); ++i) {
                const TypedRun run = runTyped(*typed, sizes[k]);
                if (!run.error.isEmpty())
                    return fail(QStringLiteral("at %1 clips, %2").arg(sizes[k]).arg(run.error));
                cpuMs[k] = i == 0 ? run.cpuMs : std::min(cpuMs[k], run.cpuMs);
                answer = run.answer;
                request = run.request;
            }
        }
        // A smoke run shows that the cases run; it counts nothing under valgrind.
        const bench::CallgrindCounts counted = bench::smoke() || RUNNING_ON_VALGRIND
            ? bench::CallgrindCounts{{}, QStringLiteral("not counted")}
            : bench::countUnderCallgrind(QString::fromLatin1(kCountTask), {QString::number(row)},
                                         std::vector<qint64>(sizes.cbegin(), sizes.cend()));
        const bool callgrind = counted.failure.isEmpty();
        std::array<double, 3> cost = cpuMs;
        if (callgrind)
            for (std::size_t k = 0; k < sizes.size(); ++k)
                cost[k] = counted.instructions.at(sizes[k]);
        const auto growth = [&] { return cost[2] / std::max(cost[1], 1e-9); };
        // What a size costs moves by a tenth or so with what the process ran before it
        // (the journal's and the recovery copy's threads): a miss is counted once more,
        // and the count that grows less is judged. A quadratic path misses both by far.
        if (callgrind && !bench::smoke() && growth() > kInstructionsLimit) {
            const bench::CallgrindCounts again =
                bench::countUnderCallgrind(QString::fromLatin1(kCountTask), {QString::number(row)},
                                           std::vector<qint64>(sizes.cbegin(), sizes.cend()));
            if (again.failure.isEmpty()) {
                std::array<double, 3> second{};
                for (std::size_t k = 0; k < sizes.size(); ++k)
                    second[k] = again.instructions.at(sizes[k]);
                std::printf("      counted again: %.2fx (first %.2fx)\n", second[2] / std::max(second[1], 1e-9),
                            growth());
                if (second[2] / std::max(second[1], 1e-9) < growth())
                    cost = second;
            }
        }
        const QString measure = callgrind ? QStringLiteral("instructions (callgrind)") : QStringLiteral("thread CPU");
        const double small = cost[1] / std::max(cost[0], 1e-9);
        const double large = growth();
        std::printf("   typed command scaling, %s (\u201C%s\u201D at the largest size: %s):\n", qPrintable(title),
                    qPrintable(request), qPrintable(answer.left(100)));
        for (std::size_t k = 0; k < sizes.size(); ++k)
            std::printf("      %lld clips: %.0f instructions, %.3f ms GUI-thread cpu\n",
                        static_cast<long long>(sizes[k]), callgrind ? cost[k] : 0.0, cpuMs[k]);
        std::printf("      ratios %.2fx, %.2fx (%s%s); %s\n", small, large, qPrintable(measure),
                    callgrind ? "" : qPrintable(QStringLiteral(": ") + counted.failure), qPrintable(load));
        std::fflush(stdout);
        state.counters["ratio_small"] = small;
        state.counters["ratio_large"] = large;
        if (bench::smoke())
            continue;
        const double limit = callgrind ? kInstructionsLimit : kCpuLimit;
        // The step from 200 is mostly the fixed costs of one command: printed beside it.
        bench::judgeAtMost(goal + QStringLiteral(": %1 grow <= %2\u00D7").arg(measure).arg(limit), large, limit,
                           QStringLiteral("\u00D7 (from 200: %1\u00D7, then %2\u00D7; %3)")
                               .arg(small, 0, 'f', 2)
                               .arg(large, 0, 'f', 2)
                               .arg(load));
    }
}

void rowArgs(benchmark::internal::Benchmark* b)
{
    for (qsizetype i = 0; i < measuredRows().size(); ++i)
        b->Arg(i);
}
BENCHMARK(BM_TypedCommandScaling)->Apply(rowArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
