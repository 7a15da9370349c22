// Movie export, grading and seeking against the ffmpeg CLI and MLT's melt on the
// same generated media, with the same encoder settings. Each comparison prints one
// line with the ratio (ours ÷ theirs; below 1 we are faster) and its goal.
//
// Media is made with the ffmpeg CLI on first use and cached next to the program.

#include "Core/Engine/ColorGradeProcessor.h"
#include "Export/TimelineExporter.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include "../tests/support/MediaFixtures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using oryn::test::MediaFixtures;

constexpr int kClipCount = 6;
constexpr int kClipSeconds = 10;
constexpr double kDissolveSeconds = 0.5; // the exporter's longest dissolve

MediaFixtures& fixtures()
{
    static MediaFixtures instance(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/fixtures"));
    return instance;
}

/// Six different 10 s 1080p30 H.264/AAC clips (a GOP of 2 s, like a camera's).
QStringList sixClips()
{
    QStringList clips;
    for (int i = 0; i < kClipCount; ++i) {
        clips.append(fixtures().make(QStringLiteral("export_clip_%1_v1.mp4").arg(i), [i](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1,hue=h=%2").arg(kClipSeconds).arg(i * 60),
                "-f", "lavfi", "-i",
                QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(330 + 110 * i).arg(kClipSeconds),
                "-c:v", "libx264", "-preset", "veryfast", "-g", "60", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
                "192k", "-ac", "2", "-shortest", out});
        }));
    }
    return clips;
}

oryn::Effect benchGrade()
{
    oryn::Effect grade;
    grade.type = QStringLiteral("color_grade");
    grade.parameters = {{QStringLiteral("exposure"), oryn::CodableValue(10)},
        {QStringLiteral("contrast"), oryn::CodableValue(10)}, {QStringLiteral("saturation"), oryn::CodableValue(20)}};
    return grade;
}

// The encoder settings the exporter picks for a 60 s programme at "high" quality,
// "medium" bit rate, web-optimised: x264 "medium" at CRF 18 under a peak rate that
// keeps the file within its length limit, AAC at 192 kbit/s.
struct PeerSettings {
    qint64 maxRate = 0;
};

PeerSettings peerSettings(double programmeSeconds)
{
    const qint64 limit = oryn::TimelineExporter::fileLengthLimit(programmeSeconds, oryn::ExportBitrateMode::medium,
        oryn::AppPerformanceMode::balanced);
    return {qint64(double(limit) * 8.0 * 0.85 / programmeSeconds) - 192000};
}

QStringList ffmpegEncoderArguments(const PeerSettings& s)
{
    return {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-maxrate", QString::number(s.maxRate), "-bufsize",
        QString::number(s.maxRate), "-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709",
        "-color_trc", "bt709", "-r", "30", "-c:a", "aac", "-b:a", "192k", "-ar", "48000", "-ac", "2", "-movflags",
        "+faststart"};
}

QStringList meltConsumer(const QString& out, const PeerSettings& s)
{
    // real_time=-1: one rendering thread that never drops frames (as ours).
    return {"-consumer", QStringLiteral("avformat:") + out, "vcodec=libx264", "preset=medium", "crf=18",
        QStringLiteral("maxrate=%1").arg(s.maxRate), QStringLiteral("bufsize=%1").arg(s.maxRate), "pix_fmt=yuv420p",
        "acodec=aac", "ab=192k", "ar=48000", "channels=2", "movflags=+faststart", "real_time=-1"};
}

double timed(const std::function<bool()>& work, bool* ok = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    const bool done = work();
    if (ok)
        *ok = done;
    return double(timer.nsecsElapsed()) / 1e9;
}

// ORYN_BENCH_ONLY_OURS=1 times our exports alone, to profile them or to compare
// builds quickly; the ratios are then not printed.
bool peersWanted() { return !qEnvironmentVariableIsSet("ORYN_BENCH_ONLY_OURS"); }

bool meltAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("melt")).isEmpty(); }

void report(benchmark::State& state, const char* name, double ours, double ffmpeg, const char* ffmpegGoal,
    std::optional<double> melt, const char* meltGoal)
{
    state.counters["oryn_s"] = ours;
    state.counters["ffmpeg_s"] = ffmpeg;
    state.counters["vs_ffmpeg"] = ffmpeg > 0 ? ours / ffmpeg : 0;
    std::printf("%s: oryn %.2f s, ffmpeg %.2f s, ratio %.3f (goal %s)\n", name, ours, ffmpeg,
        ffmpeg > 0 ? ours / ffmpeg : 0.0, ffmpegGoal);
    if (melt) {
        state.counters["melt_s"] = *melt;
        state.counters["vs_melt"] = *melt > 0 ? ours / *melt : 0;
        std::printf("%s: oryn %.2f s, melt %.2f s, ratio %.3f (goal %s)\n", name, ours, *melt,
            *melt > 0 ? ours / *melt : 0.0, meltGoal);
    } else {
        std::printf("%s: melt comparison skipped (melt is not on PATH)\n", name);
    }
    std::fflush(stdout);
}

