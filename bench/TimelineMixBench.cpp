// The timeline mix: one 256-frame block with 64 clips sounding (the audio path's
// cost per callback), and the bounce of a long timeline of 32 clips (16 of them
// overlapping, each with gain stages) against the same graph run by the ffmpeg CLI,
// printed as ratios of CPU and wall time.
//
// Loudness normalisation: a mixdown that measures the mix (integrated loudness and
// true peak, for the ceiling) and writes it at the gain found, against ffmpeg
// measuring the same file with ebur128 (true peak on, as ours needs it) and then
// writing it through volume at that gain; the peer's CPU is both runs together.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "HeadlineSet.h"

#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/MemoryAudioClipSource.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"

#include "../tests/support/MediaFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>

namespace {

using oryn::test::MediaFixtures;

// The fixture cache every benchmark shares.
using oryn::bench::fixtures;

oryn::Clip mixClip(int index, qint64 start, qint64 duration, const QString& asset)
{
    oryn::Clip c;
    c.id = QStringLiteral("c%1").arg(index);
    c.type = oryn::NLEClipType::audio;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = (index * 37) % 300;
    c.sourceOutFrame = c.sourceInFrame + duration;
    c.assetId = asset;
    c.layerIndex = index == 0 ? 0 : -1;
    if (index > 0) {
        c.parentClipId = QStringLiteral("c0");
        c.connectionFrame = start;
    }
    static const char* roles[] = {"dialogue", "music", "effects", "ambience"};
    c.editDetails().audio.role = QString::fromLatin1(roles[index % 4]);
    c.editDetails().audio.volume = 0.5 + 0.01 * index;
    c.editDetails().audio.pan = std::sin(index) * 0.5;
    c.editDetails().audio.fadeInFrames = 15;
    c.editDetails().audio.fadeOutFrames = 15;
    oryn::Effect gain;
    gain.id = QStringLiteral("g%1").arg(index);
    gain.type = oryn::EffectTypeName::audioGain;
    gain.parameters.insert(QStringLiteral("gainDB"), oryn::CodableValue(-3.0));
    c.editDetails().effects.append(gain);
    return c;
}

// One block of 256 frames with 64 clips all sounding: what one callback costs.
void MixBlock64Clips(benchmark::State& state)
{
    QList<float> tone(48000 * 20 * 2);
    for (qsizetype i = 0; i < tone.size() / 2; ++i)
        tone[2 * i] = tone[2 * i + 1] = float(0.1 * std::sin(2 * std::numbers::pi * 220 * double(i) / 48000));
    oryn::Timeline timeline;
    timeline.frameRate = 30;
    for (int i = 0; i < 64; ++i) {
        oryn::Clip c = mixClip(i, 0, 300, QStringLiteral("tone"));
        (i == 0 ? timeline.primaryStoryline : timeline.connectedClips).append(c);
    }
    oryn::TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths = {{QStringLiteral("tone"), QStringLiteral("tone")}};
    input.sources = [tone](const QString&) {
        return std::unique_ptr<oryn::AudioClipSource>(std::make_unique<oryn::MemoryAudioClipSource>(tone));
    };
    auto mix = oryn::TimelineAudioMix::make(std::move(input));
    if (!mix) {
        state.SkipWithError("mix not made");
        return;
    }
    (*mix)->prepare(256);
    std::vector<float> out(512);
    qint64 at = 0;
    // The callback runs on one thread: its CPU time per block is the figure.
    timespec begin{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &begin);
    for (auto _ : state) {
        (*mix)->render(48000 + at % 96000, 256, out.data());
        at += 256;
        benchmark::DoNotOptimize(out.data());
    }
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    const double cpuMs = (double(end.tv_sec - begin.tv_sec) * 1e3 + double(end.tv_nsec - begin.tv_nsec) / 1e6)
        / double(std::max<qint64>(state.iterations(), 1));
    state.counters["cpu_ms"] = cpuMs;
    namespace bench = oryn::bench;
    const QString goal = QStringLiteral("Mix block of 256 frames with 64 clips sounding, one core: CPU <= 1.0 ms");
    bench::judgeAtMost(goal, cpuMs, 1.0, QStringLiteral("ms"));
    std::printf("%s\n", qPrintable(bench::goalLine(goal)));
}
BENCHMARK(MixBlock64Clips)->Unit(benchmark::kMicrosecond);

// 32 clips of a one-minute file over ten minutes (a smoke run: 20 s of a 15 s file,
// which its clips' source ranges fit), 16 of them overlapping their neighbour, each
// with its volume, pan, fades and a gain stage; bounced to 32-bit float WAV by the
// mixdown and by the equivalent ffmpeg graph.
void BounceTimeline32Clips(benchmark::State& state)
{
    namespace bench = oryn::bench;
    const int seconds = bench::pick(600, 20);
    const int sourceSeconds = bench::pick(70, 15);
    const QString source = fixtures().make(
        bench::pick(QStringLiteral("mixbench_tone_60s.wav"), QStringLiteral("mixbench_tone_15s.wav")),
        [sourceSeconds](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i",
                 QStringLiteral("aevalsrc=0.2*sin(2*PI*220*t)+0.05*sin(2*PI*3000*t)|0.2*sin(2*PI*330*t):s=48000:d=%1")
                     .arg(sourceSeconds),
                 "-c:a", "pcm_f32le", "-f", "wav", out});
        });
    if (source.isEmpty()) {
        state.SkipWithError("fixture not made");
        return;
    }
    const qint64 totalFrames = qint64(seconds) * 30;
    const qint64 step = totalFrames / 32;
    oryn::AudioMixdownRequest request;
    request.timeline.frameRate = 30;
    QStringList ffmpegArguments;
    QString graph, labels;
    for (int i = 0; i < 32; ++i) {
        // Every other clip reaches half way into the next one.
        const qint64 duration = std::min<qint64>(i % 2 ? step + step / 2 : step, 60 * 30 - 300);
        oryn::Clip c = mixClip(i, i * step, duration, QStringLiteral("tone"));
        (i == 0 ? request.timeline.primaryStoryline : request.timeline.connectedClips).append(c);
        const auto& a = c.details().audio;
        const qint64 s = c.sourceInFrame * 1600, l = duration * 1600, f = 15 * 1600;
        const double bus =
            c.details().audio.role == QLatin1String("music") || a.role == QLatin1String("ambience") ? 0.8 : 1.0;
        const double g = a.volume * bus * std::pow(10.0, -3.0 / 20);
        const double pl = a.pan > 0 ? 1 - a.pan : 1, pr = a.pan < 0 ? 1 + a.pan : 1;
        ffmpegArguments << "-i" << source;
        graph += QStringLiteral("[%1:a]atrim=start_sample=%2:end_sample=%3,asetpts=N/SR/TB,"
                                "afade=t=in:ns=%4,afade=t=out:ss=%5:ns=%4,"
                                "pan=stereo|c0=%6*c0|c1=%7*c1,adelay=delays=%8S:all=1[a%1];")
                     .arg(i)
                     .arg(s)
                     .arg(s + l)
                     .arg(f)
                     .arg(l - f)
                     .arg(g * pl)
                     .arg(g * pr)
                     .arg(i * step * 1600);
        labels += QStringLiteral("[a%1]").arg(i);
    }
    graph += labels + QStringLiteral("amix=inputs=32:normalize=0[out]");
    request.assetPaths = {{QStringLiteral("tone"), source}};
    request.format = oryn::AudioStreamEncoder::Format::wav32f;
    request.normalize = false;
    QTemporaryDir dir;
    request.destination = dir.filePath(QStringLiteral("oryn.wav"));
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn")}, ffmpeg{QStringLiteral("ffmpeg")};
        const int rounds = bench::rounds(3);
        for (int round = 0; round < rounds; ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                std::atomic<bool> cancel{false};
                return oryn::AudioMixdown::run(request, {}, cancel).has_value();
            }));
            if (bench::peers())
                ffmpeg.runs.push_back(
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          QStringList{"-nostdin", "-v", "error", "-y"} + ffmpegArguments
                                              + QStringList{"-filter_complex", graph, "-map", "[out]", "-c:a",
                                                            "pcm_f32le", dir.filePath(QStringLiteral("ffmpeg.wav"))}));
        }
        const QString realTime = QStringLiteral("Bounce %1 s, 32 clips: at least 50x real time (CPU <= %2 s)")
                                     .arg(seconds)
                                     .arg(seconds / 50.0);
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            bench::recordGoal(realTime, QStringLiteral("the bounce failed"), bench::Verdict::notMeasured);
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["realtime_x"] = double(seconds) / std::max(ours.medianWall(), 1e-9);
            bench::judgeAtMost(realTime, ours.medianCpu(), seconds / 50.0,
                               QStringLiteral("s of CPU (wall %1 s)").arg(ours.medianWall(), 0, 'f', 3));
        }
        bench::printComparison(QStringLiteral("Bounce %1 s, 32 clips").arg(seconds), ours, {ffmpeg},
                               {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}}, loadBefore,
                               QStringLiteral("goal: at least 50x real time"));
        std::printf("%s\n", qPrintable(bench::goalLine(realTime)));
    }
}
BENCHMARK(BounceTimeline32Clips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
[[maybe_unused]] const bool bounceTimeline32ClipsIsHeadline = oryn::bench::headline({"BounceTimeline32Clips"});

// One clip of a ten-minute stereo programme (a smoke run: ten seconds) with loud and
// quiet passages, mixed down with normalisation to -16 LUFS as 32-bit float WAV.
void LoudnessNormaliseMixdown(benchmark::State& state)
{
    namespace bench = oryn::bench;
    const int seconds = bench::pick(600, 10);
    const QString source =
        fixtures().make(QStringLiteral("mixbench_programme_%1s.wav").arg(seconds), [seconds](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i",
                 QStringLiteral("aevalsrc='(0.05+0.5*lt(mod(t\\,5)\\,3))*sin(2*PI*220*t)+0.003*(2*random(0)-1)|"
                                "(0.05+0.5*lt(mod(t\\,4)\\,2))*sin(2*PI*330*t)+0.003*(2*random(1)-1)':s=48000:d=%1")
                     .arg(seconds + 1),
                 "-c:a", "pcm_s16le", "-f", "wav", out});
        });
    if (source.isEmpty()) {
        state.SkipWithError("fixture not made");
        return;
    }
    oryn::AudioMixdownRequest request;
    request.timeline.frameRate = 30;
    oryn::Clip clip;
    clip.id = QStringLiteral("c0");
    clip.type = oryn::NLEClipType::audio;
    clip.durationFrames = qint64(seconds) * 30;
    clip.sourceOutFrame = clip.durationFrames;
    clip.assetId = QStringLiteral("programme");
    request.timeline.primaryStoryline.append(clip);
    request.assetPaths = {{QStringLiteral("programme"), source}};
    request.format = oryn::AudioStreamEncoder::Format::wav32f;
    request.normalize = true;
    request.targetLUFS = -16;
    QTemporaryDir dir;
    request.destination = dir.filePath(QStringLiteral("oryn.wav"));
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn")}, ffmpeg{QStringLiteral("ffmpeg ebur128 + volume")},
            noPeak{QStringLiteral("ffmpeg ebur128 without true peak + volume")};
        double gainDB = 0;
        const std::vector<bench::Goal> goals{{ffmpeg.name, QStringLiteral("cpu"), 1.5}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &ffmpeg, &noPeak}, goals); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                std::atomic<bool> cancel{false};
                const auto result = oryn::AudioMixdown::run(request, {}, cancel);
                if (result)
                    gainDB = result->appliedGainDB;
                return result.has_value() && result->measured.has_value();
            }));
            if (!bench::peers())
                continue;
            // The peer hears the gain ours found: the cost of volume does not depend on it.
            const bench::Run gain = bench::measureProcess(QStringLiteral("ffmpeg"),
                                                          {"-nostdin", "-v", "error", "-y", "-i", source, "-af",
                                                           QStringLiteral("volume=%1dB").arg(gainDB, 0, 'f', 3), "-c:a",
                                                           "pcm_f32le", dir.filePath(QStringLiteral("ffmpeg.wav"))});
            const auto measureThenGain = [&](const QString& meter) {
                bench::Run run =
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          {"-nostdin", "-v", "error", "-i", source, "-af", meter, "-f", "null", "-"});
                run.wallSeconds += gain.wallSeconds;
                run.cpuSeconds += gain.cpuSeconds;
                if (run.ok && !gain.ok) {
                    run.ok = false;
                    run.failure = gain.failure;
                }
                return run;
            };
            ffmpeg.runs.push_back(measureThenGain(QStringLiteral("ebur128=peak=true")));
            // Printed for scale, not judged: ffmpeg's meter by default measures no
            // true peak, which ours needs to hold the ceiling.
            noPeak.runs.push_back(measureThenGain(QStringLiteral("ebur128")));
        }
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        bench::printComparison(QStringLiteral("Loudness normalisation, measure and gain, %1 s stereo").arg(seconds),
                               ours, {ffmpeg, noPeak}, goals, loadBefore,
                               QStringLiteral("gain %1 dB to -16 LUFS; peer: ebur128=peak=true, then volume to "
                                              "pcm_f32le")
                                   .arg(gainDB, 0, 'f', 2));
    }
}
BENCHMARK(LoudnessNormaliseMixdown)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
