// The music library's reading against the tools users know: indexing tagged files
// against ffprobe on each, fingerprinting against fpcalc on the same files, and the
// sync search over two three-minute recordings. Reports oryn_s, peer_s and
// ratio = oryn_s / peer_s (below 1: faster); the sync search reports its own time.

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Core/Engine/Audio/AudioFingerprinter.h"
#include "Core/Engine/Audio/AudioLibraryIndex.h"
#include "Core/Engine/Audio/AudioSyncOffset.h"
#include "Platform/Media/AudioPcmReader.h"

#include "../tests/support/MediaFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <benchmark/benchmark.h>

namespace {

using oryn::bench::fixtures;
using oryn::test::MediaFixtures;

/// `count` tagged MP3s of four seconds each, made once into a folder of the
/// fixture cache (a file lands under its name only when it is whole). The cases
/// that read it may start at once in two workers: the first makes what is
/// missing while the other waits for it, and each ffmpeg run makes a batch of
/// files (a run per file would cost more in starting it than in encoding).
QString library(int count)
{
    // Files per ffmpeg run: a full library of 1000 missing files takes 20 runs.
    constexpr int kBatch = 50;
    const QString folder = fixtures().folder() + QStringLiteral("/bench_library_%1").arg(count);
    QDir().mkpath(folder);
    QLockFile lock(folder + QStringLiteral(".lock"));
    // Zero turns off expiry by age. With a time limit, a worker could take the lock from another
    // that is still encoding a large library.
    lock.setStaleLockTime(0);
    // Waits here until the other worker is done. The search for missing files must come after
    // this, so that the one that waited finds the files made. The lock is released when the
    // function returns.
    lock.lock();
    const auto pathOf = [&](int i) -> QString {
        // Four digits with leading zeros, such as track_0007.mp3, keep name order and number order
        // the same up to track 9999.
        return QDir(folder).filePath(QStringLiteral("track_%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
    };
    // Still ends in .mp3, because ffmpeg picks the container from the extension.
    const auto partialOf = [&](int i) -> QString { return pathOf(i) + QStringLiteral(".part.mp3"); };
    QList<int> missing;
    for (int i = 0; i < count; ++i)
        if (!QFileInfo::exists(pathOf(i)))
            missing.append(i);
    // mid() cuts the last batch to what is left: 120 missing files go as 50, 50 and 20.
    for (qsizetype from = 0; from < missing.size(); from += kBatch) {
        const QList<int> batch = missing.mid(from, kBatch);
        QStringList arguments;
        // Inputs of the whole batch come first, one tone each. Pitches run from 220 Hz (track 0)
        // to 843 Hz (track 89) and then repeat, so track 90 sounds like track 0 and differs in its
        // title.
        for (const int i : batch)
            arguments += {"-f", "lavfi", "-i", QStringLiteral("sine=f=%1:d=4").arg(220 + 7 * (i % 90))};
        // Output options apply to the next file named, so each group must end with its own path.
        // "n" is the input's place in this batch, while batch[n] is the track number used for the
        // title and the file name.
        for (qsizetype n = 0; n < batch.size(); ++n)
            arguments += {"-map",
                          QStringLiteral("%1:a").arg(n),
                          "-metadata",
                          QStringLiteral("title=Track %1").arg(batch[n]),
                          "-metadata",
                          "artist=Bench",
                          "-metadata",
                          "TBPM=120",
                          "-c:a",
                          "libmp3lame",
                          "-b:a",
                          "128k",
                          partialOf(batch[n])};
        const bool made = MediaFixtures::ffmpeg(arguments);
        // The rename is what makes a file count as present. If the run failed, no file of the
        // batch is renamed and the partial ones are removed, so the next call finds them missing
        // and tries again.
        for (const int i : batch)
            if (!made || !QFile::rename(partialOf(i), pathOf(i)))
                QFile::remove(partialOf(i));
    }
    return folder;
}

// Lists what is really in the folder, sorted by name, rather than assuming that library() made
// every file.
QStringList filesOf(const QString& folder)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name))
        files.append(QDir(folder).filePath(name));
    return files;
}