oryn::TimelineExportRequest exportRequest(const QStringList& clips, const QString& out, bool dissolvesAndGrades)
{
    oryn::TimelineExportRequest r;
    for (const QString& path : clips) {
        oryn::TimelineExportClip clip{path, 0.0, double(kClipSeconds)};
        if (dissolvesAndGrades) {
            clip.transitionStyle = oryn::TimelineTransitionStyle::crossfadeMedium;
            clip.colorGradeEffect = benchGrade();
        }
        r.clips.append(clip);
    }
    r.outputPath = out;
    r.preset = oryn::ExportPreset::youtube16x9;
    r.fileFormat = oryn::ExportFileFormat::mp4;
    r.qualityMode = oryn::ExportQualityMode::high;
    r.frameRate = oryn::ExportFrameRate::fps30;
    r.profileMode = oryn::ExportProfileMode::webOptimized;
    r.bitrateMode = oryn::ExportBitrateMode::medium;
    return r;
}

// One export comparison: ours, the ffmpeg CLI and melt (when installed), run in
// interleaved rounds so that a busy moment on the machine hurts all three alike;
// each program's median is reported. ORYN_BENCH_ROUNDS sets the rounds (3).
struct Comparison {
    const char* name;
    std::function<bool()> ours;
    QStringList ffmpegArguments;
    QStringList meltArguments; ///< empty: no melt comparison
    const char* ffmpegGoal;
    const char* meltGoal;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void compare(benchmark::State& state, const Comparison& c)
{
    const int rounds = std::max(1, qEnvironmentVariableIntValue("ORYN_BENCH_ROUNDS") > 0
            ? qEnvironmentVariableIntValue("ORYN_BENCH_ROUNDS")
            : 3);
    const bool withMelt = peersWanted() && meltAvailable() && !c.meltArguments.isEmpty();
    for (auto _ : state) {
        std::vector<double> ours, ffmpeg, melt;
        for (int round = 0; round < rounds; ++round) {
            bool ok = false;
            ours.push_back(timed(c.ours, &ok));
            if (!ok) {
                state.SkipWithError("export failed");
                return;
            }
            if (!peersWanted()) {
                std::printf("%s: oryn %.2f s\n", c.name, ours.back());
                continue;
            }
            ffmpeg.push_back(timed([&] { return MediaFixtures::ffmpeg(c.ffmpegArguments); }));
            if (withMelt)
                melt.push_back(timed([&] { return MediaFixtures::run(QStringLiteral("melt"), c.meltArguments); }));
        }
        state.SetIterationTime(median(ours));
        if (peersWanted()) {
            report(state, c.name, median(ours), median(ffmpeg), c.ffmpegGoal,
                withMelt ? std::optional<double>(median(melt)) : std::nullopt, c.meltGoal);
        }
    }
}

// W1: six 10 s clips cut end to end into a 60 s H.264/AAC MP4.
void W1_Export60sSixClips(benchmark::State& state)
{
    const QStringList clips = sixClips();
    QTemporaryDir dir;
    const PeerSettings peer = peerSettings(kClipCount * kClipSeconds);

    QStringList args;
    QString graph;
    for (int i = 0; i < kClipCount; ++i) {
        args << "-i" << clips[i];
        graph += QStringLiteral("[%1:v][%1:a]").arg(i);
    }
    graph += QStringLiteral("concat=n=%1:v=1:a=1[v][a]").arg(kClipCount);
    args << "-filter_complex" << graph << "-map" << "[v]" << "-map" << "[a]";
    args << ffmpegEncoderArguments(peer) << dir.filePath("ffmpeg.mp4");

    QStringList meltArgs{"-quiet", "-profile", "atsc_1080p_30"};
    meltArgs << clips << meltConsumer(dir.filePath("melt.mp4"), peer);

    compare(state, {"W1 60 s, six cuts",
                       [&] { return bool(oryn::TimelineExporter::run(exportRequest(clips, dir.filePath("oryn.mp4"), false))); },
                       args, meltArgs, "<= 1.05x ffmpeg", "< 1, faster than melt"});
}
BENCHMARK(W1_Export60sSixClips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// W2: the same clips with a dissolve between each pair and a grade on every clip.
void W2_Export60sDissolvesAndGrades(benchmark::State& state)
{
    const QStringList clips = sixClips();
    QTemporaryDir dir;
    const double programme = kClipCount * kClipSeconds - (kClipCount - 1) * kDissolveSeconds;
    const PeerSettings peer = peerSettings(programme);

    // The same grade for the peers: a little exposure and contrast, more saturation.
    const QString eq = QStringLiteral("eq=contrast=1.1:saturation=1.2:gamma=1.1");
    QStringList args;
    QString graph;
    for (int i = 0; i < kClipCount; ++i) {
        args << "-i" << clips[i];
        graph += QStringLiteral("[%1:v]%2[g%1];").arg(i).arg(eq);
    }
    QString video = QStringLiteral("g0"), audio = QStringLiteral("0:a");
    for (int i = 1; i < kClipCount; ++i) {
        const double offset = i * (kClipSeconds - kDissolveSeconds);
        graph += QStringLiteral("[%1][g%2]xfade=transition=fade:duration=%3:offset=%4[v%2];")
                     .arg(video).arg(i).arg(kDissolveSeconds).arg(offset);
        graph += QStringLiteral("[%1][%2:a]acrossfade=d=%3[a%2];").arg(audio).arg(i).arg(kDissolveSeconds);
        video = QStringLiteral("v%1").arg(i);
        audio = QStringLiteral("a%1").arg(i);
    }
    graph.chop(1);
    args << "-filter_complex" << graph << "-map" << QStringLiteral("[%1]").arg(video) << "-map"
         << QStringLiteral("[%1]").arg(audio);
    args << ffmpegEncoderArguments(peer) << dir.filePath("ffmpeg.mp4");

    QStringList meltArgs{"-quiet", "-profile", "atsc_1080p_30"};
    const int mixFrames = int(kDissolveSeconds * 30);
    for (int i = 0; i < kClipCount; ++i) {
        meltArgs << clips[i] << "-attach-clip" << "avfilter.eq" << "av.contrast=1.1" << "av.saturation=1.2"
                 << "av.gamma=1.1";
        if (i > 0)
            meltArgs << "-mix" << QString::number(mixFrames) << "-mixer" << "luma" << "-mixer" << "mix:-1";
    }
    meltArgs << meltConsumer(dir.filePath("melt.mp4"), peer);

    compare(state, {"W2 dissolves + grades",
                       [&] { return bool(oryn::TimelineExporter::run(exportRequest(clips, dir.filePath("oryn.mp4"), true))); },
                       args, meltArgs, "for information", "< 1, faster than melt"});
}
BENCHMARK(W2_Export60sDissolvesAndGrades)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Grade kernel: milliseconds per 1080p frame, on one core and on all of them.
void GradeKernel1080p(benchmark::State& state)
{
    QImage frame(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            line[x] = qRgb(x * 255 / 1919, y * 255 / 1079, (x + y) % 256);
    }
    oryn::Effect grade = benchGrade();
    grade.parameters.insert(QStringLiteral("highlights"), oryn::CodableValue(-20));
    grade.parameters.insert(QStringLiteral("shadows"), oryn::CodableValue(15));
    grade.parameters.insert(QStringLiteral("hue"), oryn::CodableValue(10));
    const oryn::GradeSettings settings = oryn::ColorGradeProcessor::settings(grade);
    const int threads = state.range(0) == 0 ? QThread::idealThreadCount() : int(state.range(0));
    for (auto _ : state) {
        oryn::ColorGradeKernel::applyParallel(frame, settings, threads);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["threads"] = threads;
}
BENCHMARK(GradeKernel1080p)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frame-accurate seeks to scattered times of a long-GOP (8 s) 1080p H.264 file.
void SeekLatencyLongGop1080p(benchmark::State& state)
{
    const QString path = fixtures().testCard1080p(60);
    std::vector<double> times;
    quint32 seed = 12345;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1664525u + 1013904223u;
        times.push_back(double(seed % 1770) / 30.0); // frame-exact times within the minute
    }
    for (auto _ : state) {
        auto generator = oryn::VideoFrameGenerator::open(path);
        if (!generator) {
            state.SkipWithError("cannot open the test card");
            return;
        }
        (*generator)->setTolerance(oryn::MediaTime::zero(), oryn::MediaTime::zero());
        std::vector<double> ours, theirs;
        for (double t : times) {
            ours.push_back(timed([&] { return bool((*generator)->copyImage(oryn::MediaTime(qint64(t * 30 + 0.5), 30))); }));
            theirs.push_back(timed([&] {
                return MediaFixtures::run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-ss",
                    QString::number(t, 'f', 4), "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
            }));
        }
        auto percentile = [](std::vector<double> v, double p) {
            std::sort(v.begin(), v.end());
            return v[size_t(p * double(v.size() - 1) + 0.5)] * 1000.0;
        };
        const double p50 = percentile(ours, 0.5), p95 = percentile(ours, 0.95);
        const double cli50 = percentile(theirs, 0.5), cli95 = percentile(theirs, 0.95);
        state.SetIterationTime(p50 / 1000.0);
        state.counters["p50_ms"] = p50;
        state.counters["p95_ms"] = p95;
        state.counters["ffmpeg_p50_ms"] = cli50;
        std::printf("Seek, long-GOP 1080p: p50 %.1f ms, p95 %.1f ms; ffmpeg CLI (whole process) p50 %.1f ms, "
                    "p95 %.1f ms; ratio p50 %.3f (goal: below 1)\n",
            p50, p95, cli50, cli95, cli50 > 0 ? p50 / cli50 : 0.0);
        std::fflush(stdout);
    }
}
BENCHMARK(SeekLatencyLongGop1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
