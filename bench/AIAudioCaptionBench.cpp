// The AI audio and caption panels' engines against ffmpeg on the same work: beat
// detection of 90 s of 48 kHz stereo against `ffmpeg -t 90 -i f -f f32le -`, the
// voice capture of four 30 s files against their decode, a 200-word synthesis
// (goal 2 s), and the caption grouping of 20,000 words and each export (goals
// 20 ms and 50 ms).

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "AI/BeatSync/BeatOnsetDetector.h"
#include "AI/VoiceClone/VoiceCloneSynthesis.h"
#include "AI/VoiceClone/VoiceSampleCapture.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/Chapters/AutoChapter.h"
#include "Export/Chapters/AutoChapterExport.h"
#include "Export/Subtitles/AutoSubtitleStyle.h"
#include "Export/Subtitles/AutoSubtitlesStore.h"
#include "Export/Subtitles/SubtitleExport.h"

#include "../tests/support/MediaFixtures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using oryn::bench::fixtures;
namespace bench = oryn::bench;

/// Decaying clicks at 120 BPM over noise, 48 kHz stereo float WAV.
QString music(int seconds)
{
    // The envelope restarts whenever mod(t,0.5) wraps, which gives a click every half second, or
    // 120 a minute. It dies away fast: 0.1 s after a click it is at exp(-4), about 0.018 of its
    // peak. The bar parts the two channels' expressions, so the 660 Hz click and the quiet 97 Hz
    // tone are in the first channel and the 440 Hz click is in the second.
    return fixtures().expressionWav(QStringLiteral("bench_beats_%1s").arg(seconds),
                                    QStringLiteral("exp(-mod(t,0.5)*40)*0.7*sin(2*PI*660*t)+0.02*sin(2*PI*97*t)|"
                                                   "exp(-mod(t,0.5)*40)*0.6*sin(2*PI*440*t)"),
                                    seconds, 48000, QStringLiteral("stereo"));
}

// Each round times our detector and then ffmpeg, so a change in the machine's load during the run
// falls on both tools rather than on one. The time reported is the median of our rounds.
void BeatDetection90s(benchmark::State& state)
{
    // The 120 s file is longer than the 90 s at which ffmpeg is told to stop, so -t 90 really cuts
    // it. The 12 s file ends first and is decoded whole.
    const QString path = music(bench::pick(120, 12));
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn")}, ffmpeg{QStringLiteral("ffmpeg")};
        for (int round = 0; round < bench::rounds(5); ++round) {
            // The lambda's result marks the run as good or failed. A detection that finds no beat
            // counts as failed, so an early return with nothing cannot pass for a fast run.
            ours.runs.push_back(bench::measureInProcess([&] {
                const oryn::BeatSyncResult r = oryn::BeatOnsetDetector::detect(path);
                return !r.beatPositions.isEmpty();
            }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(
                    QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-t", "90", "-i", path, "-f", "f32le", "-"}));
        }
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        // This is reached after a failed round too, so the comparison is printed even when the
        // benchmark is marked as skipped.
        bench::printComparison(QStringLiteral("Beat detection, the first 90 s of 48 kHz stereo"), ours, {ffmpeg},
                               {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.2}}, loadBefore,
                               QStringLiteral("peer: ffmpeg -t 90 -i f -f f32le -"));
    }
}

// The four files are made before the timed loop, so neither their synthesis nor the building of
// the asset list is in any measurement.
void VoiceCapture4x30s(benchmark::State& state)
{
    const int seconds = bench::pick(30, 5);
    QList<oryn::MediaAsset> assets;
    for (int i = 0; i < 4; ++i) {
        oryn::MediaAsset a;
        a.id = QString::number(i);
        a.name = a.id;
        // The loud stretch lasts 2.5 s, at 0.6 against 0.05 around it, and both its place and its
        // pitch move with i. For i = 0 it runs from 1 s to 3.5 s at 150 Hz; for i = 3 it runs from
        // 2.5 s to 5 s at 210 Hz. A later start or a fifth file would push the end past the 5 s
        // length.
        a.filePath = fixtures().expressionWav(QStringLiteral("bench_voice_v2_%1_%2s").arg(i).arg(seconds),
                                              // The voiced stretch ends inside the file at either length.
                                              QStringLiteral("if(between(t,%1,%2),0.6,0.05)*sin(2*PI*(150+20*%3)*t)")
                                                  .arg(1 + 0.5 * i)
                                                  .arg(3.5 + 0.5 * i)
                                                  .arg(i),
                                              seconds);
        assets.append(a);
    }
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn")}, ffmpeg{QStringLiteral("ffmpeg")};
        for (int round = 0; round < bench::rounds(3); ++round) {
            // A run is good only if all four assets gave a sample; a capture that drops one is a
            // failure, not a quicker result.
            ours.runs.push_back(
                bench::measureInProcess([&] { return oryn::VoiceSampleCapture::capture(assets).samples.size() == 4; }));
            // One ffmpeg process reads all four files. The -y is needed because /dev/null already
            // exists, and with -nostdin ffmpeg cannot ask whether to overwrite it.
            QStringList arguments{"-nostdin", "-v", "error", "-y"};
            for (const oryn::MediaAsset& a : assets)
                arguments << "-t" << QString::number(seconds) << "-i" << a.filePath;
            // Each input is mapped to an output of its own. Without -map, ffmpeg would pick a
            // single audio stream for an output and leave the other files undecoded, which would
            // make the peer's work smaller than ours.
            for (int i = 0; i < 4; ++i)
                arguments << "-map" << QStringLiteral("%1:a").arg(i) << "-f"
                          << "f32le"
                          << "/dev/null";
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(QStringLiteral("ffmpeg"), arguments));
        }
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        bench::printComparison(QStringLiteral("Voice capture, four %1 s files").arg(seconds), ours, {ffmpeg},
                               {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.2}}, loadBefore,
                               QStringLiteral("peer: ffmpeg decoding the same openings to f32le"));
    }
}