// Takes totals over all iterations. Dividing the totals gives the same ratio as dividing the
// means: 30 s against 60 s is 0.5.
void report(benchmark::State& state, double ours, double theirs)
{
    state.counters["oryn_s"] = ours / double(state.iterations());
    state.counters["peer_s"] = theirs / double(state.iterations());
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void IndexLibrary(benchmark::State& state)
{
    const QString folder = library(int(state.range(0)));
    // Listed before the clock starts, so this directory read is not charged to either side. The
    // list also gives the count that the index must reach.
    const QStringList files = filesOf(folder);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto entries = oryn::AudioLibraryIndex::scan({folder}, {});
        const double a = timer.nsecsElapsed() / 1e9;
        // An index that skipped files would look faster for having done less work, so a differing
        // count is an error.
        if (entries.size() != files.size())
            state.SkipWithError("the index missed files");
        timer.restart();
        if (oryn::bench::peers())
            for (const QString& file : files)
                (void)MediaFixtures::ffprobe(file, QStringLiteral("format_tags=title,artist,TBPM:format=duration"));
        const double b = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(a);
        ours += a;
        theirs += b;
    }
    report(state, ours, theirs);
}

// Decodes and fingerprints the files one after another in this process, while the peer starts one
// fpcalc per file; the cost of starting those processes is part of its time.
void Fingerprints(benchmark::State& state)
{
    const QStringList files = filesOf(library(int(state.range(0))));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& file : files) {
            auto reader = oryn::AudioPcmReader::open(file);
            if (!reader)
                continue;
            // One per file, set up with that file's own rate and channel count, so no samples of
            // one track reach the next one's fingerprint.
            oryn::AudioFingerprinter fingerprinter((*reader)->sampleRate(), (*reader)->channelCount());
            (void)(*reader)->readInterleavedS16([&](std::span<const qint16> samples) {
                fingerprinter.feed(samples);
                return true;
            });
            // Keeps the compiler from dropping a fingerprint that nothing else reads.
            benchmark::DoNotOptimize(fingerprinter.finish());
        }
        const double a = timer.nsecsElapsed() / 1e9;
        timer.restart();
        if (oryn::bench::peers())
            for (const QString& file : files)
                MediaFixtures::run(QStringLiteral("fpcalc"), {file});
        const double b = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(a);
        ours += a;
        theirs += b;
    }
    report(state, ours, theirs);
}

void CorrelateThreeMinutes(benchmark::State& state)
{
    // Noise, because a steady tone matches itself at many shifts. The fixed seed gives the same
    // sound whenever the file is made again.
    const QString reference = fixtures().make(QStringLiteral("bench_sync_reference_v1.wav"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=180:c=pink:seed=3:a=0.3", "-ar", "48000", out});
    });
    // The same noise 1.25 s later on all channels, cut back to 180 s: the two recordings share
    // 178.75 s of sound.
    const QString other = fixtures().make(QStringLiteral("bench_sync_other_v1.wav"), [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-i", reference, "-af", "adelay=1250:all=1", "-t", "180", out});
    });
    double ours = 0;
    double oursCpu = 0;
    for (auto _ : state) {
        // Its CPU figure covers every thread of the process, so a search spread over several cores
        // gains wall time but no advantage against the goal.
        const oryn::bench::CpuStopwatch timer;
        const auto found = oryn::AudioSyncOffset::findInFiles(reference, other, 60.0);
        const double a = timer.wallSeconds();
        oursCpu += timer.cpuSeconds();
        // Two layers: the outer result must hold a value before the inner one, the match itself,
        // may be looked at.
        if (!found || !*found)
            state.SkipWithError("no match");
        state.SetIterationTime(a);
        ours += a;
    }
    state.counters["oryn_s"] = ours / double(state.iterations());
    state.counters["oryn_cpu_s"] = oursCpu / double(state.iterations());
    state.counters["goal_s"] = 0.3;
    // CPU time is judged and wall time only shown, since other programs on the machine lengthen
    // the wall. The limit is also in the title and in goal_s, so change all three together.
    oryn::bench::judgeAtMost(QStringLiteral("Sync search of two three-minute recordings: CPU <= 0.3 s"),
                             oursCpu / double(state.iterations()), 0.3,
                             QStringLiteral("s of CPU (wall %1 s)").arg(ours / double(state.iterations()), 0, 'f', 3));
}

// A smoke run: three files, and no peer.
BENCHMARK(IndexLibrary)->Arg(oryn::bench::pick(1000, 3))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Fingerprints)->Arg(oryn::bench::pick(1000, 3))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(CorrelateThreeMinutes)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
