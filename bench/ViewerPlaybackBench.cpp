// Real-time playback in the viewer: a generated 10 s clip with a grade, played
// for 5 s by the playback engine on the real clock while the viewer's player
// draws the frame at each playhead from the timeline's render graph at half size. Reports the frames shown and dropped
// and the CPU time, beside ffmpeg decoding and grading the same 5 s at real-time pace (-re, eq filter, null output) as
// the peer.

#include "../tests/support/MediaFixtures.h"
#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BenchRunner.h"
#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Models/Animation/AnimCurve.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Timeline/Timeline.h"
#include "HeadlineSet.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/WorkPools.h"
#include "ThreadCpu.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using oryn::test::MediaFixtures;
namespace bench = oryn::bench;
using bench::fixtures;

/// The clips' length: 10 s, 2 s in a smoke run (which plays a quarter second).
int clipSeconds()
{
    return bench::pick(10, 2);
}

/// The graded clip of the single-clip cases: 10 s; in a smoke run the 1 s camera
/// clip the export cases make at that size.
int gradedClipSeconds()
{
    return bench::pick(10, 1);
}

/// The 1080p cases' frame: 1920 x 1080, or 640 x 360 in a smoke run, whose 1080p
/// sources would cost more to make and decode than the few frames it plays.
QSize frameSize()
{
    return bench::pick(QSize(1920, 1080), QSize(640, 360));
}

/// `count` different camera clips of `seconds` at frameSize().
QStringList viewerClips(int count, int seconds)
{
    return bench::cameraClips(count, seconds, frameSize().width(), frameSize().height());
}

QString clip(int width, int height)
{
    const int seconds = gradedClipSeconds();
    if (bench::smoke())
        return bench::cameraClips(1, seconds, width, height).value(0);
    const QString name = seconds == 10
        ? QStringLiteral("viewer_play_%1x%2_v1.mp4").arg(width).arg(height)
        : QStringLiteral("viewer_play_%1x%2_%3s_v1.mp4").arg(width).arg(height).arg(seconds);
    return fixtures().make(name, [=](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f",        "lavfi",
             "-i",        QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3").arg(width).arg(height).arg(seconds),
             "-f",        "lavfi",
             "-i",        QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
             "-c:v",      "libx264",
             "-preset",   "veryfast",
             "-g",        "60",
             "-pix_fmt",  "yuv420p",
             "-c:a",      "aac",
             "-ac",       "2",
             "-shortest", out});
    });
}

/// Keeps this process (and the peers it starts) on the first two cores for the
/// benchmark's life: the goal is real-time playback on a two-core machine. Every
/// thread is moved, the pools' threads started by earlier benchmarks included, and
/// the compute pool runs two at a time, as it does on such a machine (it was sized
/// for every core when it was made).
struct TwoCores {
    cpu_set_t saved{};
    bool ok = false;
    int computeThreads = 0;
    TwoCores()
    {
        computeThreads = oryn::WorkPools::computeThreads();
        oryn::WorkPools::setComputeThreads(std::min(computeThreads, 2));
        if (sched_getaffinity(0, sizeof saved, &saved) != 0)
            return;
        cpu_set_t two;
        CPU_ZERO(&two);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
            if (CPU_ISSET(cpu, &saved)) {
                CPU_SET(cpu, &two);
                ++taken;
            }
        ok = taken == 2 && applyToEveryThread(two);
    }
    ~TwoCores()
    {
        oryn::WorkPools::setComputeThreads(computeThreads);
        if (ok)
            applyToEveryThread(saved);
    }

    static bool applyToEveryThread(const cpu_set_t& cores)
    {
        bool all = true;
        const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks)
            all = sched_setaffinity(task.toInt(), sizeof cores, &cores) == 0 && all;
        return all && !tasks.isEmpty();
    }
};

/// Other programs keeping the cores busy at the normal level while the viewer
/// plays: `count` shell loops that only spin, started from this (pinned) thread,
/// so they share its two cores and its nice value. Each ends after ten minutes
/// at most, and is stopped when this goes: `timeout` passes a terminate on to
/// its loop, where a kill would end `timeout` alone and leave the loop spinning
/// (holding the output of whoever started the benchmark, which then never ends).
struct OtherPrograms {
    std::vector<std::unique_ptr<QProcess>> programs;
    explicit OtherPrograms(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("timeout"),
                     {QStringLiteral("600"), QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("while :; do :; done")});
            if (p->waitForStarted(-1))
                programs.push_back(std::move(p));
        }
    }
    ~OtherPrograms()
    {
        for (const auto& p : programs) {
            p->terminate();
            p->waitForFinished(-1);
        }
    }
    int running() const { return int(programs.size()); }
};

