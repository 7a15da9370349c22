// The AI controls' learning analytics: one evaluation of every card for a
// 2,000-clip timeline, 200 events and the curated creator library, and how long
// opening the editor holds the GUI thread when the learning log holds 10,000
// events (it is read on the log's queue, so only the hand-off counts).

#include "AI/Controls/AIQualityScoreCard.h"
#include "AI/Controls/AudienceRetention.h"
#include "AI/Controls/ChannelGrowthAdvisor.h"
#include "AI/Controls/CreatorAlignmentRowModel.h"
#include "AI/Controls/CreatorEvolutionModel.h"
#include "AI/Controls/EngagementCurve.h"
#include "AI/Controls/LearningAnalyticsModel.h"
#include "AI/Controls/NarrativeArc.h"
#include "AI/Controls/StyleMatchTrend.h"
#include "AI/Controls/ThresholdDriftRow.h"
#include "AI/Controls/WeeklyStyleTrendModel.h"
#include "AI/Provider/AILearningEventLog.h"
#include "BenchHarness.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Creator/CreatorCoachingPlanModel.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "ThreadCpu.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace oryn;
using namespace Qt::StringLiterals;

// Everything is derived from the index, with no random numbers, so each run evaluates the same
// data. The metrics must be computed before the module ranking, which reads three of their fields.
LearningAnalyticsInputs inputs(UserDefaults& defaults, int clips)
{
    LearningAnalyticsInputs in;
    QList<Clip> list;
    qint64 start = 0;
    for (int i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = u"c%1"_s.arg(i);
        clip.timelineStartFrame = start;
        // Lengths run from 30 to 149 frames: clip 0 has 30, clip 1 has 67, clip 4 has 30 + 148 %
        // 120 = 58. As 37 and 120 share no factor, a length comes back only after 120 clips.
        clip.durationFrames = 30 + (i * 37) % 120;
        // Every ninth clip sits on layer 1 but still moves the running start forward, so no clip
        // overlaps another and layer 0 has a hole at that place.
        clip.layerIndex = i % 9 == 0 ? 1 : 0;
        if (i % 7 == 0)
            clip.editDetails().semanticRole = u"broll"_s;
        start += clip.durationFrames;
        list.append(clip);
    }
    in.clips = list;
    in.fps = 30;
    in.metrics = StyleDNAMetrics::from(in.clips, 30);
    for (int i = 0; i < 200; ++i) {
        AILearningEvent e;
        e.id = QString::number(i);
        e.createdAtISO8601 = u"2026-12-01T10:00:00Z"_s;
        // One event in four is a rejection, so the 200 events hold 50 rejected and 150 accepted
        // drafts and the cards that read them see both kinds.
        e.eventType = i % 4 == 0 ? AILearningEventType::draftRejected : AILearningEventType::draftAccepted;
        in.events.append(e);
    }
    LearningModuleStore modules(&defaults);
    in.moduleThresholds = modules.resolveThresholds();
    // The override must hold a value, because evaluate() dereferences it without a check. It
    // equals the module thresholds, so it adds the work of comparing them without changing any.
    in.thresholdOverride = in.moduleThresholds;
    in.overrideLabel = u"Bench Style"_s;
    in.moduleRanking = modules.rankModules(in.metrics.pacing, in.metrics.loudness, in.metrics.bRoll, 0.5);
    LocalCreatorStyleLibrary library(&defaults);
    in.curated = library.curatedProfiles();
    // Thirty entries, one for each day of November, with the score rising by 0.01 from 0.50 to
    // 0.79. The day is padded to two digits, so the stamps also sort by time as text; a 31st entry
    // would name a day that does not exist.
    for (int i = 0; i < 30; ++i)
        in.history.append({u"2026-11-%1T10:00:00Z"_s.arg(i + 1, 2, 10, QLatin1Char('0')), u"vlog"_s, 0.5 + i * 0.01,
                           QString(), 12, -14});
    return in;
}

/// Every card's model, as the analytics section builds them on one redraw.
qsizetype evaluate(const LearningAnalyticsInputs& in)
{
    // Built once and then shared by the cards below, which take their ranking, history and
    // reference profile from it.
    const LearningAnalyticsModel m = LearningAnalyticsModel::from(in);
    // The sum has no meaning of its own. It uses a piece of every card's result, so the compiler
    // cannot drop a card as unused work. A new card should add to it too.
    qsizetype work = m.ranked.size();
    work += ThresholdDriftRow::rows(in.moduleThresholds, *in.thresholdOverride).size();
    work += StyleMatchTrend::of(m.history12) ? 1 : 0;
    // At most four profiles get a row, or fewer when the ranking is shorter. The rank handed on
    // counts from 1, hence i + 1.
    for (int i = 0; i < std::min<qsizetype>(4, m.ranked.size()); ++i)
        work += CreatorAlignmentRowModel::make(m.ranked[i].profile, m.ranked[i].score, i + 1, m.history12, in.metrics)
                    .chips.size();
    // first() must not be called on an empty list, so without a ranked profile there is no
    // coaching plan to build.
    if (!m.ranked.isEmpty())
        work += CreatorCoachingPlanModel::build(m.ranked.first().profile, in.metrics).steps.size();
    work += NarrativeArc::computePhases(in.clips, in.fps, in.effectiveThresholds().cutsPerMinute).size();
    work += AudienceRetention::buildZones(in.clips, in.fps).size();
    // Stays empty when no reference profile was found; the curve is then built without one to
    // compare with.
    std::optional<std::pair<QString, double>> reference;
    if (m.referenceProfile)
        reference = std::pair{m.referenceProfile->channelName, m.referenceProfile->pacingMultiplier};
    if (const auto curve = EngagementCurve::build(in.clips, in.fps, reference))
        work += curve->samples.size();
    work += ChannelGrowthAdvisor::buildTips(in.clips, in.fps, in.metrics, in.events, in.curated).size();
    work += AIQualityScoreCard::from(in.events).score;
    work += WeeklyStyleTrendModel::of(m.history14) ? 1 : 0;
    work += CreatorEvolutionModel::of(m.history30) ? 1 : 0;
    return work;
}

