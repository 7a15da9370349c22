// The AI tab's model over a large project: everything one drawing of the tab
// reads (element visibility, suggestions, readiness, long shots, narrative and
// moods) for 10,000 clips, 2,000 assets and a full analysis graph.

#include "BenchHarness.h"

#include "AI/Inspector/AIInspectorTabModel.h"
#include "AI/Provider/AILearningConsentState.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace oryn;

// Clips are laid out in time order over a few hundred or thousand assets. The asset count must not
// be zero, as it is the divisor that deals assets out to clips; at both benchmark sizes five clips
// share each asset.
Project largeProject(int clips, int assets)
{
    Timeline t;
    t.id = QStringLiteral("bench");
    t.frameRate = 30;
    ClipList list;
    qint64 start = 0;
    for (int i = 0; i < clips; ++i) {
        Clip c;
        c.id = QStringLiteral("c%1").arg(i);
        c.type = i % 9 == 0 ? NLEClipType::audio : NLEClipType::video;
        c.assetId = QStringLiteral("a%1").arg(i % assets);
        // Every fiftieth clip, the first included, starts 5 frames late, so the storyline has gaps
        // for the model to meet. The next start is taken from this shifted one, so later clips
        // move along and none overlap.
        c.timelineStartFrame = start + (i % 50 == 0 ? 5 : 0);
        // Lengths run from 30 to 269 frames, so short and long shots are mixed: clip 1 has 67
        // frames, clip 7 has 30 + 259 % 240 = 49.
        c.durationFrames = 30 + (i * 37) % 240;
        c.sourceOutFrame = c.durationFrames;
        c.editDetails().audio.volume = 0.2 + (i % 7) * 0.1;
        start = c.timelineStartFrame + c.durationFrames;
        list.append(c);
    }
    t.primaryStoryline = std::move(list);
    t.durationFrames = start;
    Project p;
    p.id = QStringLiteral("p");
    p.timelines = {t};
    for (int i = 0; i < assets; ++i) {
        MediaAsset a;
        a.id = QStringLiteral("a%1").arg(i);
        a.type = NLEMediaAssetType::video;
        // Every third asset is only 640 wide, so the project mixes small and full-size pictures.
        a.width = i % 3 == 0 ? 640 : 1920;
        p.mediaAssets.append(a);
    }
    return p;
}

PerceptionGraph fullGraph(const Timeline& t)
{
    PerceptionGraph g;
    g.quality = {0.6, 0.4, 0.5, 0.7, {}};
    for (const Clip& c : t.primaryStoryline) {
        // One shot for each clip, with the clip's own id and frames, so shots and clips can be
        // matched either way.
        PerceptionShot s;
        s.id = c.id;
        s.startFrame = c.timelineStartFrame;
        s.endFrame = c.timelineStartFrame + c.durationFrames;
        s.tags = {QStringLiteral("wide"), QStringLiteral("day")};
        g.shots.append(s);
        PerceptionTensionScore score;
        // Both values come from the clip's length, so they vary but repeat from run to run. A clip
        // of 137 frames gets a tension of 0.37 and the mood with value 2.
        score.tension = double(c.durationFrames % 100) / 100.0;
        score.mood = SceneMood(c.durationFrames % 5);
        g.tensionCurve.scores.append(score);
    }
    // These lists are filled with default elements: their sizes matter here, not their contents.
    g.transcriptWords = QList<TranscriptWord>(20'000);
    g.beats = QList<PerceptionBeat>(2'000);
    g.subjects = QList<PerceptionSubject>(40);
    return g;
}

void BM_AIInspectorTabModel10kClips(benchmark::State& state)
{
    const int clips = oryn::bench::pick(10'000, 1'000);
    const int assets = oryn::bench::pick(2'000, 200);
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    LearningModuleStore learning(&defaults);
    LocalCreatorStyleLibrary styles(&defaults);
    // With no path and consent declined, the model gets an event log that has no file behind it,
    // so no disk read is measured.
    AILearningEventLog events([] { return std::optional<QString>(); }, [] { return AILearningConsentState::declined; });
    Project project = largeProject(clips, assets);
    // Has to come before the store is made, because the project is moved into the store on the
    // next line and its timelines cannot be relied on afterwards.
    const PerceptionGraph graph = fullGraph(project.timelines.first());
    EditorStore store(std::move(project), &defaults);
    store.analysis().setPerceptionGraph(graph);
    FakeScheduler clock;
    qsizetype drawn = 0;
    const oryn::bench::IterationTimes mean = oryn::bench::meanIterationTimes(state, [&] {
        // A new model for each iteration, so its construction is counted and nothing it may have
        // worked out for one drawing helps the next. The element loop below relies on the enum's
        // values being consecutive with flexibleSpace as the last; an element added after it would
        // not be measured.
        AIInspectorTabModel model(
            store, clock, [](const QString&) {}, &learning, &styles, &events);
        // One drawing reads the suggestions and the long shots once, as the tab does.
        for (int e = 0; e <= int(AIInspectorElement::flexibleSpace); ++e)
            if (AIInspectorElement(e) != AIInspectorElement::proactiveSuggestions
                && AIInspectorElement(e) != AIInspectorElement::brollSuggestions)
                drawn += model.isShown(AIInspectorElement(e));
        drawn += model.proactiveSuggestions().size();
        // The score is scaled before it is cut to a whole number, so a fraction still counts: 0.75
        // adds 7, where a plain conversion would add 0.
        for (const AIPhase4Feature& f : AIInspectorTabModel::phase4Features())
            drawn += qsizetype(model.phase4Readiness(QString::fromUtf8(f.key)).score * 10);
        drawn += model.longShotRows().size();
        drawn += model.aiNarrativeSummary(graph).size();
        drawn += AIInspectorTabModel::countMoods(graph.tensionCurve).size();
        drawn += AIInspectorTabModel::tensionBars(graph.tensionCurve, 60).size();
        drawn += model.legacyBundlesEnabled();
        benchmark::DoNotOptimize(drawn);
    });
    // The mean CPU time is held to the goal, and the wall time is only shown beside it.
    oryn::bench::judgeAtMost(QStringLiteral("AI tab model over %1 clips and %2 assets: ms <= 5").arg(clips).arg(assets),
                             mean.cpuMs, 5.0, oryn::bench::cpuMsBesideWall(mean.wallMs));
}
BENCHMARK(BM_AIInspectorTabModel10kClips)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

} // namespace