/// CPU seconds (user + system) of this whole process and of the calling thread.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double mean(const std::vector<double>& values)
{
    double sum = 0;
    for (const double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

/// What one frame of `pictures` costs at `size`, drawn as the viewer draws it but
/// one step at a time over the frames the playback shows: the mean wall and CPU
/// time of `prepare` (decoding) and of `draw` (effects, placement, conversion), and
/// the dearest frame's CPU. CPU counts every thread of the process (the decoders'
/// and the compute pool's too); "caller" is the drawing thread's own share, so the
/// rest is what bands spread over the other core. Printed beside the playback
/// figures: a frame whose CPU passes two cores' budget cannot play in time however
/// its work is shared out.
void printFrameCosts(const std::shared_ptr<const oryn::RenderGraph>& pictures, QSize size)
{
    oryn::RenderGraphRenderer renderer(pictures, size);
    renderer.setForViewer(true);
    // Reading ahead as the viewer does playing forward: each layer decodes beside
    // the drawing, and a cut's decoder is opened and started on its first picture
    // beside the frames before the cut.
    renderer.setReadAhead(4);
    // A smoke run draws four frames spread over the timeline, so that every cut,
    // transition and layer of it is drawn once.
    const qint64 length = pictures->plan.lengthFrames();
    const qint64 frames = std::min<qint64>(bench::pick(150, 4), length);
    const qint64 step = bench::smoke() ? std::max<qint64>(1, length / std::max<qint64>(frames, 1)) : 1;
    std::vector<double> prepareWall, prepareCpu, drawWall, drawCpu, drawCaller, frameCpu;
    for (qint64 f = 0; f < frames * step; f += step) {
        QElapsedTimer wall;
        wall.start();
        double cpu = processCpuSeconds();
        const oryn::RenderGraphRenderer::Prepared prepared = renderer.prepare(f);
        prepareWall.push_back(double(wall.nsecsElapsed()) / 1e6);
        prepareCpu.push_back((processCpuSeconds() - cpu) * 1e3);
        wall.restart();
        cpu = processCpuSeconds();
        const double caller = threadCpuSeconds();
        const QImage picture = renderer.draw(prepared);
        drawWall.push_back(double(wall.nsecsElapsed()) / 1e6);
        drawCpu.push_back((processCpuSeconds() - cpu) * 1e3);
        drawCaller.push_back((threadCpuSeconds() - caller) * 1e3);
        frameCpu.push_back(prepareCpu.back() + drawCpu.back());
        if (picture.isNull())
            break;
    }
    if (frameCpu.size() < 2)
        return;
    // The first frame opens every file the frame shows and is shown before playing
    // starts (the viewer's paused frame): it is told apart from the frames played.
    const double first = frameCpu.front();
    for (auto* values : {&prepareWall, &prepareCpu, &drawWall, &drawCpu, &drawCaller, &frameCpu})
        values->erase(values->begin());
    std::printf("Frame cost at %dx%d over %d frames (mean ms): prepare wall %.1f cpu %.1f; draw wall %.1f cpu %.1f "
                "(caller %.1f); CPU per frame %.1f (dearest %.1f) of a 2-core budget of %.1f; first frame %.1f; %s\n",
                size.width(), size.height(), int(prepareWall.size()), mean(prepareWall), mean(prepareCpu),
                mean(drawWall), mean(drawCpu), mean(drawCaller), mean(frameCpu),
                *std::max_element(frameCpu.begin(), frameCpu.end()), 2 * 1000.0 / 30, first,
                qPrintable(bench::loadAverage()));
    std::fflush(stdout);
}

/// Plays `timeline` for 5 s (a quarter of a second in a smoke run) on two cores at half the
/// project's size, as the viewer does, beside ffmpeg doing `peerFilter` on the same
/// media at real-time pace; `label` names the case and its goal.
/// With `scopesShown` the player also measures every frame for the scopes, and the
/// longest wait of the GUI thread's event loop during playback is judged too.
/// One asset "A" of `file` at `width` × `height` and its clip "c" of `frames`.
struct OneClip {
    oryn::MediaAsset asset;
    oryn::Clip clip;
};
OneClip oneClip(const QString& file, int width, int height, qint64 frames)
{
    OneClip one;
    one.asset.id = QStringLiteral("A");
    one.asset.filePath = file;
    // As the import's probe gives it: the renderer sizes its decoding from it.
    one.asset.width = width;
    one.asset.height = height;
    one.clip.id = QStringLiteral("c");
    one.clip.assetId = one.asset.id;
    one.clip.durationFrames = frames;
    return one;
}

/// A 30 fps timeline of `frames` whose storyline is `c` alone.
oryn::Timeline timelineOf(const oryn::Clip& c, qint64 frames)
{
    oryn::Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = frames;
    timeline.primaryStoryline = {c};
    return timeline;
}

void measurePlayback(benchmark::State& state, const oryn::Timeline& timeline,
                     const QHash<QString, oryn::MediaAsset>& assets, QSize projectSize, const QString& label,
                     const QStringList& peerArguments, bool scopesShown = false, int otherPrograms = 0)
{
    // Threads started from here on (the player's worker, the decoders' threads,
    // the peer ffmpeg, the other programs) inherit the two cores.
    const TwoCores cores;
    const OtherPrograms load(otherPrograms);
    // The pictures the viewer draws: the timeline's render graph, at half the
    // project's size (the preview scale a user picks for smooth playback).
    oryn::RenderGraphBuilder::Request pictureRequest;
    pictureRequest.projectSize = projectSize;
    auto pictures =
        std::make_shared<const oryn::RenderGraph>(oryn::RenderGraphBuilder::build(timeline, assets, pictureRequest));
    const QSize previewBox(projectSize.width() / 2, projectSize.height() / 2);
    // The sound the viewer plays: the timeline mix of the same timeline.
    auto sound = std::make_shared<oryn::TimelineSoundSnapshot>();
    sound->timeline = timeline;
    for (auto it = assets.begin(); it != assets.end(); ++it)
        sound->assetPaths.insert(it.key(), it->filePath);
    auto item = std::make_shared<const oryn::TimelineCompositionPlayerItem>(
        pictures->frameRate, double(pictures->lengthFrames()) / pictures->frameRate, pictures, sound);
    printFrameCosts(pictures, previewBox);
    const QString loadBefore = bench::loadAverage();
    bench::Tool ours{QStringLiteral("oryn viewer")};
    bench::Tool ffmpeg{QStringLiteral("ffmpeg -re")};
    qint64 shown = 0;
    qint64 dropped = 0;
    double longestStallMs = 0;
    double longestStallCpuMs = 0;
    // Played on the real clock: a smoke run plays a few frames, enough to show that
    // the engine, the player and its drawing run together.
    const int kPlayMs = bench::pick(5000, 250);
    // Only a fault waits this long for a frame already asked for.
    constexpr int kFrameArrivesMs = 600'000;
    const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg -re"), QStringLiteral("cpu"), 1.15}};
    for (auto _ : state) {
        // Interleaved rounds while the ratio is near its goal; a frame dropped in any
        // of them counts.
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &ffmpeg}, goals); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                oryn::PlaybackEngine engine(oryn::Scheduler::shared());
                engine.configure(30, timeline.durationFrames);
                oryn::ViewerPlayer player(engine);
                player.setSource(std::shared_ptr<const oryn::Composition>(item, &item->composition()), item->sound());
                player.setPictures(item->pictures());
                player.setPreviewBox(previewBox);
                player.setWantsScopes(scopesShown);
                // The viewer shows the paused frame before the user presses play.
                QEventLoop ready;
                QObject::connect(&player, &oryn::ViewerPlayer::frameReady, &ready, &QEventLoop::quit);
                QTimer::singleShot(10000, &ready, &QEventLoop::quit);
                ready.exec();
                const qint64 before = player.renderedCount();
                QEventLoop loop;
                // A precise timer: a coarse one (Qt's choice for 5 s) may end the
                // playing up to 5 % early or late, so it would play 142 to 157 frames
                // beside the peer's 150.
                QTimer::singleShot(kPlayMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
                // A 4 ms tick on the GUI thread: a late tick is a stall of the event loop.
                constexpr int kTickMs = 4;
                QTimer tick;
                tick.setTimerType(Qt::PreciseTimer);
                tick.setInterval(kTickMs);
                QElapsedTimer sinceTick;
                qint64 tickCpu = bench::threadCpuNs();
                QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
                    const qint64 cpu = bench::threadCpuNs();
                    longestStallCpuMs = std::max(longestStallCpuMs, double(cpu - tickCpu) / 1e6);
                    tickCpu = cpu;
                    longestStallMs = std::max(longestStallMs, double(sinceTick.nsecsElapsed()) / 1e6 - kTickMs);
                    sinceTick.restart();
                });
                if (scopesShown) {
                    sinceTick.start();
                    tickCpu = bench::threadCpuNs();
                    tick.start();
                }
                engine.togglePlayPause();
                loop.exec();
                tick.stop();
                engine.pause();
                // The frame the playhead reached last may still be on its way when
                // the time is up (its tick and the end of the playing can fall on the
                // same millisecond): it is shown, not dropped, once it arrives.
                const qint64 last = engine.playheadFrame();
                if (player.currentFrame().frame != last) {
                    QEventLoop arrived;
                    QObject::connect(&player, &oryn::ViewerPlayer::frameReady, &arrived, [&] {
                        if (player.currentFrame().frame == last)
                            arrived.quit();
                    });
                    QTimer::singleShot(kFrameArrivesMs, &arrived, &QEventLoop::quit);
                    arrived.exec();
                }
                shown = player.renderedCount() - before;
                dropped = std::max(dropped, last - shown);
                return true;
            }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(QStringLiteral("ffmpeg"),
                                                            QStringList{"-nostdin", "-v", "error"} + peerArguments
                                                                + QStringList{"-f", "null", "-"}));
        }
        state.SetIterationTime(ours.medianWall());
    }
    state.counters["frames_shown"] = double(shown);
    state.counters["frames_dropped"] = double(dropped);
    const QString coresNote =
        cores.ok ? QStringLiteral("on 2 cores") : QStringLiteral("on all cores (affinity refused)");
    const QString loadNote = otherPrograms > 0
        ? QStringLiteral(", %1 other programs spinning on them at the normal level").arg(load.running())
        : QString();
    bench::printComparison(QStringLiteral("Viewer playback %1, 1/2 preview scale, %2 s, %3%4")
                               .arg(label)
                               .arg(kPlayMs / 1000.0)
                               .arg(coresNote, loadNote),
                           ours, {ffmpeg}, goals, loadBefore,
                           QStringLiteral("frames shown %1, dropped %2").arg(shown).arg(dropped));
    // Dropped frames count only where the two cores were had.
    const QString goal = otherPrograms > 0
        ? QStringLiteral("Viewer preview %1 on 2 cores under load: frames dropped <= 0").arg(label)
        : QStringLiteral("Viewer preview %1 on 2 cores: frames dropped <= 0").arg(label);
    if (cores.ok && load.running() == otherPrograms)
        bench::judgeAtMost(goal, double(dropped), 0.0, QStringLiteral("frames"));
    else
        bench::recordGoal(goal, QStringLiteral("this process may not keep to two cores"), bench::Verdict::notMeasured);
    std::printf("%s\n", qPrintable(bench::goalLine(goal)));
    if (scopesShown) {
        state.counters["gui_stall_ms"] = longestStallMs;
        state.counters["gui_stall_cpu_ms"] = longestStallCpuMs;
        // The GUI thread's own CPU between two ticks: on two shared cores the late tick
        // also holds the time the core was given to the other programs.
        const QString stall = QStringLiteral("Viewer preview %1 with scopes: GUI-thread stall <= 16 ms").arg(label);
        bench::judgeAtMost(stall, longestStallCpuMs, 16.0, bench::cpuMsBesideWall(longestStallMs));
        std::printf("%s\n", qPrintable(bench::goalLine(stall)));
    }
    std::fflush(stdout);
}

