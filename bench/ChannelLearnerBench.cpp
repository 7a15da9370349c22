// The channel learner's analyses on a 3,000-shot, two-hour cut (each under 10 ms,
// the Shorts search under 20 ms), and one repaint of the style DNA card and of the
// creator insight card (each under 4 ms). No outside program does this work, so
// the goals are absolute.

#include "AI/Learning/YouTubeChannelLearner.h"
#include "BenchHarness.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Creator/StyleInsight/CreatorInsightPanel.h"
#include "Views/Creator/StyleInsight/StyleDNAView.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

using namespace oryn;

// Builds the same graph on each call, with every value derived from an index, so runs can be
// compared. `shots` must not be zero, since the frame count is divided by it.
PerceptionGraph twoHourGraph(int shots)
{
    PerceptionGraph g;
    // Two hours at 30 frames a second, 216,000 frames; the analyses are handed the same rate of
    // 30.
    const qint64 frames = 2 * 3600 * 30;
    // 3,000 shots get 72 frames each and 300 get 720. The division drops any remainder, which
    // would leave the end of the timeline without shots.
    const qint64 each = frames / shots;
    for (int i = 0; i < shots; ++i) {
        PerceptionShot s;
        s.id = QStringLiteral("s%1").arg(i);
        s.startFrame = qint64(i) * each;
        // Shots end up to six frames early, which leaves small gaps but no overlap: with 72 frames
        // each, shot 6 runs from 432 to 498 and shot 7 starts at 504.
        s.endFrame = s.startFrame + each - (i % 7);
        // The three levels run over 0.0 to 0.9 in different orders, so they don't rise and fall
        // together: shot 1 gets 0.1, 0.7 and 0.3.
        s.subjectDensity = double(i % 10) / 10;
        s.motionLevel = double((i * 7) % 10) / 10;
        s.confidence = double((i * 3) % 10) / 10;
        // Every third shot, from the first on, has no audio, though it still carries a loudness
        // between -20 and -49.
        s.audioPresent = i % 3 != 0;
        s.audioRMS = -20 - double(i % 30);
        s.luminanceBand = LuminanceBand(i % 5);
        s.lipSyncFlag = PerceptionLipSyncFlag(i % 4);
        s.shotType = QStringLiteral("kind%1").arg(i % 6);
        g.shots.append(s);
    }
    // One tension score for every ten seconds, 720 in all, whatever the number of shots.
    for (qint64 k = 0; k * 300 < frames; ++k) {
        PerceptionTensionScore t;
        t.startFrame = k * 300;
        t.endFrame = t.startFrame + 300;
        // Steps of 37 modulo 100 visit all hundred values before repeating, and neighbours differ
        // sharply: 0, 0.37, 0.74, 0.11.
        t.tension = double((k * 37) % 100) / 100;
        g.tensionCurve.scores.append(t);
    }
    return g;
}

// One row of the table below. `run` is what gets timed; `finds` is asked once beforehand, outside
// the timing. `name` is a bare pointer, so it must outlive the row, as a string literal does.
struct Analysis {
    const char* name;
    double goalMs;
    std::function<void(const PerceptionGraph&)> run;
    /// For an analysis that answers with a list: whether it finds any on the graph
    /// (an empty answer is an early return, not the analysis); none for a report.
    std::function<bool(const PerceptionGraph&)> finds = {};
};

const QList<Analysis>& analyses()
{
    // The learner and the style are static, so the lambdas can use them without a capture and they
    // outlive every call. Both are set up before the list, on the first call.
    static const YouTubeChannelLearner learner;
    static const std::optional<ChannelStyleProfile> style = [] {
        ChannelStyleProfile p;
        p.niche = ChannelNiche::tech;
        p.avgCutLengthSecs = 3;
        return p;
    }();
    // Each result goes through DoNotOptimize, or the compiler could drop a call whose answer
    // nobody reads. The position in this list is the benchmark's argument.
    static const QList<Analysis> list{
        {"thumbnails", 10,
         [](const PerceptionGraph& g) { benchmark::DoNotOptimize(learner.analyzeThumbnails(g, 30, style)); }},
        {"thumbnail frames", 10,
         [](const PerceptionGraph& g) { benchmark::DoNotOptimize(learner.suggestThumbnailFrames(g, 30, 10)); },
         [](const PerceptionGraph& g) { return !learner.suggestThumbnailFrames(g, 30, 10).isEmpty(); }},
        {"titles", 10,
         [](const PerceptionGraph& g) {
             benchmark::DoNotOptimize(learner.analyzeTitleOptions(QStringLiteral("How I Built This"), g, 30, style));
         }},
        {"chapters", 10, [](const PerceptionGraph& g) { benchmark::DoNotOptimize(learner.suggestChapters(g, 30, 30)); },
         [](const PerceptionGraph& g) { return !learner.suggestChapters(g, 30, 30).isEmpty(); }},
        {"Shorts search", 20,
         [](const PerceptionGraph& g) {
             benchmark::DoNotOptimize(learner.suggestShortSegments(g, 30, {15, 30, 60}));
         },
         [](const PerceptionGraph& g) {
             // A `finds` must pass the same arguments as its `run`; otherwise it would vouch for a
             // different search than the one timed.
             return !learner.suggestShortSegments(g, 30, {15, 30, 60}).isEmpty();
         }},
        {"retention risks", 10,
         [](const PerceptionGraph& g) { benchmark::DoNotOptimize(learner.analyzeRetentionRisks(g, 30, style)); },
         [](const PerceptionGraph& g) { return !learner.analyzeRetentionRisks(g, 30, style).isEmpty(); }},
        {"engagement", 10,
         [](const PerceptionGraph& g) { benchmark::DoNotOptimize(learner.predictEngagement(g, 30, style)); }},
        {"A/B tests", 10,
         [](const PerceptionGraph& g) { benchmark::DoNotOptimize(learner.suggestABTests(g, 30, style)); },
         [](const PerceptionGraph& g) { return !learner.suggestABTests(g, 30, style).isEmpty(); }},
        {"content structure", 10,
         [](const PerceptionGraph& g) { benchmark::DoNotOptimize(learner.analyzeContentStructure(g, 30)); },
         [](const PerceptionGraph& g) { return !learner.analyzeContentStructure(g, 30).segments.isEmpty(); }},
        {"personas", 10,
         [](const PerceptionGraph& g) { benchmark::DoNotOptimize(learner.modelAudiencePersonas(g, 30, style)); }},
        {"trends", 10,
         [](const PerceptionGraph& g) { benchmark::DoNotOptimize(learner.analyzeTrendAlignment(g, 30, style)); }},
        {"benchmark", 10,
         [](const PerceptionGraph& g) {
             // The only competitor is the channel's own profile. Dereferencing the optional is
             // fine because the initialiser above always fills it.
             benchmark::DoNotOptimize(learner.benchmarkAgainstCompetitors(g, 30, style, {*style}));
         }},
        {"upload timing", 10,
         [](const PerceptionGraph&) {
             // This analysis and the revenue one take no graph, so the shot count in their goal
             // text has no bearing on their time.
             benchmark::DoNotOptimize(learner.optimizeUploadTiming(style, ChannelNiche::tech));
         }},
        {"revenue", 10,
         [](const PerceptionGraph&) {
             benchmark::DoNotOptimize(learner.estimateRevenue(style, ChannelNiche::tech, 1e4, 4));
         }},
    };
    return list;
}

