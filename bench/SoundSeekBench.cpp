// The first far seek in a long file whose packets are stamped to the millisecond
// (Opus in WebM, Vorbis in Matroska): the sound reader places it to the sample by
// counting the file's packets up to the seek point, on the thread that seeks. A
// read of a tenth of a second two minutes before the end of an hour's file, from
// a fresh opening whose count nobody has made yet, with the CPU it took and the
// packets the count read and decoded.

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/detail/SoundFramePlacer.h"

#include "../tests/support/MediaFixtures.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using oryn::bench::fixtures;
using oryn::test::MediaFixtures;
namespace bench = oryn::bench;
using oryn::media_detail::SoundFramePlacer;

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
        bench::Tool ours{QStringLiteral("oryn")};
        SoundFramePlacer::CountingWork work;
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours}); ++round) {
            // A file the counts have not seen: they are kept by the file's time of change.
            QFile file(path);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-round - 1),
                                 QFileDevice::FileModificationTime);
            file.close();
            const auto before = SoundFramePlacer::countingWorkSoFar();
            ours.runs.push_back(bench::measureInProcess([&] {
                auto reader = oryn::AudioPcmReader::open(path);
                qint64 got = 0;
                return reader
                    && (*reader)->readPlanarFloatFrom(at,
                                                      [&](qint64, const QList<std::span<const float>>& planes) {
                                                          got += planes.isEmpty() ? 0 : planes[0].size();
                                                          return got < 4800;
                                                      })
                    && got >= 4800;
            }));
            const auto after = SoundFramePlacer::countingWorkSoFar();
            work = {after.packetsRead - before.packetsRead, after.packetsDecoded - before.packetsDecoded};
        }
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        state.counters["packets_read"] = double(work.packetsRead);
        state.counters["packets_decoded"] = double(work.packetsDecoded);
        const QString task = QStringLiteral("First seek to %1 s of a %2 s %3 file").arg(at).arg(seconds).arg(codec);
        bench::printComparison(
            task, ours, {}, {}, loadBefore,
            QStringLiteral("the count read %1 packets and decoded %2").arg(work.packetsRead).arg(work.packetsDecoded));
        const QString goal = QStringLiteral("%1: CPU <= 0.25 s").arg(task);
        bench::judgeAtMost(goal, ours.medianCpu(), 0.25, QStringLiteral("s"));
        std::printf("%s\n", qPrintable(bench::goalLine(goal)));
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