void playback(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const QString file = clip(width, height);
    // The programme is as long as the peer reads, so both sides decode the same
    // pictures: the player's read-ahead (a few pictures decoded and drawn beyond
    // the playhead) does not run on past the peer's last frame.
    const int seconds = bench::pick(5, 1);
    auto [asset, c] = oneClip(file, width, height, seconds * 30);
    oryn::Effect grade;
    grade.type = oryn::EffectTypeName::colorGrade;
    grade.parameters = {{QStringLiteral("exposure"), oryn::CodableValue(10)},
                        {QStringLiteral("saturation"), oryn::CodableValue(20)}};
    c.editDetails().effects = {grade};
    const oryn::Timeline timeline = timelineOf(c, seconds * 30);
    measurePlayback(state, timeline, {{asset.id, asset}}, QSize(width, height),
                    QStringLiteral("%1x%2p30").arg(width).arg(height),
                    {"-re", "-t", QString::number(seconds), "-i", file, "-vf", "eq=brightness=0.05:saturation=1.2"});
}
// The 2160p30 graded preview while two other programs keep both cores busy at
// the normal level: the viewer's threads run at that level too, so they get
// their share and drop no frame; only background work is lowered.
void PreviewUnderLoad2160p(benchmark::State& state)
{
    const int width = bench::pick(3840, 1280), height = bench::pick(2160, 720);
    const QString file = clip(width, height);
    const int seconds = bench::pick(5, 1);
    auto [asset, c] = oneClip(file, width, height, seconds * 30);
    oryn::Effect grade;
    grade.type = oryn::EffectTypeName::colorGrade;
    grade.parameters = {{QStringLiteral("exposure"), oryn::CodableValue(10)},
                        {QStringLiteral("saturation"), oryn::CodableValue(20)}};
    c.editDetails().effects = {grade};
    const oryn::Timeline timeline = timelineOf(c, seconds * 30);
    measurePlayback(
        state, timeline, {{asset.id, asset}}, QSize(width, height), QStringLiteral("%1x%2p30").arg(width).arg(height),
        {"-re", "-t", QString::number(seconds), "-i", file, "-vf", "eq=brightness=0.05:saturation=1.2"}, false, 2);
}
BENCHMARK(PreviewUnderLoad2160p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A smoke run plays its 1080p case at 360p and its 2160p case at 720p: making the
// clips costs more than the case.
BENCHMARK(playback)
    ->Args(bench::pick<std::vector<int64_t>>({1920, 1080}, {640, 360}))
    ->Args(bench::pick<std::vector<int64_t>>({3840, 2160}, {1280, 720}))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
[[maybe_unused]] const bool playbackIsHeadline = oryn::bench::headline({"playback/3840/2160"});

// P1: 1080p30 with a grade, two LUTs of the stack and a secondary, with the scopes
// shown, against ffmpeg grading (eq) and applying the same two looks (lut3d,
// tetrahedral) at real-time pace.
void P1_Play1080pColourChain(benchmark::State& state)
{
    const QString file = clip(frameSize().width(), frameSize().height());
    auto [asset, c] = oneClip(file, frameSize().width(), frameSize().height(), gradedClipSeconds() * 30);
    QStringList cubes;
    if (!bench::addColourChain(c, cubes)) {
        state.SkipWithError("the built-in looks are not there");
        return;
    }
    const oryn::Timeline timeline = timelineOf(c, gradedClipSeconds() * 30);
    const QString filter = bench::colourChainFilter(cubes);
    measurePlayback(state, timeline, {{asset.id, asset}}, frameSize(),
                    QStringLiteral("1080p30 grade + two LUTs + secondary"),
                    {"-re", "-t", QString::number(bench::pick(5, 1)), "-i", file, "-vf", filter}, true);
}
BENCHMARK(P1_Play1080pColourChain)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Four stacked 1080p30 layers, the storyline graded and three lanes scaled into
// quarters (as the four-layer export case), against ffmpeg decoding the four
// streams, scaling, grading and overlaying them at real-time pace.
void playbackFourLayers(benchmark::State& state)
{
    const int seconds = clipSeconds();
    const QStringList clips = viewerClips(4, seconds);
    const bench::BenchTimeline four = bench::fourLayerTimeline(clips, seconds, frameSize());
    QStringList peer;
    const QString length = QString::number(bench::pick(5, 1));
    for (int lane = 0; lane < 4; ++lane)
        peer << "-re"
             << "-t" << length << "-i" << clips[lane];
    peer << "-filter_complex"
         << QStringLiteral("[0:v]eq=brightness=0.05:saturation=1.2[l0];[1:v]scale=960:540[l1];[2:v]scale=960:540[l2];"
                           "[3:v]scale=960:540[l3];[l0][l1]overlay=0:0[o1];[o1][l2]overlay=960:0[o2];"
                           "[o2][l3]overlay=0:540,scale=960:540[v]")
         << "-map"
         << "[v]";
    measurePlayback(state, four.timeline, four.assets, frameSize(), QStringLiteral("four 1080p30 layers + grade"),
                    peer);
}
BENCHMARK(playbackFourLayers)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// P2: a 1080p30 clip with the grade, a colour board (all three modes), colour
// wheels, RGB and luma curves and hue/saturation curves, played on two cores at
// half size; the peer decodes and grades the same media with eq, colorbalance,
// curves and hue at real-time pace.
oryn::CodableValue curvePoints(std::initializer_list<std::pair<double, double>> xy)
{
    oryn::CodableValue::Array out;
    for (const auto& [x, y] : xy)
        out.append(oryn::CodableValue(oryn::CodableValue::Object{{QStringLiteral("x"), oryn::CodableValue(x)},
                                                                 {QStringLiteral("y"), oryn::CodableValue(y)}}));
    return oryn::CodableValue(out);
}

oryn::CodableValue boardPucks(const QString& mode, double x, double y)
{
    oryn::CodableValue::Array out;
    for (const QString& tonal : {QStringLiteral("Master"), QStringLiteral("Shadows"), QStringLiteral("Midtones"),
                                 QStringLiteral("Highlights")}) {
        const bool moved = tonal == QStringLiteral("Midtones");
        out.append(oryn::CodableValue(
            oryn::CodableValue::Object{{QStringLiteral("id"), oryn::CodableValue(mode + u'-' + tonal)},
                                       {QStringLiteral("tonal"), oryn::CodableValue(tonal)},
                                       {QStringLiteral("x"), oryn::CodableValue(moved ? x : 0.5)},
                                       {QStringLiteral("y"), oryn::CodableValue(moved ? y : 0.5)},
                                       {QStringLiteral("isActive"), oryn::CodableValue(false)}}));
    }
    return oryn::CodableValue(out);
}

QList<oryn::Effect> gradingStack()
{
    using oryn::CodableValue;
    oryn::Effect grade = bench::benchGrade();
    grade.id = QStringLiteral("grade");
    grade.parameters.insert(
        QStringLiteral("curves"),
        CodableValue(CodableValue::Object{{QStringLiteral("R"), curvePoints({{0, 0.05}, {0.5, 0.55}, {1, 0.95}})},
                                          {QStringLiteral("G"), curvePoints({{0, 0}, {0.5, 0.5}, {1, 1}})},
                                          {QStringLiteral("B"), curvePoints({{0, 0.1}, {0.6, 0.55}, {1, 0.9}})},
                                          {QStringLiteral("Luma"), curvePoints({{0, 0}, {0.4, 0.45}, {1, 1}})}}));
    grade.parameters.insert(
        QStringLiteral("hsl_curves"),
        CodableValue(CodableValue::Object{{QStringLiteral("H vs S"), curvePoints({{0, 0.6}, {0.5, 0.4}, {1, 0.6}})},
                                          {QStringLiteral("L vs S"), curvePoints({{0, 0.4}, {1, 0.6}})}}));
    oryn::Effect board;
    board.id = QStringLiteral("board");
    board.type = oryn::EffectTypeName::colorBoard;
    board.parameters.insert(QStringLiteral("pucksByMode"),
                            CodableValue(CodableValue::Object{
                                {QStringLiteral("Color"), boardPucks(QStringLiteral("Color"), 0.6, 0.6)},
                                {QStringLiteral("Saturation"), boardPucks(QStringLiteral("Saturation"), 0.5, 0.6)},
                                {QStringLiteral("Exposure"), boardPucks(QStringLiteral("Exposure"), 0.5, 0.55)}}));
    oryn::Effect wheels;
    wheels.id = QStringLiteral("wheels");
    wheels.type = oryn::EffectTypeName::colorWheels;
    for (const auto& [key, value] : {std::pair{"shadows_hue", 200.0},
                                     {"shadows_sat", 0.2},
                                     {"midtones_brightness", 0.1},
                                     {"highlights_hue", 40.0},
                                     {"highlights_sat", 0.15}})
        wheels.parameters.insert(QString::fromLatin1(key), CodableValue(value));
    return {grade, board, wheels};
}

void P2_Play1080pGrading(benchmark::State& state)
{
    const QString media = clip(frameSize().width(), frameSize().height());
    oryn::MediaAsset asset;
    asset.id = QStringLiteral("graded");
    asset.filePath = media;
    asset.frameRate = 30;
    asset.durationFrames = gradedClipSeconds() * 30;
    asset.width = frameSize().width();
    asset.height = frameSize().height();
    oryn::Clip c;
    c.id = QStringLiteral("c");
    c.assetId = asset.id;
    c.durationFrames = asset.durationFrames;
    c.sourceOutFrame = asset.durationFrames;
    c.editDetails().effects = gradingStack();
    oryn::Timeline timeline;
    timeline.frameRate = 30;
    timeline.primaryStoryline = {c};
    timeline.durationFrames = asset.durationFrames;
    const QStringList peer{"-re",
                           "-t",
                           QString::number(bench::pick(5, 1)),
                           "-i",
                           media,
                           "-vf",
                           "scale=960:540,eq=brightness=0.05:contrast=1.1:saturation=1.2,"
                           "colorbalance=bs=0.1:rh=0.05,curves=r='0/0.05 0.5/0.55 1/0.95':b='0/0.1 0.6/0.55 1/0.9',"
                           "hue=s=1.1"};
    measurePlayback(state, timeline, {{asset.id, asset}}, frameSize(), QStringLiteral("1080p30 grading"), peer);
}
BENCHMARK(P2_Play1080pGrading)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// P4: 1080p30 cuts joined by wipes, pushes, a cross blur and a page curl (one
// every second, 0.5 s long, centred on the cut), against ffmpeg's xfade chain on
// the same media at real-time pace.
void P4_Play1080pTransitions(benchmark::State& state)
{
    const char* kinds[][2] = {{"wipe_left", "wipeleft"},  {"push_left", "slideleft"}, {"cross_blur", "fade"},
                              {"page_curl", "wiperight"}, {"wipe_up", "wipeup"},      {"push_right", "slideright"}};
    const int cuts = bench::pick(6, 2);
    // Each cut shows its clip's second second: a smoke run's clips are the 2 s ones
    // the other cases make.
    const int mediaSeconds = bench::pick(3, 2);
    const QStringList media = viewerClips(3, mediaSeconds);
    QHash<QString, oryn::MediaAsset> assets;
    for (qsizetype i = 0; i < media.size(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("m%1").arg(i);
        asset.filePath = media[i];
        asset.frameRate = 30;
        asset.durationFrames = qint64(mediaSeconds) * 30;
        asset.width = frameSize().width();
        asset.height = frameSize().height();
        assets.insert(asset.id, asset);
    }
    oryn::Timeline timeline;
    timeline.frameRate = 30;
    QStringList peer;
    QString graph, video = QStringLiteral("s0");
    for (int i = 0; i < cuts; ++i) {
        oryn::Clip c;
        c.id = QStringLiteral("c%1").arg(i);
        c.assetId = QStringLiteral("m%1").arg(i % media.size());
        c.timelineStartFrame = qint64(i) * 30;
        c.durationFrames = 30;
        c.sourceInFrame = 30;
        c.sourceOutFrame = 60;
        if (i + 1 < cuts) {
            oryn::TransitionEffect t;
            t.type = QString::fromLatin1(kinds[i % 6][0]);
            t.durationFrames = 15;
            c.editDetails().transitionOut = t;
        }
        timeline.primaryStoryline.append(c);
        const double from = i > 0 ? 0.75 : 1.0, to = i + 1 < cuts ? 2.25 : 2.0;
        peer << "-re"
             << "-i" << media[i % media.size()];
        graph += QStringLiteral("[%1:v]trim=%2:%3,setpts=PTS-STARTPTS[s%1];").arg(i).arg(from).arg(to);
        if (i > 0) {
            graph += QStringLiteral("[%1][s%2]xfade=transition=%3:duration=0.5:offset=%4[v%2];")
                         .arg(video)
                         .arg(i)
                         .arg(QLatin1String(kinds[(i - 1) % 6][1]))
                         .arg(i - 0.25);
            video = QStringLiteral("v%1").arg(i);
        }
    }
    timeline.durationFrames = qint64(cuts) * 30;
    graph += QStringLiteral("[%1]scale=960:540[v]").arg(video);
    peer << "-filter_complex" << graph << "-map"
         << "[v]";
    measurePlayback(state, timeline, assets, frameSize(), QStringLiteral("1080p30 transitions"), peer);
}
BENCHMARK(P4_Play1080pTransitions)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// P6: a shaky 1080p30 clip stabilised with its rolling shutter corrected, played
// after its stabilisation pass has run (as once the viewer's first pass is done),
// against ffmpeg applying vidstabtransform to the same clip at real-time pace.
void P6_Play1080pStabilized(benchmark::State& state)
{
    // The pass measures every frame before playing: a smoke run's clip is 1 s.
    const int seconds = bench::pick(clipSeconds(), 1);
    const QSize size = frameSize();
    const QString file = fixtures().make(
        QStringLiteral("viewer_play_shaky_%1x%2_%3s_v2.mp4").arg(size.width()).arg(size.height()).arg(seconds),
        [=](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f",
                 "lavfi",
                 "-i",
                 QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3,"
                                "crop=%4:%5:x='40+40*sin(n*0.9)*cos(n*0.13)':"
                                "y='40+40*sin(n*0.7+1)*cos(n*0.11)'")
                     .arg(size.width() + 80)
                     .arg(size.height() + 80)
                     .arg(seconds)
                     .arg(size.width())
                     .arg(size.height()),
                 "-f",
                 "lavfi",
                 "-i",
                 QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
                 "-c:v",
                 "libx264",
                 "-preset",
                 "veryfast",
                 "-g",
                 "60",
                 "-pix_fmt",
                 "yuv420p",
                 "-c:a",
                 "aac",
                 "-ac",
                 "2",
                 "-shortest",
                 out});
        });
    auto [asset, c] = oneClip(file, size.width(), size.height(), seconds * 30);
    asset.frameRate = 30;
    asset.durationFrames = seconds * 30;
    c.sourceOutFrame = c.durationFrames;
    oryn::Effect steady;
    steady.id = QStringLiteral("stabilization_c");
    steady.type = oryn::EffectTypeName::stabilization;
    steady.parameters = {{QStringLiteral("enabled"), oryn::CodableValue(1.0)},
                         {QStringLiteral("rollingShutterCorrection"), oryn::CodableValue(1.0)}};
    c.editDetails().effects = {steady};
    const oryn::Timeline timeline = timelineOf(c, c.durationFrames);
    // The pass first, as the viewer's own request would have run it.
    oryn::StabilizationPassSource source{file, 0, double(seconds), {}};
    if (!oryn::StabilizationPasses::shared().measureHere(source)) {
        state.SkipWithError("the stabilisation pass failed");
        return;
    }
    // The peer's own motion pass, only where the peer plays.
    QTemporaryDir dir;
    const QString trf = dir.filePath(QStringLiteral("motions.trf"));
    if (bench::peers())
        MediaFixtures::ffmpeg(
            {"-i", file, "-vf", QStringLiteral("vidstabdetect=result=%1").arg(trf), "-f", "null", "-"});
    measurePlayback(
        state, timeline, {{asset.id, asset}}, size, QStringLiteral("1080p30 stabilised, rolling shutter corrected"),
        {"-re", "-t", QString::number(bench::pick(5, 1)), "-i", file, "-vf",
         QStringLiteral("vidstabtransform=input=%1:smoothing=12:optzoom=1:crop=black,scale=960:540").arg(trf)});
}
BENCHMARK(P6_Play1080pStabilized)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// P5: three 1080p30 layers on two cores: a background, a clip multiplied over it
// at 60 % and a keyed green-screen layer, against ffmpeg's blend, chromakey and
// overlay on the same media at real-time pace.
void P5_Play1080pLayers(benchmark::State& state)
{
    const int seconds = clipSeconds();
    const QStringList media = viewerClips(2, seconds);
    const QString green = bench::greenScreenClip(seconds, frameSize());
    QHash<QString, oryn::MediaAsset> assets;
    const QStringList files{media[0], media[1], green};
    for (qsizetype i = 0; i < files.size(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("m%1").arg(i);
        asset.filePath = files[i];
        asset.frameRate = 30;
        asset.durationFrames = qint64(seconds) * 30;
        asset.width = frameSize().width();
        asset.height = frameSize().height();
        assets.insert(asset.id, asset);
    }
    oryn::Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = qint64(seconds) * 30;
    for (int lane = 0; lane < 3; ++lane) {
        oryn::Clip c;
        c.id = QStringLiteral("l%1").arg(lane);
        c.assetId = QStringLiteral("m%1").arg(lane);
        c.durationFrames = timeline.durationFrames;
        c.sourceOutFrame = c.durationFrames;
        c.layerIndex = lane;
        if (lane == 1) {
            c.editDetails().transform.blendMode = QStringLiteral("Multiply");
            c.editDetails().transform.opacity = 0.6;
        }
        if (lane == 2) {
            oryn::KeyerParams key;
            key.keyHue = 135;
            key.hueRange = 30;
            key.softness = 0.05;
            c.editDetails().effects.append(key.toEffect());
        }
        (lane == 0 ? timeline.primaryStoryline : timeline.connectedClips).append(c);
    }
    const QString length = QString::number(bench::pick(5, 1));
    QStringList peer;
    for (const QString& file : files)
        peer << "-re"
             << "-t" << length << "-i" << file;
    peer << "-filter_complex"
         << QStringLiteral("[1:v]format=gbrp[m];[0:v]format=gbrp[b];"
                           "[m][b]blend=all_mode=multiply:all_opacity=0.6,format=yuv420p[mb];"
                           "[2:v]chromakey=color=0x14B43C:similarity=0.12:blend=0.03[k];"
                           "[mb][k]overlay,scale=960:540[v]")
         << "-map"
         << "[v]";
    measurePlayback(state, timeline, assets, frameSize(), QStringLiteral("three 1080p30 layers, key and blend"), peer);
}
BENCHMARK(P5_Play1080pLayers)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// P3: a 1080p30 clip moving and growing along keyframed curves, then a clip whose
// speed ramps from half to one and a half with frame blending, against ffmpeg
// scaling and moving one stream and blending neighbouring frames of the other at
// real-time pace.
void P3_Play1080pMotion(benchmark::State& state)
{
    const int seconds = clipSeconds();
    const QStringList media = viewerClips(2, seconds);
    QHash<QString, oryn::MediaAsset> assets;
    for (qsizetype i = 0; i < media.size(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("m%1").arg(i);
        asset.filePath = media[i];
        asset.frameRate = 30;
        asset.durationFrames = seconds * 30;
        asset.width = frameSize().width();
        asset.height = frameSize().height();
        assets.insert(asset.id, asset);
    }
    const qint64 half = qint64(seconds) * 15;
    oryn::Clip moving;
    moving.id = QStringLiteral("moving");
    moving.assetId = QStringLiteral("m0");
    moving.durationFrames = half;
    moving.sourceOutFrame = half;
    oryn::CodableValue::Array curves;
    for (const auto& [param, from, to] : {std::tuple{oryn::AnimatableParam::positionX, -300.0, 300.0},
                                          std::tuple{oryn::AnimatableParam::scale, 80.0, 140.0},
                                          std::tuple{oryn::AnimatableParam::rotation, 0.0, 15.0}}) {
        oryn::AnimCurve curve;
        curve.param = param;
        curve.keyframes = {oryn::AnimKeyframe{QStringLiteral("a"), 0, from, oryn::InterpolationType::ease},
                           oryn::AnimKeyframe{QStringLiteral("b"), 1, to, oryn::InterpolationType::ease}};
        curves.append(oryn::storedForm(curve));
    }
    oryn::Effect animation;
    animation.id = QStringLiteral("anim");
    animation.type = oryn::EffectTypeName::videoAnimation;
    animation.parameters.insert(QStringLiteral("curves"), oryn::CodableValue(curves));
    moving.editDetails().effects = {animation};
    oryn::Clip ramped;
    ramped.id = QStringLiteral("ramped");
    ramped.assetId = QStringLiteral("m1");
    ramped.timelineStartFrame = half;
    ramped.durationFrames = half;
    ramped.sourceOutFrame = half;
    QList<oryn::SpeedRampPoint> points;
    for (const auto& [at, speed] : {std::pair{0.0, 0.5}, std::pair{1.0, 1.5}}) {
        oryn::SpeedRampPoint p;
        p.normalizedTime = at;
        p.speedFactor = speed;
        points.append(p);
    }
    oryn::Effect ramp;
    ramp.id = QStringLiteral("ramp");
    ramp.type = oryn::EffectTypeName::speedRamp;
    ramp.parameters.insert(QStringLiteral("pointsJSON"),
                           oryn::CodableValue(QString::fromUtf8(oryn::encodeValue(points).value_or("[]"))));
    ramped.editDetails().effects = {ramp};
    ramped.editDetails().retimerQuality = oryn::RetimerQuality::frameBlend;
    oryn::Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = 2 * half;
    timeline.primaryStoryline = {moving, ramped};
    const QString length = QString::number(bench::pick(5, 1) / 2.0);
    const QStringList peer{
        "-re",
        "-t",
        length,
        "-i",
        media[0],
        "-re",
        "-t",
        length,
        "-i",
        media[1],
        "-filter_complex",
        QStringLiteral("color=c=black:s=1920x1080:r=30:d=%1[bg];[0:v]scale=960:540,rotate=a=t/20:c=black[fg];"
                       "[bg][fg]overlay=x='480+100*t':y=270:shortest=1,scale=960:540[ms];"
                       "[1:v]tblend=all_mode=average,scale=960:540[r];[ms][r]concat=n=2[v]")
            .arg(length),
        "-map",
        "[v]"};
    measurePlayback(state, timeline, assets, frameSize(), QStringLiteral("1080p30 keyframed motion + blended ramp"),
                    peer);
}
BENCHMARK(P3_Play1080pMotion)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// P7: a 1080p30 clip with a film look (grain, halation, vignette) and a lens
// correction, played on two cores; the peer runs lenscorrection, gblur screened
// back, vignette and temporal noise on the same media at real-time pace.
void P7_Play1080pLooks(benchmark::State& state)
{
    const int seconds = clipSeconds();
    const QString file = viewerClips(1, seconds).value(0);
    auto [asset, c] = oneClip(file, frameSize().width(), frameSize().height(), seconds * 30);
    asset.frameRate = 30;
    asset.durationFrames = seconds * 30;
    c.sourceOutFrame = c.durationFrames;
    c.editDetails().effects = bench::filmLookAndLens({});
    const oryn::Timeline timeline = timelineOf(c, c.durationFrames);
    measurePlayback(state, timeline, {{asset.id, asset}}, frameSize(),
                    QStringLiteral("1080p30 film look + lens correction"),
                    {"-re", "-t", QString::number(bench::pick(5, 1)), "-i", file, "-vf",
                     QStringLiteral("scale=960:540,format=gbrp,lenscorrection=k1=-0.1:i=bilinear,split[p][q];"
                                    "[q]gblur=sigma=15[h];[p][h]blend=all_mode=screen:all_opacity=0.3,vignette,"
                                    "noise=alls=8:allf=t")});
}
BENCHMARK(P7_Play1080pLooks)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// Real-time playback on two pinned cores: frames dropped count only with nothing else running.
[[maybe_unused]] const bool viewerCasesRunAlone =
    oryn::bench::runAlone({"playback", "PreviewUnderLoad2160p", "P1_Play1080pColourChain", "playbackFourLayers",
                           "P2_Play1080pGrading", "P4_Play1080pTransitions", "P6_Play1080pStabilized",
                           "P5_Play1080pLayers", "P3_Play1080pMotion", "P7_Play1080pLooks"});

} // namespace
