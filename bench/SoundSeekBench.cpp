// The first far seek in a long file whose packets are stamped to the millisecond
// (Opus in WebM, Vorbis in Matroska): the sound reader places it to the sample by
// counting the file's packets up to the seek point. A read of a tenth of a second
// two minutes before the end of an hour's file, from a fresh opening whose count
// nobody has made yet, on the thread that seeks, with the CPU it took and the
// packets the count read and decoded; then the mix's jump there, once the count
// its reader starts at its opening has run in the background.

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/detail/AudioSourceReader.h"
#include "Platform/Media/detail/SoundFramePlacer.h"

#include "../tests/support/MediaFixtures.h"

#include <QDateTime>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using oryn::bench::fixtures;
using oryn::test::MediaFixtures;
namespace bench = oryn::bench;
using oryn::media_detail::AudioSourceReader;
using oryn::media_detail::SoundFramePlacer;

/// Marks `path` changed, so that no count kept of it is its count any more (the
/// counts are kept by the file's time of change).
void touch(const QString& path, int round)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-round - 1), QFileDevice::FileModificationTime);
}

/// `seconds` of a stereo tone with a beep each second (a transient, so a Vorbis
/// encoder switches between its long and short blocks), 48 kHz.
QString longFile(const QString& name, const QString& codec, int seconds)
{
    return fixtures().make(name, [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             QStringLiteral("sine=frequency=440:beep_factor=4:sample_rate=48000:duration=%1").arg(seconds), "-ac", "2",
             "-c:a", codec, "-b:a", "96k", out});
    });
}

/// A tenth of a second from `at` through the sound reader, from a fresh opening.
bool readFrom(const QString& path, double at)
{
    auto reader = oryn::AudioPcmReader::open(path);
    qint64 got = 0;
    return reader && (*reader)->readPlanarFloatFrom(at, [&](qint64, const QList<std::span<const float>>& planes) {
        got += planes.isEmpty() ? 0 : qint64(planes[0].size());
        return got < 4800;
    }) && got >= 4800;
}

/// A tenth of a second from `at` through the mix's reader.
bool jumpTo(AudioSourceReader& reader, double at)
{
    std::vector<float> out(2 * 4800), gain(4800, 1.0f);
    reader.mixInto(qint64(at * AudioSourceReader::kSampleRate), 4800, out.data(), gain.data());
    return std::any_of(out.begin(), out.end(), [](float v) { return v != 0.0f; });
}

void FirstFarSoundSeek(benchmark::State& state, const char* name, const char* codec)
{
    const int seconds = bench::pick(3600, 60);
    const QString path = longFile(QString::fromLatin1(name).arg(seconds), QString::fromLatin1(codec), seconds);
    if (path.isEmpty()) {
        state.SkipWithError("fixture not made");
        return;
    }
    const double at = seconds - bench::pick(120, 10);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn")}, jump{QStringLiteral("oryn, the mix")};
        SoundFramePlacer::CountingWork work;
        double ahead = 0; ///< the count ahead's CPU, on the media work's threads
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &jump}); ++round) {
            touch(path, 2 * round);
            const auto before = SoundFramePlacer::countingWorkSoFar();
            ours.runs.push_back(bench::measureInProcess([&] { return readFrom(path, at); }));
            const auto after = SoundFramePlacer::countingWorkSoFar();
            work = {after.packetsRead - before.packetsRead, after.packetsDecoded - before.packetsDecoded};
            // The mix's reader has the file counted ahead from its opening.
            touch(path, 2 * round + 1);
            std::unique_ptr<AudioSourceReader> reader;
            ahead = bench::measureInProcess([&] {
                        if (auto opened = AudioSourceReader::open(path))
                            reader = std::move(*opened);
                        oryn::JobRegistry::media().waitForIdle();
                        return reader != nullptr;
                    }).cpuSeconds;
            jump.runs.push_back(bench::measureInProcess([&] { return reader && jumpTo(*reader, at); }));
        }
        if (!ours.allOk() || !jump.allOk())
            state.SkipWithError(qPrintable(ours.allOk() ? jump.firstFailure() : ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        state.counters["packets_read"] = double(work.packetsRead);
        state.counters["packets_decoded"] = double(work.packetsDecoded);
        const QString task = QStringLiteral("First seek to %1 s of a %2 s %3 file").arg(at).arg(seconds).arg(codec);
        bench::printComparison(
            task, ours, {}, {}, loadBefore,
            QStringLiteral("the count read %1 packets and decoded %2").arg(work.packetsRead).arg(work.packetsDecoded));
        bench::printComparison(
            task + QStringLiteral(", the mix's jump counted ahead"), jump, {}, {}, loadBefore,
            QStringLiteral("the jump took %1 ms of CPU; the count ahead, %2 s on the media work's threads")
                .arg(jump.medianCpu() * 1e3, 0, 'f', 2)
                .arg(ahead, 0, 'f', 3));
        const QString goal = QStringLiteral("%1: CPU <= 0.25 s").arg(task);
        bench::judgeAtMost(goal, ours.medianCpu(), 0.25, QStringLiteral("s"));
        std::printf("%s\n", qPrintable(bench::goalLine(goal)));
        const QString jumpGoal = QStringLiteral("%1, the mix's jump counted ahead: CPU <= 0.02 s").arg(task);
        bench::judgeAtMost(jumpGoal, jump.medianCpu(), 0.02, QStringLiteral("s"));
        std::printf("%s\n", qPrintable(bench::goalLine(jumpGoal)));
    }
}

BENCHMARK_CAPTURE(FirstFarSoundSeek, OpusInWebM, "soundseek_opus_%1s.webm", "libopus")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(FirstFarSoundSeek, VorbisInMatroska, "soundseek_vorbis_%1s.mkv", "libvorbis")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
