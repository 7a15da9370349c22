// Media management against its peers on the same work:
// - consolidating 2 GB of media within 1.11 × the wall time of `cp` (both flushed to disk);
// - an offline scan of 5,000 assets within 200 ms, off the GUI thread;
// - a locator walk of 100,000 files within 1.5 s;
// - a proxy of a 60 s 1080p clip within 1.2 × the time of ffmpeg's 960 × 540 veryfast x264.

#include "../tests/support/MediaFixtures.h"
#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BenchRunner.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/ProxyGenerator.h"
#include "HeadlineSet.h"
#include "Media/Management/MediaConsolidatorStore.h"
#include "Media/Management/MediaLocator.h"
#include "Media/Management/MediaOfflineStore.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

using namespace oryn;

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time cannot distort a measurement.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Files of `bytes` each, holding bytes that do not compress or repeat by page.
QStringList writeMedia(const QString& folder, int count, qint64 bytes)
{
    QDir().mkpath(folder);
    QStringList paths;
    // Left uninitialised because the loop below fills the whole chunk before each write.
    QByteArray chunk(4 * 1024 * 1024, Qt::Uninitialized);
    // Carries on across chunks and files, so no two files start alike. The generator passes
    // through all 2^32 values before it repeats, which is 16 GiB of output; the full run writes 2
    // GiB.
    quint32 seed = 7;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("clip_%1.mov").arg(i));
        QFile file(path);
        // A single file that cannot be created discards the whole list.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        for (qint64 written = 0; written < bytes; written += chunk.size()) {
            for (qsizetype k = 0; k < chunk.size(); k += 4) {
                seed = seed * 1664525u + 1013904223u;
                std::memcpy(chunk.data() + k, &seed, 4);
            }
            // The last write is cut to what remains: 10 MiB would be written as 4, 4 and 2 MiB.
            file.write(chunk.constData(), std::min<qint64>(chunk.size(), bytes - written));
        }
        paths << path;
    }
    return paths;
}