// Counts the calling thread's CPU time only, so time spent waiting, or work done on another
// thread, is not in it. 2 s and 500,000 ns give 2000.5 ms.
double cpuMsNow()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void LearningAnalyticsEvaluation(benchmark::State& state)
{
    QTemporaryDir dir;
    // The settings live in a temporary folder, so the thresholds and the library do not depend on
    // the settings of whoever runs the benchmark.
    UserDefaults defaults(dir.path() + u"/defaults.ini"_s);
    const LearningAnalyticsInputs in = inputs(defaults, bench::pick(2000, 200));
    // Read once around the whole loop, after the inputs are built. The judged figure is thus the
    // mean over all iterations, without the cost of reading the clock for each one.
    const double begin = cpuMsNow();
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluate(in));
    // The lower bound of 1 avoids a division by zero if no iteration ran.
    const double cpuMs = (cpuMsNow() - begin) / double(std::max<qint64>(state.iterations(), 1));
    state.counters["cpu_ms"] = cpuMs;
    const QString goal =
        u"Learning analytics, 2,000 clips, 200 events, %1 curated profiles: CPU <= 2 ms per evaluation"_s.arg(
            in.curated.size());
    bench::judgeAtMost(goal, cpuMs, 2.0, u"ms"_s);
    std::printf("%s\n", qPrintable(bench::goalLine(goal)));
}
// The number of iterations is left to the library, since evaluate() changes nothing in its inputs
// and can be repeated at will.
BENCHMARK(LearningAnalyticsEvaluation)->Unit(benchmark::kMicrosecond);

void EditorOpenWithLongLearningLog(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/learning/events.jsonl"_s;
    // QFile does not create missing folders, so the log's folder has to exist before the file is
    // opened.
    QDir().mkpath(dir.path() + u"/learning"_s);
    QByteArray text;
    // Fills the log up to the number of events it keeps, the longest one an editor would load.
    for (int i = 0; i < AILearningEventLog::kMaxEvents; ++i) {
        AILearningEvent e;
        e.id = u"E-%1"_s.arg(i);
        e.projectID = u"p"_s;
        e.createdAtISO8601 = u"2026-12-01T10:00:00Z"_s;
        e.operationIDs = {u"op-%1"_s.arg(i)};
        // One JSON object to a line, the form the log reads back. The result is dereferenced
        // without a check, so the encoding has to succeed.
        text += *encodeValue(e) + '\n';
    }
    QFile file(path);
    // The byte count is compared as well, so a short write, such as on a full disk, does not leave
    // a smaller log to be measured.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("could not write the log");
        return;
    }
    // Closing flushes QFile's buffer. Without it the log could read a file whose end is not there
    // yet.
    file.close();
    double blockedMs = 0;
    double blockedCpuMs = 0;
    double readMs = 0;
    for (auto _ : state) {
        AILearningEventLog log([path] { return std::optional<QString>(path); },
                               [] { return AILearningConsentState::declined; });
        const auto begin = std::chrono::steady_clock::now();
        const qint64 cpuBegin = bench::threadCpuNs();
        // The pair under measurement: the hand-off of the read, then a request for recent events
        // at once, while the read may still be going on. If that request waited for the read, the
        // whole cost would show up here.
        log.preload();
        (void)log.recent(200);
        blockedCpuMs = std::max(blockedCpuMs, double(bench::threadCpuNs() - cpuBegin) / 1e6);
        blockedMs = std::max(
            blockedMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        // Waits for the background read to end, so that it does not overlap with the direct read
        // timed below. The callback may run at once, inside whenLoaded(); quit() would then come
        // before exec() and have no effect, and the loop would never end. The flag skips exec() in
        // that case.
        QObject context;
        QEventLoop loop;
        bool landed = false;
        log.whenLoaded(&context, [&] {
            landed = true;
            loop.quit();
        });
        if (!landed)
            loop.exec();
        // For comparison: what reading it on this thread used to cost.
        AILearningEventLog direct([path] { return std::optional<QString>(path); },
                                  [] { return AILearningConsentState::declined; });
        // This log was not preloaded, so the request has to read the file itself, on this thread.
        const auto readBegin = std::chrono::steady_clock::now();
        (void)direct.recent(200);
        readMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - readBegin).count();
        // Gives the worst hand-off so far rather than this iteration's own, while readMs keeps
        // only the last direct read.
        state.SetIterationTime(blockedMs / 1e3);
    }
    state.counters["blocked_ms"] = blockedMs;
    state.counters["blocked_cpu_ms"] = blockedCpuMs;
    state.counters["read_on_gui_ms"] = readMs;
    const QString goal = u"Opening the editor with a 10,000-event learning log: GUI thread blocked <= 16 ms"_s;
    // The GUI thread's own CPU: a core given to another process is not a block of ours.
    bench::judgeAtMost(goal, blockedCpuMs, 16.0, bench::cpuMsBesideWall(blockedMs));
    std::printf("%s (reading it on the GUI thread took %.1f ms)\n", qPrintable(bench::goalLine(goal)), readMs);
}
BENCHMARK(EditorOpenWithLongLearningLog)
    ->Iterations(oryn::bench::pick(3, 1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
