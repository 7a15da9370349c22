// The universal search on a large document: 5,000 clips (a fifth with two
// keywords), 50,000 transcript words and 2,000 markers. A keystroke only scans
// the kept match text; the goal is a median of at most 5 ms per keystroke on the
// GUI thread, and at most 30 ms for the rebuild that follows a document change.

#include "App/HubFeatures/UniversalSearchIndex.h"
#include "BenchHarness.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "HeadlineSet.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

using namespace oryn;

// The ids given here are used further down: the bench document selects timeline T1, and the rename
// case picks clips as clip-0, clip-97 and so on.
Project searchProject()
{
    Project project;
    project.id = QStringLiteral("SEARCH");
    Timeline t;
    t.id = QStringLiteral("T1");
    t.name = QStringLiteral("Main");
    for (int i = 0; i < 5'000; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Interview take %1").arg(i);
        clip.durationFrames = 48 + i % 24;
        clip.layerIndex = i % 3;
        // Since i is a multiple of 5 here, i % 40 takes eight values (0, 5, up to 35), so 125
        // clips share a scene keyword.
        if (i % 5 == 0)
            clip.editDetails().keywords =
                QList<QString>{QStringLiteral("b-roll"), QStringLiteral("scene%1").arg(i % 40)};
        t.primaryStoryline.append(clip);
    }
    QList<TranscriptWord> words;
    words.reserve(50'000);
    for (int i = 0; i < 50'000; ++i) {
        TranscriptWord w;
        w.id = QStringLiteral("w%1").arg(i);
        w.word = QStringLiteral("word%1").arg(i % 12'000); // many repeats, as speech has
        w.startFrame = i * 6;
        w.needsReview = i % 97 == 0;
        words.append(w);
    }
    t.transcript = words;
    for (int i = 0; i < 2'000; ++i) {
        Marker m;
        m.id = QStringLiteral("m%1").arg(i);
        m.name = QStringLiteral("Beat %1").arg(i);
        m.frame = i * 120;
        if (i % 2)
            m.note = QStringLiteral("check the cut");
        t.markers.append(m);
    }
    project.timelines.append(t);
    return project;
}

/// The large project open in a store, its timeline current, with an index over it.
struct SearchBenchDocument {
    // The order of these members matters: the defaults file lies in dir, the store takes a pointer
    // to defaults, and the index is made from the store. Destruction runs the other way, so the
    // folder goes last.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.ini"))};
    EditorStore store{searchProject(), &defaults};
    // Runs while the members are initialised, so T1 is selected before the index is constructed.
    // The written return type hands over the store by reference; without it the lambda would
    // return by value.
    UniversalSearchIndex index{[this]() -> const EditorStore& {
        store.setSelectedTimelineID(QStringLiteral("T1"));
        return store;
    }()};
};

// Takes its own copy, so sorting leaves the caller's samples in order. An even count gives the
// upper of the two middle values: 180 samples give the 91st smallest. The list must not be empty.
double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void UniversalSearchKeystroke(benchmark::State& state)
{
    SearchBenchDocument document;
    UniversalSearchIndex& index = document.index;
    // Asked once before the loop, so that building set off by this call stays out of the samples.
    index.hits();
    // The first four grow towards "Interview", which starts the clips' names, and "w" and "word1"
    // aim at the transcript. "zzz" is in no text the project sets, so it stands for a search
    // without a match.
    const QStringList typed{QStringLiteral("i"),     QStringLiteral("in"),     QStringLiteral("int"),
                            QStringLiteral("inte"),  QStringLiteral("interv"), QStringLiteral("w"),
                            QStringLiteral("word1"), QStringLiteral("marker"), QStringLiteral("zzz")};
    std::vector<double> samples;
    std::vector<double> cpuSamples;
    qsizetype found = 0;
    for (auto _ : state) {
        for (const QString& query : typed) {
            const oryn::bench::CpuStopwatch start;
            found += index.search(query).size();
            cpuSamples.push_back(start.cpuMs());
            samples.push_back(start.wallMs());
        }
    }
    benchmark::DoNotOptimize(found);
    // A sample is one query, while an iteration runs all nine, so these medians are per keystroke
    // and the benchmark's own time per iteration is not.
    state.counters["median_keystroke_ms"] = medianMs(samples);
    state.counters["median_keystroke_cpu_ms"] = medianMs(cpuSamples);
    state.counters["goal_ms"] = 5;
    oryn::bench::judgeAtMost(QStringLiteral("Universal search keystroke, 5,000 clips: median CPU ms <= 5 ms"),
                             medianMs(cpuSamples), 5, oryn::bench::cpuMsBesideWall(medianMs(samples)));
    state.counters["builds"] = index.buildCount();
}
BENCHMARK(UniversalSearchKeystroke)->Iterations(oryn::bench::pick(20, 1))->Unit(benchmark::kMillisecond);
[[maybe_unused]] const bool universalSearchKeystrokeIsHeadline = oryn::bench::headline({"UniversalSearchKeystroke"});

/// The first query after a document change: state.range(0) picks the change, a
/// marker added (0), a clip renamed (1) or the whole document indexed from
/// nothing (2), which every source costs.
void UniversalSearchRebuild(benchmark::State& state)
{
    SearchBenchDocument document;
    EditorStore& store = document.store;
    std::vector<double> samples;
    std::vector<double> cpuSamples;
    for (auto _ : state) {
        // Declared outside the switch because index may point into it: it has to outlive the timed
        // search, and is destroyed after both times are read.
        std::optional<UniversalSearchIndex> fresh;
        UniversalSearchIndex* index = &document.index;
        // Brings the kept index up to date before the change, so the timed search does not also
        // pay for an earlier one.
        index->hits();
        // One sample is stored per iteration, so n counts 0, 1, 2 and so on, giving new marker ids
        // and a different clip to rename.
        const int n = int(samples.size());
        switch (state.range(0)) {
        case 0: {
            Marker m;
            m.id = QStringLiteral("new-%1").arg(n);
            m.name = QStringLiteral("Added");
            store.addMarker(m); // the document changed: the next query rebuilds
            break;
        }
        case 1: store.renameClip(QStringLiteral("clip-%1").arg(n * 97), QStringLiteral("Added %1").arg(n)); break;
        // The new index is constructed before the stopwatch starts and is not asked for hits, so
        // the timed search is its first query.
        default: index = &fresh.emplace(store); break;
        }
        const oryn::bench::CpuStopwatch start;
        benchmark::DoNotOptimize(index->search(QStringLiteral("added")).size());
        cpuSamples.push_back(start.cpuMs());
        samples.push_back(start.wallMs());
    }
    state.counters["median_rebuild_ms"] = medianMs(samples);
    state.counters["median_rebuild_cpu_ms"] = medianMs(cpuSamples);
    state.counters["goal_ms"] = 30;
    static const char* const changes[] = {"a marker added", "a clip renamed", "the whole document"};
    // The clamp keeps the lookup inside the three labels; a value above 2 reads "the whole
    // document", which is also what the switch's default case measures.
    oryn::bench::judgeAtMost(QStringLiteral("Universal search rebuild after %1, 5,000 clips: median CPU ms <= 30 ms")
                                 .arg(QLatin1String(changes[std::clamp<qint64>(state.range(0), 0, 2)])),
                             medianMs(cpuSamples), 30, oryn::bench::cpuMsBesideWall(medianMs(samples)));
}
BENCHMARK(UniversalSearchRebuild)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(oryn::bench::pick(10, 1))
    ->Unit(benchmark::kMillisecond);

} // namespace