void BM_ChannelLearner(benchmark::State& state)
{
    // The argument is an index that learnerArgs registered, so it lies within the list.
    const Analysis& analysis = analyses()[state.range(0)];
    const int shots = oryn::bench::pick(3000, 300);
    const PerceptionGraph graph = twoHourGraph(shots);
    const QString goal = QStringLiteral("Channel learner %1 on %2 shots over two hours: ms <= %3")
                             .arg(QLatin1String(analysis.name))
                             .arg(shots)
                             .arg(analysis.goalMs);
    // An empty answer is reported against the goal and ends the case before any timing, so an
    // early return can't pass as a fast analysis.
    if (analysis.finds && !analysis.finds(graph)) {
        oryn::bench::failOnRefusal(state, goal, QStringLiteral("the %1 found none on the graph").arg(analysis.name));
        return;
    }
    const oryn::bench::IterationTimes mean = oryn::bench::meanIterationTimes(state, [&] { analysis.run(graph); });
    state.SetLabel(analysis.name);
    // The verdict rests on mean CPU time, which other programs disturb less than wall time; the
    // wall figure is only shown beside it.
    oryn::bench::judgeAtMost(goal, mean.cpuMs, analysis.goalMs, oryn::bench::cpuMsBesideWall(mean.wallMs));
}

// Registers one case per row, so a new analysis needs only its entry in the list. It runs during
// static initialisation, which works because analyses() builds its list on first use.
void learnerArgs(benchmark::internal::Benchmark* b)
{
    for (qsizetype i = 0; i < analyses().size(); ++i)
        b->Arg(int(i));
}
BENCHMARK(BM_ChannelLearner)->Apply(learnerArgs)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

// One repaint of a card whose stores did not change: the drawing is already
// worked out, so this is painting alone.
void BM_StyleInsightRepaint(benchmark::State& state)
{
    // The order of declaration matters: locals are destroyed in reverse, so the card goes before
    // the store it points to, and the store before its defaults and their directory.
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    LearningModuleStore learning(&defaults);
    std::unique_ptr<QWidget> card;
    // The first argument picks the card, the second the pixel ratio.
    if (state.range(0) == 0)
        card = std::make_unique<StyleDNAView>(nullptr, &learning);
    else
        card = std::make_unique<CreatorInsightPanel>(CreatorInsightStores{nullptr, &learning, nullptr, nullptr});
    // The size must be settled before the canvas is made, since the canvas is measured from it.
    card->resize(300, card->sizeHint().height());
    const qreal ratio = state.range(1);
    // The image is sized in device pixels: at ratio 2 a card 300 wide gets 600. Without the ratio
    // set on the image as well, the card would fill only its top left quarter.
    QImage canvas(card->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    const oryn::bench::IterationTimes mean = oryn::bench::meanIterationTimes(state, [&] { card->render(&canvas); });
    const char* name = state.range(0) == 0 ? "style DNA card" : "creator insight card";
    state.SetLabel(name);
    // The goal holds at the standard pixel ratio; the 2x figure is printed beside it.
    if (ratio == 1)
        oryn::bench::judgeAtMost(QStringLiteral("Repaint of the %1: ms <= 4").arg(QLatin1String(name)), mean.cpuMs, 4.0,
                                 oryn::bench::cpuMsBesideWall(mean.wallMs));
}
// Both cards at ratio 1, which are judged, then both at ratio 2.
BENCHMARK(BM_StyleInsightRepaint)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->UseManualTime()
    ->MinTime(oryn::bench::minTime(0.3));

} // namespace
