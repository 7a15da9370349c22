// The media browser's display pipeline over 10,000 assets: search, type filter,
// smart collection, keyword, then a stable sort, as the panel runs it on every
// change of its inputs. Goal: under 16 ms (one frame at 60 Hz) on one core.

#include "Media/Browser/BrowserDisplayPipeline.h"

#include "BenchHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace oryn {
namespace {

// The values follow from the index alone, so each run of a case sorts and filters the same assets.
BrowserDisplayInputs makeInputs(int count)
{
    // The escapes stand in narrow literals and are decoded with fromUtf8 below, so they need an
    // execution character set of UTF-8.
    static const char* subjects[] = {"Beach", "Interview", "Drone",         "City",      "Forest",       "Studio",
                                     "Crowd", "Night",     "\u00c9t\u00e9", "Caf\u00e9", "\u6771\u4eac", "Zebra"};
    BrowserDisplayInputs in;
    for (int i = 0; i < count; ++i) {
        MediaAsset a;
        a.id = QStringLiteral("asset-%1").arg(i);
        // 7 shares no factor with 12, so the subjects all come up before one repeats, and 10007 is
        // prime, so take numbers stay distinct for up to 10,007 assets. Names therefore arrive
        // unsorted: asset 1 is "Night take 7919.mov", asset 2 "Drone take 5831.mov". The product
        // fits an int up to about 271,000 assets.
        a.name =
            QStringLiteral("%1 take %2.mov").arg(QString::fromUtf8(subjects[(i * 7) % 12])).arg((i * 7919) % 10007);
        // The audio test comes first and wins where both match: asset 20 (20 % 3 is 2, 20 % 7 is
        // 6) is audio, not an image.
        a.type =
            i % 3 == 2 ? NLEMediaAssetType::audio : (i % 7 == 6 ? NLEMediaAssetType::image : NLEMediaAssetType::video);
        // Durations run from 0 to 26,970 frames and repeat after 900 assets, so a sort by duration
        // meets about eleven equal keys for each value.
        a.durationFrames = 30 * ((i * 37) % 900);
        a.frameRate = i % 2 ? 30 : 25;
        a.width = 1920;
        a.height = 1080;
        a.codec = QStringLiteral("avc1");
        // Rejected wins over favorite where both match, as at assets 0 and 143.
        a.assetRating = i % 13 == 0 ? AssetRangeRating::rejected
                                    : (i % 11 == 0 ? AssetRangeRating::favorite : AssetRangeRating::unrated);
        if (i % 4 == 0)
            a.assetKeywords = {QStringLiteral("b-roll"), QStringLiteral("exterior")};
        in.mediaAssets.append(a);
        // Four assets in five have no quality report, so the pipeline also meets missing entries.
        if (i % 5 == 0)
            in.clipQualityReports.insert(a.id, ClipQualityReport{a.id, ExposureFlag::normal, 0.8, 0.7});
    }
    return in;
}

// Keeps the slowest iteration rather than a mean, since one slow run is one late frame. Only the
// CPU figure is judged; the wall time is shown beside it, and the two maxima may come from
// different iterations.
void run(benchmark::State& state, const char* label, BrowserDisplayInputs in)
{
    qsizetype rows = 0;
    double worst = 0;
    double worstCpu = 0;
    for (auto _ : state) {
        const oryn::bench::CpuStopwatch start;
        const QList<BrowserDisplayAsset> out = BrowserDisplayPipeline::displayAssets(in);
        // Both clocks are read before the rows are counted or freed, so the judged figure covers
        // the pipeline call and not the destruction of its result.
        worstCpu = std::max(worstCpu, start.cpuMs());
        worst = std::max(worst, start.wallMs());
        rows = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["rows"] = double(rows);
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    oryn::bench::judgeAtMost(
        QStringLiteral("Browser rows, %1: worst CPU ms per run <= 16 ms").arg(QLatin1String(label)), worstCpu, 16.0,
        QStringLiteral("ms of CPU (wall %1 ms; %2 rows)").arg(worst, 0, 'f', 2).arg(rows));
}

void BM_Browser10kSortByName(benchmark::State& state)
{
    run(state, "10,000 assets, all shown, sorted by name", makeInputs(10000));
}

void BM_Browser10kSearchDescendingDuration(benchmark::State& state)
{
    BrowserDisplayInputs in = makeInputs(10000);
    in.filterText = QStringLiteral("take 1");
    in.sortKeyRaw = QStringLiteral("Duration");
    in.sortAscending = false;
    run(state, "10,000 assets, search + duration descending", in);
}

void BM_Browser10kFiltersByType(benchmark::State& state)
{
    BrowserDisplayInputs in = makeInputs(10000);
    in.typeFilterRaw = QStringLiteral("video");
    in.smartCollectionRaw = QStringLiteral("High Quality");
    in.sortKeyRaw = QStringLiteral("Type");
    run(state, "10,000 assets, video + high quality, by type", in);
}

BENCHMARK(BM_Browser10kSortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Browser10kSearchDescendingDuration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Browser10kFiltersByType)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace oryn
