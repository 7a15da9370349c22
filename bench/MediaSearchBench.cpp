// The project's search index at scale: 10,000 assets (a name, 10 keywords and 200
// characters of notes each), 500 markers, 300 scenes and 20,000 spoken words. Each
// search is timed (by the searching thread's CPU) through the index and by a plain
// scan of the same texts in the same run, the two must find the same hits, and the
// goals are printed beside the measured figures.

#include "BenchHarness.h"
#include "HeadlineSet.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SemanticSearch.h"
#include "AI/Search/SemanticSearchStore.h"
#include "AI/Search/SmartBRoll.h"
#include "AI/Search/SmartCollection.h"
#include "AI/Search/SmartCollectionRules.h"
#include "AI/Search/SmartSearchStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSet>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

namespace {

namespace bench = oryn::bench;
using namespace oryn;

const QStringList& vocabulary()
{
    static const QStringList words = [] {
        QStringList out;
        // Some 20,000 made-up words of two to four syllables, as a real library's
        // names and notes have thousands of distinct words, with the stems the
        // queries ask for among them.
        const char* syllables[] = {"ka", "lo", "mi", "ne",  "ru", "sa", "to", "vi", "ze", "bo", "da",  "fe",  "gu",
                                   "hi", "jo", "pe", "qua", "ri", "su", "te", "wa", "xo", "yu", "mar", "len", "tor"};
        QRandomGenerator random(7);
        QSet<QString> seen;
        while (out.size() < 20000) {
            QString w;
            const int n = 2 + random.bounded(3);
            for (int i = 0; i < n; ++i)
                w += QString::fromLatin1(syllables[random.bounded(int(std::size(syllables)))]);
            if (!seen.contains(w)) {
                seen.insert(w);
                out.append(w);
            }
        }
        const char* stems[] = {"ocean",  "forest", "city",   "night",    "interview", "sunset",  "river",
                               "street", "drone",  "beach",  "mountain", "office",    "crowd",   "studio",
                               "market", "train",  "bridge", "garden",   "desert",    "harbour", "the",
                               "at",     "of",     "shot",   "a"};
        for (const char* stem : stems)
            for (int i = 0; i < 40; ++i)
                out.append(QString::fromLatin1(stem));
        return out;
    }();
    return words;
}

QString phrase(QRandomGenerator& random, int characters)
{
    QString out;
    while (out.size() < characters)
        out += vocabulary().at(random.bounded(vocabulary().size())) + u' ';
    return out.left(characters);
}

struct Corpus {
    QList<MediaAsset> assets;
    Timeline timeline;
    PerceptionGraph graph;
};

Corpus makeCorpus(int assets, int markers, int scenes, int words)
{
    QRandomGenerator random(42);
    Corpus c;
    for (int i = 0; i < assets; ++i) {
        MediaAsset a;
        a.id = QStringLiteral("A%1").arg(i);
        a.name = phrase(random, 24);
        for (int k = 0; k < 10; ++k)
            a.assetKeywords.append(vocabulary().at(random.bounded(vocabulary().size())));
        a.assetNotes = phrase(random, 200);
        a.durationFrames = 30 * (1 + random.bounded(120));
        a.assetRating = random.bounded(5) == 0 ? AssetRangeRating::favorite : AssetRangeRating::unrated;
        c.assets.append(a);
    }
    c.timeline.frameRate = 25;
    for (int i = 0; i < markers; ++i) {
        Marker m;
        m.frame = i * 100;
        m.name = phrase(random, 16);
        m.note = phrase(random, 60);
        c.timeline.markers.append(m);
    }
    for (int i = 0; i < scenes; ++i) {
        PerceptionScene s;
        s.startFrame = i * 500;
        s.summary = phrase(random, 80);
        s.mood = QStringLiteral("calm");
        c.graph.scenes.append(s);
    }
    for (int i = 0; i < words; ++i) {
        TranscriptWord w;
        w.word = vocabulary().at(random.bounded(vocabulary().size()));
        w.startFrame = i * 8;
        w.endFrame = i * 8 + 6;
        w.confidence = 0.5f + float(random.bounded(50)) / 100.0f;
        c.graph.transcriptWords.append(w);
    }
    return c;
}

/// The CPU time (this process, every thread) and the wall time of `work`, in ms.
bench::IterationTimes timed(const std::function<void()>& work)
{
    const bench::CpuStopwatch clock;
    work();
    return {clock.cpuMs(), clock.wallMs()};
}

/// The calling thread's CPU time of `work`, in milliseconds.
double cpuMillis(const std::function<void()>& work)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    const double started = now();
    work();
    return now() - started;
}