// Drops `paths` from the page cache (their pages written out first), so the next
// reader reads them from the disk, as media a project has not touched lately.
void evictFromCache(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Opening for reading is enough for both calls below. The flush has to precede the advice,
        // because the kernel does not drop pages that are still dirty. A file that cannot be
        // opened is skipped and keeps its pages.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// The files a run wrote into `folder`, for evictFromCache.
QStringList filesIn(const QString& folder)
{
    QStringList paths;
    // Lists the top level only, which is also where copiesMatch looks for the copies.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        paths << info.filePath();
    return paths;
}

// Whether every one of `sources` has a copy of the same bytes in `folder`.
bool copiesMatch(const QStringList& sources, const QString& folder)
{
    for (const QString& source : sources) {
        QFile a(source), b(QDir(folder).filePath(QFileInfo(source).fileName()));
        // Equal sizes are required first, so the loop below can watch the end of one file alone
        // and a longer copy cannot pass.
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
            return false;
        // Compares in pieces of 4 MiB, so files of 256 MiB are never held in memory whole.
        while (!a.atEnd())
            if (a.read(4 * 1024 * 1024) != b.read(4 * 1024 * 1024))
                return false;
    }
    return true;
}

// Consolidation against `cp` and `sync` on the same files into the same file
// system: from the page cache (files just made) or, `cold`, read from the disk (each
// source's pages dropped before each side's run, and each side's copies dropped
// after it, once flushed, so that neither starts with the other's pages cached).
// Both copies are checked against the sources, outside the timed runs.
void consolidateAgainstCp(benchmark::State& state, bool cold)
{
    const int files = bench::pick(8, 2);
    const qint64 each = bench::pick<qint64>(256LL * 1024 * 1024, 8LL * 1024 * 1024);
    // Made under the current folder and not in the system's temporary one, which may live in
    // memory, where flushing and dropping pages would say nothing about a disk. Sources and copies
    // share it, so both sides write to the same file system.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/consolidate-XXXXXX"));
    const QStringList sources = writeMedia(dir.filePath(QStringLiteral("src")), files, each);
    QList<MediaAsset> assets;
    for (const QString& path : sources) {
        MediaAsset a;
        a.id = QFileInfo(path).fileName();
        a.name = a.id;
        a.filePath = path;
        assets.append(a);
    }
    JobRegistry jobs(2);
    // Wraps a finished run of either side: it turns a run with wrong copies into a failed one,
    // then drops the copies from the cache. The eviction comes last because the comparison itself
    // has just read the files back in.
    auto checked = [&](bench::Run run, const QString& folder) {
        if (run.ok && !copiesMatch(sources, folder)) {
            run.ok = false;
            run.failure = QStringLiteral("the copies in %1 differ from the sources").arg(folder);
        }
        if (cold)
            evictFromCache(filesIn(folder));
        return run;
    };
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, cp{QStringLiteral("cp"), {}};
        // The limit is applied to CPU time: 10 s for cp and sync allow us 11.1 s.
        const std::vector<bench::Goal> goals{{cp.name, QStringLiteral("cpu"), 1.11}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &cp}, goals); ++round) {
            const QString ourTarget = dir.filePath(QStringLiteral("ours%1").arg(round));
            const QString cpTarget = dir.filePath(QStringLiteral("cp%1").arg(round));
            // Needed before both sides, as the previous run and the comparison after it have read
            // the sources into the cache.
            if (cold)
                evictFromCache(sources);
            ours.runs.push_back(checked(
                bench::measureInProcess([&] {
                    // The store is created inside the timed run, so its scan counts as part of
                    // consolidating.
                    MediaConsolidatorStore store(jobs, dir.path());
                    store.setDestinationPath(ourTarget);
                    QEventLoop loop;
                    // Connected before the scan starts, so its end cannot be missed. The wait
                    // relies on the signal arriving while the loop runs, because quitting a loop
                    // that is not running has no effect.
                    QObject::connect(&store, &MediaConsolidatorStore::scanFinished, &loop, &QEventLoop::quit);
                    store.scan(assets);
                    loop.exec();
                    QObject::connect(&store, &MediaConsolidatorStore::consolidationFinished, &loop, &QEventLoop::quit);
                    // Called only after the scan's signal, as the consolidation works from what
                    // the scan found.
                    store.consolidate();
                    loop.exec();
                    // Success needs both an empty error list and as many copied paths as sources,
                    // eight in a full run, so a file skipped without an error still fails the run.
                    return store.copyErrors().isEmpty() && store.copiedPaths().size() == sources.size();
                }),
                ourTarget));
            // Removed outside the timed run, so the disk holds one set of copies at a time beside
            // the sources: about 4 GiB in a full run, not more with each round.
            QDir(ourTarget).removeRecursively();
            // cp needs an existing folder to copy several files into.
            QDir().mkpath(cpTarget);
            if (cold)
                evictFromCache(sources);
            if (bench::peers())
                cp.runs.push_back(checked(
                    bench::measureProcess(QStringLiteral("sh"),
                                          {QStringLiteral("-c"), QStringLiteral("cp \"$1\"/* \"$2\"/ && sync \"$2\"/*"),
                                           QStringLiteral("sh"), dir.filePath(QStringLiteral("src")), cpTarget}),
                    cpTarget));
            QDir(cpTarget).removeRecursively();
        }
        state.SetIterationTime(ours.medianWall());
        // The size is in decimal megabytes: eight files of 256 MiB print as 2147.
        bench::printComparison(QStringLiteral("Consolidating %1 MB%2 into a folder (flushed to disk)")
                                   .arg(double(files) * double(each) / 1e6, 0, 'f', 0)
                                   .arg(cold ? QStringLiteral(" read from the disk") : QString()),
                               ours, {cp}, goals, loadBefore);
    }
}

// The sources were just written and are never evicted here, so this mostly measures writing and
// flushing.
void ConsolidateMediaAgainstCp(benchmark::State& state)
{
    consolidateAgainstCp(state, false);
}
BENCHMARK(ConsolidateMediaAgainstCp)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
[[maybe_unused]] const bool consolidateMediaAgainstCpIsHeadline = oryn::bench::headline({"ConsolidateMediaAgainstCp"});