void VoiceSynthesis200Words(benchmark::State& state)
{
    QStringList words;
    const QStringList sentence =
        QStringLiteral("The crew packed the gear before the light faded over the hills").split(QLatin1Char(' '));
    // The sentence has 12 words and its last one takes a full stop. 200 words are 16 whole
    // sentences and 8 words more, so the script ends on "light" without a stop; 20 words end on
    // the same word.
    for (int i = 0; words.size() < bench::pick(200, 20); ++i)
        words.append(sentence.at(i % sentence.size()) + (i % sentence.size() == sentence.size() - 1 ? "." : ""));
    const QString script = words.join(QLatin1Char(' '));
    QTemporaryDir dir;
    for (auto _ : state) {
        // Both clocks are read straight after the render, before its result is looked at, so
        // building an error text or the goal's line is not counted.
        const bench::CpuStopwatch clock;
        const auto made = oryn::VoiceCloneSynthesis::render(script, {}, 160.0, dir.path());
        const double seconds = clock.wallSeconds();
        const double cpuSeconds = clock.cpuSeconds();
        if (!made) {
            // A failed render sets no iteration time and is not judged, so its short duration
            // never appears as a met goal.
            state.SkipWithError(qPrintable(made.error()));
            continue;
        }
        state.SetIterationTime(seconds);
        bench::judgeAtMost(QStringLiteral("Voice synthesis of %1 words (CPU s)").arg(words.size()), cpuSeconds, 2.0,
                           QStringLiteral("s of CPU (wall %1 s)").arg(seconds, 0, 'f', 2));
    }
}

void CaptionGroupingAndExports(benchmark::State& state)
{
    const int count = bench::pick(20000, 2000);
    QList<oryn::TranscriptWord> words;
    for (int i = 0; i < count; ++i) {
        oryn::TranscriptWord w;
        w.id = QString::number(i);
        // Every eleventh word ends in a full stop, so the grouping meets sentence ends as well as
        // plain words: words 0 to 9 are plain, word 10 is "done.".
        w.word = i % 11 == 10 ? QStringLiteral("done.") : QStringLiteral("word%1").arg(i % 7);
        // Words are in time order and never overlap: each starts 9 frames after the last and lasts
        // 8, so word 2 covers frames 18 to 26 and one frame stays free. 20,000 words reach frame
        // 180,000, about 100 minutes at 29.97 fps, so the exports also write times past the first
        // hour.
        w.startFrame = i * 9;
        w.endFrame = i * 9 + 8;
        words.append(w);
    }
    for (auto _ : state) {
        bench::CpuStopwatch clock;
        const QList<oryn::CaptionSegment> segments = oryn::AutoSubtitlesStore::groupWords(words, 29);
        const double grouping = clock.wallMs();
        const double groupingCpuMs = clock.cpuMs();
        // Only the grouping is reported as the iteration's time. The exports below are judged one
        // by one but do not enter it.
        state.SetIterationTime(grouping / 1000);
        bench::judgeAtMost(QStringLiteral("Caption grouping of %1 words (CPU ms)").arg(count), groupingCpuMs, 20.0,
                           bench::cpuMsBesideWall(grouping));
        const oryn::AutoSubtitleStyle style;
        // The lambdas hold segments and style by reference, so they must not outlive this pass of
        // the loop. They give the four writers one signature although ASS alone needs a style and
        // a frame size.
        const std::pair<const char*, std::function<QString()>> exports[] = {
            {"SRT", [&] { return oryn::SubtitleExport::srt(segments, 29.97); }},
            {"VTT", [&] { return oryn::SubtitleExport::vtt(segments, 29.97); }},
            {"ASS", [&] { return oryn::SubtitleExport::ass(segments, 29.97, style, QSize(1920, 1080)); }},
            {"CSV", [&] { return oryn::SubtitleExport::csv(segments, 29.97); }},
        };
        for (const auto& [name, write] : exports) {
            // The restart gives each export its own measurement; without it the second would
            // include the first and the judging between them.
            clock.restart();
            const QString text = write();
            const double cpuMs = clock.cpuMs();
            const double ms = clock.wallMs();
            benchmark::DoNotOptimize(text);
            bench::judgeAtMost(
                QStringLiteral("Subtitle export %1 of %2 captions (CPU ms)").arg(name).arg(segments.size()), cpuMs,
                50.0, bench::cpuMsBesideWall(ms));
        }
    }
}

// One iteration is enough because the bodies that need repetition do their own rounds. With manual
// time, the figure reported is the one given to SetIterationTime, not the time of the whole body,
// which also holds ffmpeg's runs.
BENCHMARK(BeatDetection90s)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(VoiceCapture4x30s)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(VoiceSynthesis200Words)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(CaptionGroupingAndExports)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