/// The hits without their ids, which every search makes afresh.
QList<SearchResult> withoutIds(QList<SearchResult> results)
{
    for (SearchResult& r : results)
        r.id.clear();
    return results;
}

double percentile95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(std::min(values.size() - 1, size_t(double(values.size()) * 0.95)));
}

/// Judges `cpuMs` against "at most `goalMs`" under `goal` and prints the goal's line.
void judgeMs(const QString& goal, double cpuMs, double goalMs, const QString& unit = QStringLiteral("ms of CPU"))
{
    bench::judgeAtMost(goal, cpuMs, goalMs, unit);
    std::printf("%s\n", qPrintable(bench::goalLine(goal)));
}

/// Judges the CPU figure of `times`, the wall-clock one printed beside it.
void judgeTimes(const QString& goal, const bench::IterationTimes& times, double goalMs)
{
    judgeMs(goal, times.cpuMs, goalMs, bench::cpuMsBesideWall(times.wallMs));
}

/// Each figure's 95th percentile, or its largest with `largest`, over `times`.
bench::IterationTimes pick95(const std::vector<bench::IterationTimes>& times, bool largest = false)
{
    std::vector<double> cpu, wall;
    for (const bench::IterationTimes& t : times) {
        cpu.push_back(t.cpuMs);
        wall.push_back(t.wallMs);
    }
    if (largest)
        return {cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end()),
                wall.empty() ? 0 : *std::max_element(wall.begin(), wall.end())};
    return {percentile95(cpu), percentile95(wall)};
}

/// The index's and the scan's figures of one task (`assets` in the corpus), with
/// the index's judged against `goalMs`; with `threeTimes`, the index must also
/// take at most a third of the scan's time.
void line(const char* what, qsizetype assets, double indexed, double scanned, double goalMs, bool threeTimes = false)
{
    std::printf("   %-34s index %8.2f ms   scan %8.2f ms   scan/index %5.1fx\n", what, indexed, scanned,
                indexed > 0 ? scanned / indexed : 0.0);
    const QString task = QStringLiteral("Media search, %1 assets, %2").arg(assets).arg(QLatin1String(what));
    judgeMs(QStringLiteral("%1: ms <= %2 ms").arg(task).arg(goalMs), indexed, goalMs);
    if (threeTimes) {
        const QString goal = QStringLiteral("%1: index ÷ scan <= 0.33x").arg(task);
        bench::judgeAtMost(goal, scanned > 0 ? indexed / scanned : 0.0, 1.0 / 3.0, QStringLiteral("x"));
        std::printf("%s\n", qPrintable(bench::goalLine(goal)));
    }
}