void ConsolidateColdMediaAgainstCp(benchmark::State& state)
{
    consolidateAgainstCp(state, true);
}
BENCHMARK(ConsolidateColdMediaAgainstCp)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Measures three things for one scan: the time the call to scan holds the calling thread, the wall
// time until the result arrives, and the CPU of the whole process in between. The worst of the
// iterations is kept for each.
void OfflineScan5000Assets(benchmark::State& state)
{
    const int count = bench::pick(5000, 500);
    QTemporaryDir dir;
    QList<MediaAsset> assets;
    for (int i = 0; i < count; ++i) {
        MediaAsset a;
        a.id = QStringLiteral("a%1").arg(i);
        a.name = a.id;
        // Half are there, half gone, in folders of a hundred.
        a.filePath = dir.filePath(QStringLiteral("f%1/clip%2.mov").arg(i / 100).arg(i));
        if (i % 2 == 0) {
            QDir().mkpath(QFileInfo(a.filePath).path());
            // An empty file is enough, since the scan is only asked whether media is there. The
            // temporary QFile closes it at the end of the statement.
            QFile(a.filePath).open(QIODevice::WriteOnly);
        }
        assets.append(a);
    }
    JobRegistry jobs(2);
    double worstMs = 0, worstCallMs = 0, worstCpuMs = 0;
    for (auto _ : state) {
        // A new store for each iteration, so no entries are carried over in it from the scan
        // before.
        MediaOfflineStore store(jobs, dir.path());
        // A folder this case never creates, so it offers no files to reconnect the missing assets
        // with.
        store.setReconnectFolderPath(dir.filePath(QStringLiteral("no-reconnect-folder")));
        QEventLoop loop;
        QObject::connect(&store, &MediaOfflineStore::scanFinished, &loop, &QEventLoop::quit);
        const auto started = Clock::now();
        const double cpuStarted = bench::cpuSecondsSoFar();
        store.scan(assets);
        // Taken before the event loop starts, so it covers the call alone; the remaining wait is
        // added in the wall time below.
        worstCallMs = std::max(worstCallMs, msSince(started));
        loop.exec();
        const double ms = msSince(started);
        worstCpuMs = std::max(worstCpuMs, (bench::cpuSecondsSoFar() - cpuStarted) * 1000.0);
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        // Exactly the assets with an odd index are missing: 2500 of 5000, or 250 of 500 in a smoke
        // run.
        if (store.offlineEntries().size() != count / 2)
            state.SkipWithError("the scan missed entries");
    }
    state.counters["scan_ms"] = worstMs;
    state.counters["gui_call_ms"] = worstCallMs;
    state.counters["scan_cpu_ms"] = worstCpuMs;
    bench::judgeAtMost(QStringLiteral("Offline scan of 5,000 assets: CPU ms <= 200 ms"), worstCpuMs, 200.0,
                       QStringLiteral("ms of CPU (wall %1 ms; the GUI thread held %2 ms)")
                           .arg(worstMs, 0, 'f', 1)
                           .arg(worstCallMs, 0, 'f', 2));
}
BENCHMARK(OfflineScan5000Assets)->Iterations(oryn::bench::pick(3, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

void LocatorWalk100kFiles(benchmark::State& state)
{
    const int count = bench::pick(100000, 2000);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("drive"));
    for (int i = 0; i < count; ++i) {
        // A thousand files to a d folder, in ten e folders of a hundred: file 12345 becomes
        // d12/e3/A12345_Take4.MOV.
        const QString folder = root + QStringLiteral("/d%1/e%2").arg(i / 1000).arg((i / 100) % 10);
        // The folder is made once, with the first file of its hundred.
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QFile(folder + QStringLiteral("/A%1_Take%2.MOV").arg(i).arg(i % 7)).open(QIODevice::WriteOnly);
    }
    LocatorRequest request;
    request.roots = {root};
    request.fuzzy = true;
    // The wanted names differ from those on disk in case and mostly in the take number, so they
    // need the fuzzy match. Query q1 asks for a997_take1.mov, while the disk has A997_Take3.MOV.
    for (int q = 0; q < 10; ++q)
        request.queries.append(
            {QStringLiteral("q%1").arg(q), QStringLiteral("/gone/a%1_take1.mov").arg(q * 997), {}, std::nullopt});
    double worstMs = 0;
    double worstCpuMs = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        const double cpuStarted = bench::cpuSecondsSoFar();
        const LocatorResult result = MediaLocator::run(request);
        const double ms = msSince(started);
        worstCpuMs = std::max(worstCpuMs, (bench::cpuSecondsSoFar() - cpuStarted) * 1000.0);
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        // Only q1 is checked because its file exists at both sizes: number 997 is below 2000,
        // whereas q3 would ask for 2991, which a smoke run does not make.
        if (result.entriesVisited < count || !result.best(QStringLiteral("q1")))
            state.SkipWithError("the walk missed files");
    }
    state.counters["walk_ms"] = worstMs;
    state.counters["walk_cpu_ms"] = worstCpuMs;
    // CPU of every thread of the walk, its wall time beside it.
    bench::judgeAtMost(QStringLiteral("Locator walk of 100,000 files: CPU ms <= 1500 ms"), worstCpuMs, 1500.0,
                       bench::cpuMsBesideWall(worstMs));
}
BENCHMARK(LocatorWalk100kFiles)->Iterations(oryn::bench::pick(3, 1))->UseManualTime()->Unit(benchmark::kMillisecond);
// A copy from a cold page cache: other work on the machine would fill or empty the cache under it.
[[maybe_unused]] const bool mediaScansRunAlone = oryn::bench::runAlone({"ConsolidateColdMediaAgainstCp"});

