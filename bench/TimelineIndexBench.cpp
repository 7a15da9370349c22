// The timeline index over a long timeline: 10,000 clips, 10,000 markers and
// 50,000 transcript words. Goals: every tab's rows built in under 50 ms, a filter
// keystroke (Clips or Transcript) in under 16 ms, and 50 saved versions of a
// 10,000-clip timeline loading without holding the GUI thread past 16 ms.

#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/TimelineIndex/IndexedVersion.h"
#include "Core/Store/TimelineIndex/TimelineIndexModel.h"
#include "Core/Store/TimelineIndex/TimelineIndexVersions.h"
#include "Platform/Foundation/StandardLocations.h"

#include "BenchHarness.h"
#include "StallProbe.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace oryn {
namespace {

namespace M = TimelineIndexModel;

// Fills `clips` slots of 48 frames end to end. Every fourth clip (i = 3, 7, 11 and so on) goes to
// the connected clips, so start order over the whole timeline exists only once the two lists are
// merged: 10,000 clips split into 7,500 and 2,500.
Timeline longTimeline(int clips, int markers)
{
    static const char* roles[] = {"dialogue", "broll", "music", "sfx", "title", "Caption", ""};
    Timeline t;
    t.id = QStringLiteral("long");
    t.name = QStringLiteral("Long");
    t.frameRate = 29.97;
    for (int i = 0; i < clips; ++i) {
        Clip c;
        c.id = QStringLiteral("c%1").arg(i);
        // The take number steps by 41 modulo 101, so takes are scattered along the timeline. Takes
        // 4 and 40 to 49 contain the "take 4" that the filter benchmark looks for, about one clip
        // in nine. The product is an int and overflows once i passes about 271,000.
        c.name = QStringLiteral("Shot %1 take %2").arg(i).arg((i * 7919) % 101);
        c.type = i % 9 == 0 ? NLEClipType::title : NLEClipType::video;
        c.timelineStartFrame = qint64(i) * 48;
        c.durationFrames = 48;
        c.sourceOutFrame = 48;
        // Every third clip keeps its default role. The others cycle through the table, whose last
        // entry sets an explicitly empty role: i = 5 gets "Caption", i = 13 the empty one.
        if (i % 3)
            c.editDetails().semanticRole = QLatin1String(roles[i % 7]);
        c.locked = i % 11 == 0;
        (i % 4 == 3 ? t.connectedClips : t.primaryStoryline).append(c);
    }
    for (int i = 0; i < markers; ++i) {
        Marker m;
        m.id = QStringLiteral("m%1").arg(i);
        // Puts the markers out of order so that sorting them is real work. 7919 shares no factor
        // with 10,000, so no two markers share a frame: markers 1 and 2 land in slots 7919 and
        // 5838.
        m.frame = qint64((i * 7919) % markers) * 48;
        m.name = QStringLiteral("Marker %1").arg(i);
        m.color = i % 2 ? QStringLiteral("yellow") : QStringLiteral("red");
        t.markers.append(m);
    }
    t.durationFrames = qint64(clips) * 48;
    return t;
}

// Words lie back to back, 9 frames each, from a cycle of nine. "harbour" is every ninth word from
// i = 1, which gives a search for it 5,556 hits in 50,000.
QList<TranscriptWord> manyWords(int count)
{
    static const char* text[] = {"the", "harbour", "at", "dawn", "boats", "return", "with", "their", "catch"};
    QList<TranscriptWord> words;
    words.reserve(count);
    for (int i = 0; i < count; ++i) {
        TranscriptWord w;
        w.id = QString::number(i);
        w.word = QLatin1String(text[i % 9]);
        w.startFrame = qint64(i) * 9;
        w.endFrame = w.startFrame + 9;
        w.needsReview = i % 97 == 0;
        words.append(w);
    }
    return words;
}

/// The CPU time (this process) and wall time `work` takes.
template <class Work>
bench::IterationTimes timedMs(Work work)
{
    const bench::CpuStopwatch clock;
    work();
    return {clock.cpuMs(), clock.wallMs()};
}

/// `worst` with each figure raised to `times`' where that is larger.
void keepWorst(bench::IterationTimes& worst, const bench::IterationTimes& times)
{
    // The two maxima are kept apart and may come from different calls: {12, 20} followed by {15,
    // 18} gives {15, 20}.
    worst.cpuMs = std::max(worst.cpuMs, times.cpuMs);
    worst.wallMs = std::max(worst.wallMs, times.wallMs);
}

void BM_TimelineIndexBuildEveryTab(benchmark::State& state)
{
    const Timeline t = longTimeline(10000, 10000);
    const QList<TranscriptWord> words = manyWords(50000);
    // One tab is built at a time; the slowest tab is what a tab switch costs.
    bench::IterationTimes worst;
    for (auto _ : state) {
        // Worked out outside the timed lambda, so it counts towards no tab.
        const double fps = M::indexFPS(&t);
        // The bound must match the switch: tab 5 is the default case, the transcript words. A new
        // tab needs both its own case and a higher bound.
        for (int tab = 0; tab < 6; ++tab)
            keepWorst(worst, timedMs([&] {
                          switch (tab) {
                          case 0:
                              // The arguments are evaluated inside the timed lambda, so gathering
                              // clips by start and sorting markers count as part of building the
                              // tab. DoNotOptimize keeps the otherwise unused rows from being
                              // optimised away.
                              benchmark::DoNotOptimize(
                                  M::clipRows(M::indexClipsByStart(&t), M::sortedMarkers(t.markers), fps, 4800, {}));
                              break;
                          case 1: benchmark::DoNotOptimize(M::tagRows(M::indexClipsByStart(&t))); break;
                          case 2: benchmark::DoNotOptimize(M::roleRows(M::indexClips(&t), fps, {}, {})); break;
                          case 3: benchmark::DoNotOptimize(M::captionRows(M::indexClipsByStart(&t), fps, 4800)); break;
                          case 4: benchmark::DoNotOptimize(M::markerRows(M::sortedMarkers(t.markers), fps)); break;
                          default: benchmark::DoNotOptimize(M::wordRows(words, {}, fps, 4800)); break;
                          }
                      }));
    }
    state.counters["worst_ms"] = worst.wallMs;
    state.counters["worst_cpu_ms"] = worst.cpuMs;
    // The verdict rests on CPU time, which other processes on a busy machine inflate less than
    // wall time; the wall figure is only shown beside it.
    bench::judgeAtMost(QStringLiteral("Timeline index, slowest tab of 10,000 clips / markers, 50,000 words <= 50 ms"),
                       worst.cpuMs, 50.0, bench::cpuMsBesideWall(worst.wallMs));
}

void BM_TimelineIndexFilterKeystroke(benchmark::State& state)
{
    const Timeline t = longTimeline(10000, 10000);
    const QList<TranscriptWord> words = manyWords(50000);
    // Clips and markers are ordered once, ahead of the loop, so a keystroke is charged only for
    // filtering and building rows.
    const QList<Clip> byStart = M::indexClipsByStart(&t);
    const QList<Marker> markers = M::sortedMarkers(t.markers);
    bench::IterationTimes clipsMs;
    bench::IterationTimes wordsMs;
    for (auto _ : state) {
        keepWorst(clipsMs, timedMs([&] {
                      benchmark::DoNotOptimize(
                          M::clipRows(M::filteredClips(byStart, QStringLiteral("TAKE 4")), markers, 29.97, 0, {}));
                  }));
        // The query has padding and a capital, while the stored words are lower case. Preparing it
        // is timed along with the rows.
        keepWorst(wordsMs, timedMs([&] {
                      benchmark::DoNotOptimize(
                          M::wordRows(words, M::transcriptQuery(QStringLiteral(" Harb ")), 29.97, 0));
                  }));
    }
    bench::judgeAtMost(QStringLiteral("Timeline index, a Clips filter keystroke over 10,000 clips <= 16 ms"),
                       clipsMs.cpuMs, 16.0, bench::cpuMsBesideWall(clipsMs.wallMs));
    bench::judgeAtMost(QStringLiteral("Timeline index, a Transcript keystroke over 50,000 words <= 16 ms"),
                       wordsMs.cpuMs, 16.0, bench::cpuMsBesideWall(wordsMs.wallMs));
}

void BM_TimelineIndexVersionsOffTheGuiThread(benchmark::State& state)
{
    QTemporaryDir root;
    // Must come before the first save, so that the versions are written under the temporary
    // directory.
    StandardLocations::setOverrideRoot(root.path());
    // A smoke run saves five versions of 1,000 clips: writing fifty of 10,000 takes
    // longer than loading them, the part measured.
    const Timeline t = longTimeline(bench::pick(10000, 1000), 0);
    for (int i = 0; i < bench::pick(50, 5); ++i)
        AutoSaveStore::saveNamedVersion(QStringLiteral("bench-project"), t, QStringLiteral("Version %1").arg(i));
    double stall = 0;
    double stallWall = 0;
    qsizetype loaded = 0;
    for (auto _ : state) {
        // Supplies the versions for a project id. Each timeline is moved into its result, not
        // copied.
        TimelineIndexVersions versions([](const QString& id) {
            QList<IndexedVersion> out;
            for (NamedVersion& v : AutoSaveStore::namedVersions(id))
                out.append(IndexedVersion{v.url, v.name, v.savedAt, std::move(v.timeline)});
            return out;
        });
        // Started before load() so that work done inside the call itself is caught as well as the
        // turns that follow.
        bench::StallProbe probe;
        probe.start();
        QEventLoop loop;
        // Connected before load() so that no signal is missed. A change that arrives while loading
        // is still under way leaves the loop running.
        QObject::connect(&versions, &TimelineIndexVersions::changed, &loop, [&] {
            if (!versions.isLoading())
                loop.quit();
        });
        // Loading may be over when this returns. A quit() sent before exec() is lost, so the loop
        // is entered only if there is still something to wait for.
        versions.load(QStringLiteral("bench-project"));
        if (versions.isLoading())
            loop.exec();
        probe.stop();
        stall = std::max(stall, probe.longestCpuMs());
        stallWall = std::max(stallWall, probe.longestMs());
        loaded = versions.versions().size();
    }
    // Points storage back at the benchmarks' shared root before `root` goes out of scope and
    // deletes its directory.
    StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
    state.counters["versions"] = double(loaded);
    std::printf("== Timeline index: %lld versions loaded, longest GUI-thread stall (own CPU) %.1f ms\n",
                static_cast<long long>(loaded), stall);
    bench::judgeAtMost(QStringLiteral("Timeline index, 50 versions of 10,000 clips: GUI-thread stall <= 16 ms"), stall,
                       bench::kStallFrameMs, bench::cpuMsBesideWall(stallWall));
}

// The second figure is for a smoke run. Further passes can only raise the worst figure judged,
// while the time the library reports covers all six tabs together.
BENCHMARK(BM_TimelineIndexBuildEveryTab)->Unit(benchmark::kMillisecond)->Iterations(oryn::bench::pick(3, 1));
BENCHMARK(BM_TimelineIndexFilterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(oryn::bench::pick(5, 1));
BENCHMARK(BM_TimelineIndexVersionsOffTheGuiThread)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace oryn