void SearchTenThousandAssets(benchmark::State& state)
{
    const Corpus c =
        makeCorpus(bench::pick(10000, 200), bench::pick(500, 20), bench::pick(300, 10), bench::pick(20000, 400));
    for (auto _ : state) {
        std::printf("\n== Media search index (%lld assets, %lld markers, %lld scenes, %lld words), %s\n",
                    static_cast<long long>(c.assets.size()), static_cast<long long>(c.timeline.markers.size()),
                    static_cast<long long>(c.graph.scenes.size()),
                    static_cast<long long>(c.graph.transcriptWords.size()), qPrintable(bench::loadAverage()));
        MediaSearchCorpus corpus;
        const bench::IterationTimes build = timed([&] {
            corpus.setAssets(c.assets);
            corpus.setTimeline(true, c.timeline.frameRate, c.timeline.markers);
            corpus.setGraph(true, c.graph.scenes, c.graph.transcriptWords);
        });
        const qsizetype n = c.assets.size();
        const QString size = QStringLiteral("Media search, %1 assets").arg(n);
        judgeTimes(size + QStringLiteral(", index build on the search worker: ms <= 1500 ms"), build, 1500);
        QList<MediaAsset> changed = c.assets;
        changed[changed.size() / 2].assetNotes = QStringLiteral("a freshly typed note about the harbour at dawn");
        const bench::IterationTimes update = timed([&] { corpus.setAssets(changed); });
        judgeTimes(size + QStringLiteral(", one asset update: ms <= 5 ms"), update, 5);

        // Semantic search: the engine alone, through the index and by the scan.
        const QStringList queries{QStringLiteral("ocean interview"),
                                  QStringLiteral("harbour"),
                                  QStringLiteral("sunset at the beach"),
                                  QStringLiteral("drone shot of river"),
                                  QStringLiteral("market crowd night"),
                                  QStringLiteral("zebra"),
                                  QStringLiteral("kamine"),
                                  QStringLiteral("lotorsa vize")};
        // Each search is timed by the thread's CPU (other programs on the machine do not
        // add to it) and, under callgrind, counted in instructions: the index's and the
        // scan's searches each end in a dump of their own.
        std::vector<double> indexed;
        std::vector<double> scanned;
        QList<QList<SearchResult>> indexAnswers;
        QList<QList<SearchResult>> scanAnswers;
        const int rounds = RUNNING_ON_VALGRIND ? 1 : bench::pick(8, 1);
        for (int round = 0; round < rounds; ++round) {
            for (const QString& q : queries) {
                const QStringList terms = SemanticSearch::terms(q);
                QList<SearchResult> a;
                CALLGRIND_TOGGLE_COLLECT;
                indexed.push_back(cpuMillis([&] { a = SemanticSearch::search(corpus, terms, 0.4); }));
                CALLGRIND_TOGGLE_COLLECT;
                if (round == 0) {
                    std::printf("   %-24s %6.2f ms cpu, %lld hits\n", qPrintable(q), indexed.back(),
                                static_cast<long long>(a.size()));
                    indexAnswers.append(withoutIds(std::move(a)));
                }
            }
        }
        CALLGRIND_DUMP_STATS_AT("semantic search through the index");
        for (int round = 0; round < rounds; ++round) {
            for (const QString& q : queries) {
                const QStringList terms = SemanticSearch::terms(q);
                QList<SearchResult> b;
                CALLGRIND_TOGGLE_COLLECT;
                scanned.push_back(
                    cpuMillis([&] { b = SemanticSearch::scan(changed, c.graph, c.timeline, terms, 0.4); }));
                CALLGRIND_TOGGLE_COLLECT;
                if (round == 0)
                    scanAnswers.append(withoutIds(std::move(b)));
            }
        }
        CALLGRIND_DUMP_STATS_AT("semantic search by the scan");
        // The index must find what the scan finds, hit for hit: a difference fails the case.
        bool mismatch = false;
        for (qsizetype i = 0; i < queries.size(); ++i) {
            if (indexAnswers.at(i) != scanAnswers.at(i)) {
                std::printf("   MISMATCH for %s: %lld against %lld hits\n", qPrintable(queries.at(i)),
                            static_cast<long long>(indexAnswers.at(i).size()),
                            static_cast<long long>(scanAnswers.at(i).size()));
                mismatch = true;
            }
        }
        const double indexTotal = std::accumulate(indexed.begin(), indexed.end(), 0.0);
        const double scanTotal = std::accumulate(scanned.begin(), scanned.end(), 0.0);
        std::printf(
            "   semantic search, every query       index %8.2f ms cpu   scan %8.2f ms cpu   index/scan %5.3fx\n",
            indexTotal, scanTotal, scanTotal > 0 ? indexTotal / scanTotal : 0.0);
        line("semantic search p95 (cpu)", n, percentile95(indexed), percentile95(scanned), 30, true);

        // From Return to published results, through the store and the worker.
        MediaSearchHost host;
        host.setAssets(changed);
        host.setTimeline(true, c.timeline.frameRate, c.timeline.markers);
        host.setGraph(true, c.graph.scenes, c.graph.transcriptWords);
        SemanticSearchStore store;
        std::vector<bench::IterationTimes> endToEnd;
        for (int round = 0; round < bench::pick(4, 1); ++round) {
            for (const QString& q : queries) {
                store.setQuery(q);
                endToEnd.push_back(timed([&] {
                    store.search(host);
                    while (store.isSearching()) {
                        QEventLoop loop;
                        QObject::connect(&store, &SemanticSearchStore::changed, &loop, &QEventLoop::quit);
                        loop.exec();
                    }
                }));
            }
        }
        // The first run waits for the index to be built on the worker.
        if (!endToEnd.empty())
            endToEnd.erase(endToEnd.begin());
        judgeTimes(size + QStringLiteral(", semantic search Return to results p95: ms <= 30 ms"), pick95(endToEnd), 30);

        // Quick search: the keystroke's main-thread share and the published list.
        SmartSearchStore smart;
        std::vector<bench::IterationTimes> keystroke;
        std::vector<bench::IterationTimes> published;
        std::vector<double> quickIndexed;
        std::vector<double> quickScanned;
        for (const QString& typed : {QStringLiteral("o"), QStringLiteral("oc"), QStringLiteral("oce"),
                                     QStringLiteral("ocea"), QStringLiteral("ocean"), QStringLiteral("ocean1")}) {
            published.push_back(timed([&] {
                // The keystroke's share is the GUI thread's own: the refresh it starts runs
                // on a worker meanwhile.
                QElapsedTimer wall;
                wall.start();
                const double cpu = cpuMillis([&] {
                    smart.setQuickSearch(typed);
                    smart.refresh(host, 25);
                });
                keystroke.push_back({cpu, double(wall.nsecsElapsed()) / 1e6});
                while (smart.isRefreshing()) {
                    QEventLoop loop;
                    QObject::connect(&smart, &SmartSearchStore::resultsChanged, &loop, &QEventLoop::quit);
                    loop.exec();
                }
            }));
            QList<qsizetype> viaIndex;
            QList<qsizetype> viaScan;
            quickIndexed.push_back(
                cpuMillis([&] { viaIndex = corpus.index().containing(MediaSearchField::assetName, typed); }));
            quickScanned.push_back(
                cpuMillis([&] { viaScan = SmartSearchStore::filteredPositions(changed, typed, std::nullopt, 25); }));
            if (viaIndex != viaScan) {
                std::printf("   MISMATCH for quick search %s: %lld against %lld assets\n", qPrintable(typed),
                            static_cast<long long>(viaIndex.size()), static_cast<long long>(viaScan.size()));
                mismatch = true;
            }
        }
        judgeTimes(size + QStringLiteral(", quick-search keystroke on the GUI thread, longest: ms <= 4 ms"),
                   pick95(keystroke, true), 4);
        judgeTimes(size + QStringLiteral(", quick-search results, longest: ms <= 30 ms"), pick95(published, true), 30);
        line("quick-search name lookup (median cpu)", n, bench::median(quickIndexed), bench::median(quickScanned), 30,
             true);

        // A collection count with text rules.
        SmartCollection collection;
        collection.matchAll = false;
        CollectionRule keyword = CollectionRule::make();
        keyword.value = QStringLiteral("harbour");
        CollectionRule tag = CollectionRule::make();
        tag.field = CollectionRuleField::aiTag;
        tag.value = QStringLiteral("drone");
        collection.rules = {keyword, tag};
        const QDateTime now = QDateTime::currentDateTimeUtc();
        qint64 a = 0;
        qint64 b = 0;
        const double countIndexed =
            timed([&] { a = SmartCollectionRules::countMatching(corpus, collection, now); }).cpuMs;
        const double countScanned =
            timed([&] { b = SmartCollectionRules::countMatching(changed, collection, now); }).cpuMs;
        line("collection count (cpu)", n, countIndexed, countScanned, 20);
        if (a != b) {
            std::printf("   MISMATCH collection count %lld against %lld\n", static_cast<long long>(a),
                        static_cast<long long>(b));
            mismatch = true;
        }

        SmartBRoll::BRollAnalysisSettings settings;
        settings.timelineRate = 25;
        const double brollIndexed = timed([&] { (void)SmartBRoll::analyze(corpus, settings); }).cpuMs;
        const double brollScanned = timed([&] { (void)SmartBRoll::scan(changed, c.graph, settings); }).cpuMs;
        line("B-roll analysis (cpu)", n, brollIndexed, brollScanned, 60);
        state.SetIterationTime(build.wallMs / 1000.0);
        if (mismatch) {
            state.SkipWithError("the index and the scan found different results");
            return;
        }
    }
}
BENCHMARK(SearchTenThousandAssets)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
[[maybe_unused]] const bool searchTenThousandAssetsIsHeadline = oryn::bench::headline({"SearchTenThousandAssets"});

} // namespace