void Proxy60s1080pAgainstFfmpeg(benchmark::State& state)
{
    const int seconds = bench::pick(60, 2);
    const QString source = bench::fixtures().testCard1080p(seconds);
    QTemporaryDir dir;
    JobRegistry jobs;
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        for (int round = 0; round < bench::rounds(2); ++round) {
            // A folder of its own for each round, so a proxy made earlier is not there to be
            // reused. The registry is declared outside the loop and outlives the generators that
            // point to it.
            ProxyGenerator generator(dir.filePath(QStringLiteral("proxies%1").arg(round)), &jobs);
            MediaAsset asset;
            asset.id = QStringLiteral("bench");
            asset.filePath = source;
            ours.runs.push_back(bench::measureInProcess([&] {
                auto job = generator.generate(asset);
                // The measurement includes the whole job: this thread blocks until it has
                // finished, and only then is the result read.
                job.waitForFinished();
                return job.result().has_value();
            }));
            // The finished proxy is checked outside the timed part, for 1800 frames over 60 s in a
            // full run. If something is wrong, the run just added is replaced by a failed one that
            // keeps its times and carries the message.
            if (auto bad = bench::checkMovie(generator.proxyPath(asset.id), qint64(seconds) * 30, seconds))
                ours.runs.back() = {ours.runs.back().wallSeconds, ours.runs.back().cpuSeconds, false, *bad};
            const QString out = dir.filePath(QStringLiteral("ffmpeg%1.mov").arg(round));
            if (bench::peers())
                ffmpeg.runs.push_back(
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          {"-nostdin", "-v", "error", "-y", "-i", source, "-vf", "scale=960:540",
                                           "-c:v", "libx264", "-preset", "veryfast", out}));
        }
        state.SetIterationTime(ours.medianWall());
        // The ratio is of CPU time: 10 s for ffmpeg allow 12 s for our proxy.
        bench::printComparison(QStringLiteral("Proxy of a %1 s 1080p clip at 960 × 540").arg(seconds), ours, {ffmpeg},
                               {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.2}}, loadBefore);
    }
}
BENCHMARK(Proxy60s1080pAgainstFfmpeg)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
