// Movie export, grading and seeking against the ffmpeg CLI and MLT's melt on the
// same generated media, with the same encoder settings and the same grade. Each
// comparison runs the three in interleaved rounds, checks every output (exit
// status, frame count, duration) and prints CPU and wall medians, the ratios, the
// load average and each goal as met or not (see BenchHarness.h).
//
// Media is made with the ffmpeg CLI on first use and cached next to the program.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "ExportRounds.h"
#include "HeadlineSet.h"
#include "SameWork.h"

#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/TitleFonts.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include "../tests/support/MediaFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using oryn::test::MediaFixtures;
namespace bench = oryn::bench;
using bench::benchGrade;
using bench::cameraClips;
using bench::exportRequest;
using bench::fixtures;
using bench::gradeCube;
using bench::graphRequest;

constexpr int kFps = 30;
constexpr double kDissolveSeconds = 0.5; // the exporter's longest dissolve

/// The clips of the W cases: six of 10 s; in a smoke run two of 1 s, the least
/// that still holds a cut and a dissolve, so that each case (ours and both peers
/// encoding it) takes seconds rather than a minute on a busy machine.
int clipCount()
{
    return bench::pick(6, 2);
}

int clipSeconds()
{
    return bench::pick(10, 1);
}

/// The sources' frame: 1080p, or in a smoke run 960 x 540, still larger than the
/// smoke run's exports (see bench::runExport) so that they are scaled as 1080p
/// sources are, at a quarter of the cost to make and decode.
QSize sourceSize()
{
    return bench::pick(QSize(1920, 1080), QSize(960, 540));
}

/// `count` different camera clips of `seconds` at sourceSize().
QStringList sources(int count, int seconds)
{
    return cameraClips(count, seconds, sourceSize().width(), sourceSize().height());
}

/// Six (or in a smoke run two) different 1080p30 clips of `clipSeconds()` each.
QStringList sixClips()
{
    return sources(clipCount(), clipSeconds());
}

// The encoder settings the exporter picks (see bench::peerMaxRate).
struct PeerSettings {
    qint64 maxRate = 0;
};

PeerSettings peerSettings(double programmeSeconds)
{
    return {bench::peerMaxRate(programmeSeconds)};
}

QStringList ffmpegEncoderArguments(const PeerSettings& s)
{
    return bench::peerEncoderArguments(s.maxRate);
}

QStringList meltConsumer(const QString& out, const PeerSettings& s)
{
    // real_time=-1: one rendering thread that never drops frames (as ours).
    return {"-consumer",
            QStringLiteral("avformat:") + out,
            "vcodec=libx264",
            "preset=medium",
            "crf=18",
            QStringLiteral("maxrate=%1").arg(s.maxRate),
            QStringLiteral("bufsize=%1").arg(s.maxRate),
            "pix_fmt=yuv420p",
            "acodec=aac",
            "ab=192k",
            "ar=48000",
            "channels=2",
            "movflags=+faststart",
            "real_time=-1"};
}

bool meltAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("melt")).isEmpty();
}

// One export comparison: ours, the ffmpeg CLI and melt (when installed), run in
// interleaved rounds so that a busy moment on the machine hurts all three alike.
// Every output must hold `frames` frames over `seconds`. ORYN_BENCH_ROUNDS sets
// the rounds (3); ORYN_BENCH_ONLY_OURS=1 (or a smoke run) times our export alone.
struct Comparison {
    QString name;
    QString folder;
    bool dissolvesAndGrades = false;
    bool reversed = false;
    QStringList clips;
    double clipSeconds = 0;
    std::optional<QSize> renderSize; ///< the preset's (1080p) when none
    QStringList ffmpegArguments; ///< without the output file
    QStringList meltArguments; ///< without the consumer
    PeerSettings peer;
    qint64 frames = 0;
    double seconds = 0;
    std::vector<bench::Goal> goals;
    QString notes;
    /// Our export of the work, when it is not a programme of `clips` (a timeline).
    std::function<oryn::TimelineExportRequest(const QString& out)> request;
};

void compare(benchmark::State& state, const Comparison& c)
{
    const int rounds = bench::rounds(3);
    const bool withPeers = bench::peers();
    const bool withMelt = withPeers && meltAvailable() && !c.meltArguments.isEmpty();
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}},
            melt{QStringLiteral("melt"), {}};
        auto checked = [&](bench::Run run, const QString& out) {
            return bench::checkedMovie(std::move(run), out, c.frames, c.seconds);
        };
        for (int round = 0; !bench::roundsSettled(round, rounds, {&ours, &ffmpeg, &melt}, c.goals); ++round) {
            const QString ourOut = c.folder + QStringLiteral("/oryn.mp4");
            bench::Run ourRun = bench::measureInProcess([&] {
                auto request = c.request
                    ? c.request(ourOut)
                    : exportRequest(c.clips, c.clipSeconds, ourOut, c.dissolvesAndGrades, c.reversed);
                request.renderSizeOverride = c.renderSize;
                const auto result = bench::runExport(request);
                if (!result)
                    std::printf("oryn export failed: %s\n", qPrintable(result.error().description()));
                return bool(result);
            });
            if (!withPeers) {
                ours.runs.push_back(checked(std::move(ourRun), ourOut));
                continue;
            }
            // A ratio holds only for the same work: one encoder, preset, rate control
            // and cap, one picture size and pixel format, one colour conversion
            // (checked from the movies).
            const QString ffOut = c.folder + QStringLiteral("/ffmpeg.mp4");
            bench::Run ffRun = bench::measureProcess(QStringLiteral("ffmpeg"),
                                                     QStringList{"-nostdin", "-v", "error", "-y"} + c.ffmpegArguments
                                                         + QStringList{ffOut});
            bench::checkSameWork(ourRun, ourOut, ffRun, ffOut, true);
            if (withMelt) {
                const QString meltOut = c.folder + QStringLiteral("/melt.mp4");
                bench::Run meltRun =
                    bench::measureProcess(QStringLiteral("melt"), c.meltArguments + meltConsumer(meltOut, c.peer));
                bench::checkSameWork(ourRun, ourOut, meltRun, meltOut, true);
                melt.runs.push_back(checked(std::move(meltRun), meltOut));
            }
            ffmpeg.runs.push_back(checked(std::move(ffRun), ffOut));
            ours.runs.push_back(checked(std::move(ourRun), ourOut));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_cpu_s"] = ours.medianCpu();
        }
        // Peers that did not run are still named: their goals read "not run".
        std::vector<bench::Tool> peers{ffmpeg};
        if (meltAvailable() && !c.meltArguments.isEmpty())
            peers.push_back(melt);
        bench::printComparison(c.name, ours, peers, c.goals, loadBefore, c.notes);
    }
}

// W1: six 10 s clips cut end to end into a 60 s H.264/AAC MP4.
void W1_Export60sSixClips(benchmark::State& state)
{
    QTemporaryDir dir;
    Comparison c;
    c.name = QStringLiteral("W1 60 s, six cuts");
    c.folder = dir.path();
    c.clips = sixClips();
    c.clipSeconds = clipSeconds();
    c.peer = peerSettings(clipCount() * clipSeconds());
    QString graph;
    for (int i = 0; i < clipCount(); ++i) {
        c.ffmpegArguments << "-i" << c.clips[i];
        graph += QStringLiteral("[%1:v][%1:a]").arg(i);
    }
    graph += QStringLiteral("concat=n=%1:v=1:a=1[v][a]").arg(clipCount());
    c.ffmpegArguments << "-filter_complex" << graph << "-map"
                      << "[v]"
                      << "-map"
                      << "[a]";
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);
    c.meltArguments = QStringList{"-quiet", "-profile", "atsc_1080p_30"} + c.clips;
    c.frames = clipCount() * clipSeconds() * kFps;
    c.seconds = clipCount() * clipSeconds();
    c.goals = {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0},
               {QStringLiteral("melt"), QStringLiteral("cpu"), 1.0}};
    compare(state, c);
}
BENCHMARK(W1_Export60sSixClips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// The exports' headline case: it measures against both peers (ffmpeg and melt).
[[maybe_unused]] const bool w1Export60sSixClipsIsHeadline = oryn::bench::headline({"W1_Export60sSixClips"});

// W2: the same clips with a dissolve between each pair and a grade on every clip.
void W2_Export60sDissolvesAndGrades(benchmark::State& state)
{
    QTemporaryDir dir;
    Comparison c;
    c.name = QStringLiteral("W2 dissolves + grades");
    c.folder = dir.path();
    c.dissolvesAndGrades = true;
    c.clips = sixClips();
    c.clipSeconds = clipSeconds();
    const double programme = clipCount() * clipSeconds() - (clipCount() - 1) * kDissolveSeconds;
    c.peer = peerSettings(programme);
    // The peers grade with our grade as a 3D table (trilinear or tetrahedral lookup
    // instead of our per-pixel arithmetic; both work on RGB converted from YUV).
    const QString cube = gradeCube(dir.path());
    QString graph;
    for (int i = 0; i < clipCount(); ++i) {
        c.ffmpegArguments << "-i" << c.clips[i];
        graph += QStringLiteral("[%1:v]lut3d=file=%2[g%1];").arg(i).arg(cube);
    }
    QString video = QStringLiteral("g0"), audio = QStringLiteral("0:a");
    for (int i = 1; i < clipCount(); ++i) {
        const double offset = i * (clipSeconds() - kDissolveSeconds);
        graph += QStringLiteral("[%1][g%2]xfade=transition=fade:duration=%3:offset=%4[v%2];")
                     .arg(video)
                     .arg(i)
                     .arg(kDissolveSeconds)
                     .arg(offset);
        graph += QStringLiteral("[%1][%2:a]acrossfade=d=%3[a%2];").arg(audio).arg(i).arg(kDissolveSeconds);
        video = QStringLiteral("v%1").arg(i);
        audio = QStringLiteral("a%1").arg(i);
    }
    graph.chop(1);
    c.ffmpegArguments << "-filter_complex" << graph << "-map" << QStringLiteral("[%1]").arg(video) << "-map"
                      << QStringLiteral("[%1]").arg(audio);
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);

    c.meltArguments = {"-quiet", "-profile", "atsc_1080p_30"};
    const int mixFrames = int(kDissolveSeconds * kFps);
    for (int i = 0; i < clipCount(); ++i) {
        c.meltArguments << c.clips[i] << "-attach-clip"
                        << "avfilter.lut3d" << QStringLiteral("av.file=%1").arg(cube);
        if (i > 0)
            c.meltArguments << "-mix" << QString::number(mixFrames) << "-mixer"
                            << "luma"
                            << "-mixer"
                            << "mix:-1";
    }
    c.frames = qint64(std::lround(programme * kFps));
    c.seconds = programme;
    c.goals = {{QStringLiteral("melt"), QStringLiteral("cpu"), 0.8}};
    c.notes = QStringLiteral("the peers' grade is ours sampled into a 33-point 3D table");
    compare(state, c);
}
BENCHMARK(W2_Export60sDissolvesAndGrades)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// W3: the six clips each played backwards. Ours decodes a bounded window of each
// group of pictures forward and serves it backwards (a few times the decoding,
// little memory); ffmpeg's reverse filter decodes once but holds a whole clip in
// memory. Our reversed sound is silent; ffmpeg's sound plays forward, so both
// still encode the same amount of sound.
void W3_Export60sReversedClips(benchmark::State& state)
{
    QTemporaryDir dir;
    Comparison c;
    c.name = QStringLiteral("W3 60 s, six reversed clips");
    c.folder = dir.path();
    c.reversed = true;
    c.clips = sixClips();
    c.clipSeconds = clipSeconds();
    c.peer = peerSettings(clipCount() * clipSeconds());
    QString graph, inputs;
    for (int i = 0; i < clipCount(); ++i) {
        c.ffmpegArguments << "-i" << c.clips[i];
        graph += QStringLiteral("[%1:v]reverse[r%1];").arg(i);
        inputs += QStringLiteral("[r%1][%1:a]").arg(i);
    }
    graph += inputs + QStringLiteral("concat=n=%1:v=1:a=1[v][a]").arg(clipCount());
    c.ffmpegArguments << "-filter_complex" << graph << "-map"
                      << "[v]"
                      << "-map"
                      << "[a]";
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);
    c.frames = clipCount() * clipSeconds() * kFps;
    c.seconds = clipCount() * clipSeconds();
    c.goals = {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.5}};
    c.notes = QStringLiteral("ffmpeg's reverse filter buffers each whole clip; ours keeps at most 128 MB of pictures");
    compare(state, c);
}
BENCHMARK(W3_Export60sReversedClips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The four stacked layers as the export sheet renders them (its render graph at
// full size) with the storyline's sound.
oryn::TimelineExportRequest fourLayerRequest(const QStringList& clips, int seconds, const QString& out)
{
    const bench::BenchTimeline four = bench::fourLayerTimeline(clips, seconds, sourceSize());
    return graphRequest(four.timeline, four.assets, seconds, out, sourceSize());
}

void Export60sFourLayersGraded(benchmark::State& state)
{
    QTemporaryDir dir;
    Comparison c;
    c.name = QStringLiteral("60 s, four stacked layers + grade");
    c.folder = dir.path();
    c.clips = sixClips();
    c.clipSeconds = clipSeconds();
    c.peer = peerSettings(clipCount() * clipSeconds());
    const QString cube = gradeCube(dir.path());
    // The same work as one filtergraph: each layer's clips concatenated, the base
    // graded (our grade as a 3D table), the others scaled and overlaid.
    QString graph;
    for (int lane = 0; lane < 4; ++lane) {
        for (int i = 0; i < clipCount(); ++i) {
            c.ffmpegArguments << "-i" << c.clips[(i + lane) % clipCount()];
            graph += QStringLiteral("[%1:v]").arg(lane * clipCount() + i);
        }
        graph += QStringLiteral("concat=n=%1:v=1:a=0,").arg(clipCount());
        graph += lane == 0 ? QStringLiteral("lut3d=file=%1[l0];").arg(cube)
                           : QStringLiteral("scale=960:540[l%1];").arg(lane);
    }
    for (int i = 0; i < clipCount(); ++i)
        graph += QStringLiteral("[%1:a]").arg(i);
    graph += QStringLiteral("concat=n=%1:v=0:a=1[a];").arg(clipCount());
    graph += QStringLiteral("[l0][l1]overlay=0:0[o1];[o1][l2]overlay=960:0[o2];[o2][l3]overlay=0:540[v]");
    c.ffmpegArguments << "-filter_complex" << graph << "-map"
                      << "[v]"
                      << "-map"
                      << "[a]";
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);
    c.frames = clipCount() * clipSeconds() * kFps;
    c.seconds = clipCount() * clipSeconds();
    c.goals = {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.2}};
    c.notes = QStringLiteral("the peer's grade is ours sampled into a 33-point 3D table");
    const int seconds = clipSeconds();
    c.request = [clips = c.clips, seconds](const QString& out) { return fourLayerRequest(clips, seconds, out); };
    compare(state, c);
}
BENCHMARK(Export60sFourLayersGraded)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// W5: the six clips of W1 with three titles over them, one per third of the
// programme, each with a drop shadow and an outline (the text node of the
// picture engine), against ffmpeg's drawtext with border and shadow on the same
// font file, size and place, into the same encoder settings.
constexpr const char* kW5Titles[] = {"Harbour at dawn", "The fleet comes in", "Evening on the quay"};

oryn::TitleStyle w5Style()
{
    oryn::TitleStyle s;
    s.fontSize = 72;
    s.posY = 0.8;
    s.shadowEnabled = true;
    s.shadowBlur = 0; // drawtext's shadow is sharp
    s.shadowDistance = 4 * std::sqrt(2.0);
    s.shadowOpacity = 1;
    s.outlineEnabled = true;
    s.outlineWidth = 3;
    return s;
}

oryn::TimelineExportRequest titledRequest(const QStringList& clips, int seconds, const QString& out)
{
    oryn::Timeline timeline;
    timeline.frameRate = kFps;
    QHash<QString, oryn::MediaAsset> assets;
    const qint64 length = qint64(seconds) * kFps;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("clip-%1").arg(i);
        asset.filePath = clips[i];
        asset.frameRate = kFps;
        asset.durationFrames = length;
        asset.width = sourceSize().width();
        asset.height = sourceSize().height();
        assets.insert(asset.id, asset);
        oryn::Clip clip;
        clip.id = QStringLiteral("v%1").arg(i);
        clip.assetId = asset.id;
        clip.timelineStartFrame = i * length;
        clip.durationFrames = length;
        clip.sourceOutFrame = length;
        timeline.primaryStoryline.append(clip);
    }
    const qint64 total = length * clips.size();
    for (int t = 0; t < 3; ++t) {
        oryn::Clip title;
        title.id = QStringLiteral("t%1").arg(t);
        title.type = oryn::NLEClipType::title;
        title.layerIndex = 1;
        title.timelineStartFrame = total * t / 3;
        title.connectionFrame = title.timelineStartFrame;
        title.durationFrames = total * (t + 1) / 3 - title.timelineStartFrame;
        title.sourceOutFrame = title.durationFrames;
        title.editDetails().titleText = QString::fromLatin1(kW5Titles[t]);
        title.editDetails().effects = {w5Style().toEffect(QStringLiteral("style%1").arg(t))};
        timeline.connectedClips.append(title);
    }
    timeline.durationFrames = total;
    return graphRequest(timeline, assets, seconds, out);
}

QString fontFileOf(const QString& family)
{
    QProcess fc;
    fc.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"), family});
    fc.waitForFinished(600'000);
    return QString::fromLocal8Bit(fc.readAllStandardOutput()).trimmed();
}

void W5_Export60sTitles(benchmark::State& state)
{
    QTemporaryDir dir;
    Comparison c;
    c.name = QStringLiteral("W5 60 s, six cuts under three titles with shadow and outline");
    c.folder = dir.path();
    c.clips = sixClips();
    c.clipSeconds = clipSeconds();
    c.peer = peerSettings(clipCount() * clipSeconds());
    const QString font = fontFileOf(oryn::TitleFonts::resolvedFamily(w5Style().fontName));
    if (font.isEmpty()) {
        state.SkipWithError("no font file for the titles");
        return;
    }
    QString graph;
    for (int i = 0; i < clipCount(); ++i) {
        c.ffmpegArguments << "-i" << c.clips[i];
        graph += QStringLiteral("[%1:v][%1:a]").arg(i);
    }
    graph += QStringLiteral("concat=n=%1:v=1:a=1[cut][a];[cut]").arg(clipCount());
    const double total = clipCount() * clipSeconds();
    for (int t = 0; t < 3; ++t) {
        graph += QStringLiteral("drawtext=fontfile=%1:text='%2':fontsize=72:fontcolor=white:x=(w-text_w)/2:"
                                "y=h*0.8-text_h/2:borderw=3:bordercolor=black:shadowx=4:shadowy=4:"
                                "shadowcolor=black:enable='between(t,%3,%4)'")
                     .arg(font, QString::fromLatin1(kW5Titles[t]))
                     .arg(total * t / 3)
                     .arg(total * (t + 1) / 3);
        graph += t < 2 ? QStringLiteral(",") : QStringLiteral("[v]");
    }
    c.ffmpegArguments << "-filter_complex" << graph << "-map"
                      << "[v]"
                      << "-map"
                      << "[a]";
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);
    c.frames = clipCount() * clipSeconds() * kFps;
    c.seconds = clipCount() * clipSeconds();
    c.goals = {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.2}};
    c.notes = QStringLiteral("the same font file, size, place, border and shadow; ours draws each still title "
                             "once and blends it onto the decoded frames, as drawtext does");
    const int seconds = clipSeconds();
    c.request = [clips = c.clips, seconds](const QString& out) { return titledRequest(clips, seconds, out); };
    compare(state, c);
}
BENCHMARK(W5_Export60sTitles)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// W13: a 60 s programme of twenty 3 s cuts (in a smoke run four of 1 s) with a
// 0.5 s transition at each of its twenty ends, of ten kinds, centred on the cut
// and drawn from the media beyond it; the last one dips into black. The peer is
// the same chain of ffmpeg xfade transitions over the clips' trimmed media.
struct TransitionKind {
    const char* ours;
    const char* xfade;
};
constexpr TransitionKind kTransitionKinds[] = {
    {"crossfade", "fade"},      {"wipe_left", "wipeleft"},    {"wipe_right", "wiperight"}, {"wipe_up", "wipeup"},
    {"push_left", "slideleft"}, {"push_right", "slideright"}, {"iris_in", "circleopen"},   {"iris_out", "circleclose"},
    {"clock_wipe", "radial"},   {"dip_black", "fadeblack"},
};

void W13_Export60sTransitions(benchmark::State& state)
{
    QTemporaryDir dir;
    const int count = bench::pick(20, 4);
    const int length = bench::pick(3, 1) * kFps; // frames per cut
    const int handle = kFps / 4; // the media each side of a cut gives a 0.5 s transition
    const QStringList media = sources(clipCount(), bench::pick(10, 2));
    oryn::Timeline timeline;
    timeline.frameRate = kFps;
    QHash<QString, oryn::MediaAsset> assets;
    for (qsizetype i = 0; i < media.size(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("clip-%1").arg(i);
        asset.filePath = media[i];
        asset.frameRate = kFps;
        asset.durationFrames = bench::pick(10, 2) * kFps;
        asset.width = sourceSize().width();
        asset.height = sourceSize().height();
        assets.insert(asset.id, asset);
    }
    Comparison c;
    c.name = QStringLiteral("W13 60 s, twenty transitions of ten kinds");
    c.folder = dir.path();
    QString graph, video;
    for (int i = 0; i < count; ++i) {
        oryn::Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.assetId = QStringLiteral("clip-%1").arg(i % media.size());
        clip.timelineStartFrame = qint64(i) * length;
        clip.durationFrames = length;
        clip.sourceInFrame = kFps; // a second in: room for the incoming side
        clip.sourceOutFrame = kFps + length;
        oryn::TransitionEffect t;
        t.type = QString::fromLatin1(i + 1 < count ? kTransitionKinds[i % 10].ours : "dip_black");
        t.durationFrames = kFps / 2;
        clip.editDetails().transitionOut = t;
        timeline.primaryStoryline.append(clip);
        // The peer: the same media with the handles, then one xfade per cut, which
        // starts a quarter second before it (the chain's time is the programme's).
        const double from = (kFps - (i > 0 ? handle : 0)) / double(kFps);
        const double to = (kFps + length + (i + 1 < count ? handle : 0)) / double(kFps);
        c.ffmpegArguments << "-i" << media[i % media.size()];
        graph += QStringLiteral("[%1:v]trim=%2:%3,setpts=PTS-STARTPTS[s%1];").arg(i).arg(from).arg(to);
        if (i == 0) {
            video = QStringLiteral("s0");
        } else {
            graph += QStringLiteral("[%1][s%2]xfade=transition=%3:duration=0.5:offset=%4[v%2];")
                         .arg(video)
                         .arg(i)
                         .arg(QLatin1String(kTransitionKinds[(i - 1) % 10].xfade))
                         .arg(double(i) * length / kFps - 0.25);
            video = QStringLiteral("v%1").arg(i);
        }
    }
    const double programme = double(count) * length / kFps;
    graph += QStringLiteral("[%1]fade=t=out:st=%2:d=0.5[v]").arg(video).arg(programme - 0.5);
    c.ffmpegArguments << "-filter_complex" << graph << "-map"
                      << "[v]"
                      << "-an";
    c.peer = peerSettings(programme);
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);
    timeline.durationFrames = qint64(count) * length;
    c.frames = qint64(count) * length;
    c.seconds = programme;
    c.goals = {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.3}};
    c.notes = QStringLiteral("ours mixes the timeline's sound too; the peer's chain is picture only");
    c.request = [timeline, assets](const QString& out) { return graphRequest(timeline, assets, 0, out); };
    compare(state, c);
}
BENCHMARK(W13_Export60sTransitions)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// W14: 60 s (a smoke run 2 s) of a background clip, a connected clip multiplied
// over it at 60 %, a keyed green-screen layer and a generator (HD bars, a quarter
// of the frame, top right). The peer is ffmpeg's blend, chromakey, overlay and
// smptehdbars over the same media, encoded the same way.
void W14_Export60sKeyedLayers(benchmark::State& state)
{
    QTemporaryDir dir;
    const int seconds = bench::pick(60, 1);
    const QStringList media = sources(2, seconds);
    const QString green = bench::greenScreenClip(seconds, sourceSize());
    const qint64 frames = qint64(seconds) * kFps;
    oryn::Timeline timeline;
    timeline.frameRate = kFps;
    QHash<QString, oryn::MediaAsset> assets;
    const QStringList files{media[0], media[1], green};
    for (qsizetype i = 0; i < files.size(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("m%1").arg(i);
        asset.filePath = files[i];
        asset.frameRate = kFps;
        asset.durationFrames = frames;
        asset.width = sourceSize().width();
        asset.height = sourceSize().height();
        assets.insert(asset.id, asset);
    }
    const auto clipOf = [&](const char* id, int asset, qint64 lane) {
        oryn::Clip clip;
        clip.id = QString::fromLatin1(id);
        clip.type = asset < 0 ? oryn::NLEClipType::generated : oryn::NLEClipType::video;
        if (asset >= 0)
            clip.assetId = QStringLiteral("m%1").arg(asset);
        clip.durationFrames = frames;
        clip.sourceOutFrame = frames;
        clip.layerIndex = lane;
        return clip;
    };
    timeline.primaryStoryline.append(clipOf("base", 0, 0));
    oryn::Clip multiplied = clipOf("multiply", 1, 1);
    multiplied.editDetails().transform.blendMode = QStringLiteral("Multiply");
    multiplied.editDetails().transform.opacity = 0.6;
    multiplied.editDetails().audio.muted = true;
    oryn::Clip keyed = clipOf("keyed", 2, 2);
    oryn::KeyerParams key;
    key.keyHue = 135;
    key.hueRange = 30;
    key.softness = 0.05;
    key.spillSuppression = 0;
    keyed.editDetails().effects.append(key.toEffect());
    oryn::Clip bars = clipOf("bars", -1, 3);
    oryn::Effect barsEffect;
    barsEffect.type = oryn::EffectTypeName::genBars;
    bars.editDetails().effects.append(barsEffect);
    bars.editDetails().transform.scale = 0.25;
    bars.editDetails().transform.positionX = 720;
    bars.editDetails().transform.positionY = 405;
    timeline.connectedClips = {multiplied, keyed, bars};
    timeline.durationFrames = frames;

    Comparison c;
    c.name = QStringLiteral("W14 60 s, keyed, multiplied and generated layers");
    c.folder = dir.path();
    c.ffmpegArguments << "-i" << media[0] << "-i" << media[1] << "-i" << green;
    c.ffmpegArguments << "-filter_complex"
                      << QStringLiteral("[1:v]format=gbrp[m];[0:v]format=gbrp[b];"
                                        "[m][b]blend=all_mode=multiply:all_opacity=0.6,format=yuv420p[mb];"
                                        "[2:v]chromakey=color=0x14B43C:similarity=0.12:blend=0.03[k];"
                                        "[mb][k]overlay[o];"
                                        "smptehdbars=size=480x270:rate=30:duration=%1[g];"
                                        "[o][g]overlay=x=1440:y=0[v]")
                             .arg(seconds)
                      << "-map"
                      << "[v]"
                      << "-map"
                      << "0:a";
    c.peer = peerSettings(seconds);
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);
    c.frames = frames;
    c.seconds = seconds;
    c.goals = {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.3}};
    c.notes = QStringLiteral("ours blends and keys in 16 bits per channel and mixes the sound; the peer blends in "
                             "planar RGB and keys in 8-bit Y'CbCr");
    c.request = [timeline, assets](const QString& out) { return graphRequest(timeline, assets, 0, out); };
    compare(state, c);
}
BENCHMARK(W14_Export60sKeyedLayers)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// W12: six clips of 10 s (1 s in a smoke run) whose speed changes: a ramp up from
// half speed to double, a stretch that plays then holds, one played backwards,
// double and half speed, and a ramp down. The peer plays the same source spans
// through setpts expressions (the ramps' inverse time maps), tpad for the hold and
// reverse, each resampled by fps to 30, and encodes with the same settings; ours
// samples frames as fps does.
oryn::Effect speedRamp(const QList<std::pair<double, double>>& points)
{
    QList<oryn::SpeedRampPoint> list;
    for (const auto& [at, speed] : points) {
        oryn::SpeedRampPoint p;
        p.normalizedTime = at;
        p.speedFactor = speed;
        list.append(p);
    }
    oryn::Effect e;
    e.id = QStringLiteral("ramp");
    e.type = oryn::EffectTypeName::speedRamp;
    e.parameters.insert(QStringLiteral("pointsJSON"),
                        oryn::CodableValue(QString::fromUtf8(oryn::encodeValue(list).value_or("[]"))));
    e.parameters.insert(QStringLiteral("preservePitch"), oryn::CodableValue(false));
    return e;
}

void W12_Export60sSpeedRamps(benchmark::State& state)
{
    QTemporaryDir dir;
    const int seconds = clipSeconds();
    const qint64 length = qint64(seconds) * kFps; // output frames per clip
    // Double speed reads twice the clip's length of source.
    const QStringList media = sources(clipCount() == 6 ? 6 : 2, seconds * 2);
    struct Kind {
        const char* name;
        double span; ///< source seconds per output second
    };
    const Kind kinds[] = {{"ramp up", 1.25}, {"play then hold", 0.5}, {"reverse", 1.0},
                          {"double", 2.0},   {"half", 0.5},           {"ramp down", 1.25}};
    const int count = clipCount();
    oryn::Timeline timeline;
    timeline.frameRate = kFps;
    QHash<QString, oryn::MediaAsset> assets;
    QString graph, inputs;
    QStringList ffmpegInputs;
    const double t = seconds;
    for (int i = 0; i < count; ++i) {
        const int kind = count == 6 ? i : (i == 0 ? 0 : 2);
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("m%1").arg(i);
        asset.filePath = media[i % media.size()];
        asset.frameRate = kFps;
        asset.durationFrames = qint64(seconds) * 2 * kFps;
        asset.width = sourceSize().width();
        asset.height = sourceSize().height();
        assets.insert(asset.id, asset);
        oryn::Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.assetId = asset.id;
        clip.timelineStartFrame = qint64(i) * length;
        clip.durationFrames = length;
        clip.sourceInFrame = 0;
        clip.sourceOutFrame = qint64(std::ceil(kinds[kind].span * double(length)));
        // Frame sampling, as the peer's fps filter picks its frames.
        clip.editDetails().retimerQuality = oryn::RetimerQuality::none;
        const double span = kinds[kind].span * t;
        QString chain = QStringLiteral("[%1:v]trim=0:%2,setpts=PTS-STARTPTS,").arg(i).arg(span);
        switch (kind) {
        case 0:
        case 5: {
            // Velocity a → b over T: source s(t) = a t + (b − a) t² / 2T, so output
            // time t(s) = (sqrt(a² + 2 (b − a) s / T) − a) T / (b − a).
            const double a = kind == 0 ? 0.5 : 2.0, b = kind == 0 ? 2.0 : 0.5;
            clip.editDetails().effects.append(speedRamp({{0, a}, {1, b}}));
            chain += QStringLiteral("setpts='(sqrt(%1+2*%2*T/%3)-%4)*%3/%2/TB',").arg(a * a).arg(b - a).arg(t).arg(a);
            break;
        }
        case 1:
            clip.editDetails().effects.append(speedRamp({{0, 1}, {0.5, 1}, {0.5, 0}, {1, 0}}));
            chain += QStringLiteral("tpad=stop_mode=clone:stop_duration=%1,").arg(t / 2);
            break;
        case 2:
            clip.editDetails().reversed = true;
            chain += QStringLiteral("reverse,");
            break;
        default: {
            const double speed = kinds[kind].span;
            clip.editDetails().speed = speed;
            chain += QStringLiteral("setpts=PTS/%1,").arg(speed);
            break;
        }
        }
        chain += QStringLiteral("fps=%1,trim=duration=%2,setpts=PTS-STARTPTS[s%3];").arg(kFps).arg(t).arg(i);
        graph += chain;
        inputs += QStringLiteral("[s%1]").arg(i);
        ffmpegInputs << "-i" << asset.filePath;
        timeline.primaryStoryline.append(clip);
    }
    graph += inputs + QStringLiteral("concat=n=%1:v=1:a=0[v]").arg(count);
    Comparison c;
    c.name = QStringLiteral("W12 60 s, speed ramps, a hold and a reverse");
    c.folder = dir.path();
    c.ffmpegArguments = ffmpegInputs;
    c.ffmpegArguments << "-filter_complex" << graph << "-map"
                      << "[v]"
                      << "-an";
    const double programme = double(count) * t;
    c.peer = peerSettings(programme);
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);
    timeline.durationFrames = qint64(count) * length;
    c.frames = qint64(count) * length;
    c.seconds = programme;
    c.goals = {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.3}};
    c.notes = QStringLiteral("ours mixes the retimed sound too; the peer's chain is picture only");
    c.request = [timeline, assets](const QString& out) { return graphRequest(timeline, assets, 0, out); };
    compare(state, c);
}
BENCHMARK(W12_Export60sSpeedRamps)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// W17: six 10 s clips cut end to end, each with a film look (grain, halation,
// vignette) and a lens correction; the peer runs lenscorrection, gblur screened
// back, vignette and temporal noise over the same cut.
void W17_Export60sFilmLook(benchmark::State& state)
{
    QTemporaryDir dir;
    const QStringList clips = sixClips();
    const int seconds = clipSeconds();
    const qint64 length = qint64(seconds) * kFps;
    oryn::Timeline timeline;
    timeline.frameRate = kFps;
    QHash<QString, oryn::MediaAsset> assets;
    QString graph;
    QStringList ffmpegInputs;
    for (int i = 0; i < clipCount(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("m%1").arg(i);
        asset.filePath = clips[i];
        asset.frameRate = kFps;
        asset.durationFrames = length;
        asset.width = sourceSize().width();
        asset.height = sourceSize().height();
        assets.insert(asset.id, asset);
        oryn::Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.assetId = asset.id;
        clip.timelineStartFrame = qint64(i) * length;
        clip.durationFrames = length;
        clip.sourceInFrame = 0;
        clip.sourceOutFrame = length;
        clip.editDetails().effects = bench::filmLookAndLens(QString::number(i));
        timeline.primaryStoryline.append(clip);
        ffmpegInputs << "-i" << asset.filePath;
        graph += QStringLiteral("[%1:v][%1:a]").arg(i);
    }
    graph += QStringLiteral("concat=n=%1:v=1:a=1[c][a];"
                            "[c]format=gbrp,lenscorrection=k1=-0.1:i=bilinear,split[p][q];[q]gblur=sigma=30[h];"
                            "[p][h]blend=all_mode=screen:all_opacity=0.3,vignette,noise=alls=8:allf=t[v]")
                 .arg(clipCount());
    Comparison c;
    c.name = QStringLiteral("W17 60 s, film look and lens correction");
    c.folder = dir.path();
    c.ffmpegArguments = ffmpegInputs;
    c.ffmpegArguments << "-filter_complex" << graph << "-map"
                      << "[v]"
                      << "-map"
                      << "[a]";
    const double programme = double(clipCount()) * seconds;
    c.peer = peerSettings(programme);
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);
    timeline.durationFrames = qint64(clipCount()) * length;
    c.frames = qint64(clipCount()) * length;
    c.seconds = programme;
    c.goals = {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.3}};
    c.request = [timeline, assets](const QString& out) { return graphRequest(timeline, assets, 0, out); };
    compare(state, c);
}
BENCHMARK(W17_Export60sFilmLook)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Three 4K (3840 x 2160) camera clips cut end to end (one of 1 s in a smoke run),
// exported to 1080p (the range 0) or to 2160p (1); the ffmpeg CLI scales with its
// default filter.
void Export4KSources(benchmark::State& state)
{
    const int kCount = bench::pick(3, 1);
    const bool uhd = state.range(0) == 1;
    const int seconds = bench::pick(5, 1);
    QTemporaryDir dir;
    Comparison c;
    c.name = uhd ? QStringLiteral("4K sources to 2160p") : QStringLiteral("4K sources to 1080p");
    c.folder = dir.path();
    // A smoke run's sources are 720p: larger than its output, as 4K is than 1080p.
    const QSize source = bench::pick(QSize(3840, 2160), QSize(1280, 720));
    c.clips = cameraClips(kCount, seconds, source.width(), source.height());
    c.clipSeconds = seconds;
    if (uhd)
        c.renderSize = QSize(3840, 2160);
    c.peer = peerSettings(kCount * seconds);
    QString graph, inputs;
    for (int i = 0; i < kCount; ++i) {
        c.ffmpegArguments << "-i" << c.clips[i];
        if (uhd) {
            inputs += QStringLiteral("[%1:v][%1:a]").arg(i);
        } else {
            graph += QStringLiteral("[%1:v]scale=1920:1080[s%1];").arg(i);
            inputs += QStringLiteral("[s%1][%1:a]").arg(i);
        }
    }
    graph += inputs + QStringLiteral("concat=n=%1:v=1:a=1[v][a]").arg(kCount);
    c.ffmpegArguments << "-filter_complex" << graph << "-map"
                      << "[v]"
                      << "-map"
                      << "[a]";
    c.ffmpegArguments << ffmpegEncoderArguments(c.peer);
    c.frames = kCount * seconds * kFps;
    c.seconds = kCount * seconds;
    c.goals = {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), uhd ? 1.05 : 1.0}};
    compare(state, c);
}
BENCHMARK(Export4KSources)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
// The ffmpeg CLI's figures include its start-up, so they are for information only.
void SeekLatencyLongGop1080p(benchmark::State& state)
{
    // A smoke run seeks in the proxy case's 2 s card: one group of pictures.
    const int seconds = bench::pick(60, 2);
    const QString path = fixtures().testCard1080p(seconds);
    std::vector<double> times;
    quint32 seed = 12345;
    for (int i = 0; i < bench::pick(40, 4); ++i) {
        seed = seed * 1664525u + 1013904223u;
        times.push_back(double(seed % quint32(seconds * 30 - 30)) / 30.0); // frame-exact times within the file
    }
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        auto generator = oryn::VideoFrameGenerator::open(path);
        if (!generator) {
            state.SkipWithError("cannot open the test card");
            return;
        }
        (*generator)->setTolerance(oryn::MediaTime::zero(), oryn::MediaTime::zero());
        bench::Tool ours{QStringLiteral("oryn"), {}}, cli{QStringLiteral("ffmpeg"), {}};
        for (double t : times) {
            ours.runs.push_back(bench::measureInProcess(
                [&] { return bool((*generator)->copyImage(oryn::MediaTime(qint64(t * 30 + 0.5), 30))); }));
            if (bench::peers())
                cli.runs.push_back(
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          {"-nostdin", "-v", "error", "-ss", QString::number(t, 'f', 4), "-i", path,
                                           "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra", "-"}));
        }
        std::vector<double> wall;
        for (const bench::Run& r : ours.runs)
            wall.push_back(r.wallSeconds);
        std::sort(wall.begin(), wall.end());
        const double p50 = ours.medianWall() * 1000.0,
                     p95 = wall[size_t(0.95 * double(wall.size() - 1) + 0.5)] * 1000.0;
        state.SetIterationTime(p50 / 1000.0);
        state.counters["p50_ms"] = p50;
        state.counters["p95_ms"] = p95;
        bench::printComparison(QStringLiteral("Seek, long-GOP 1080p (one seek; ffmpeg CLI includes its start-up)"),
                               ours, {cli}, {}, loadBefore, QStringLiteral("oryn p95 %1 ms").arg(p95, 0, 'f', 1));
    }
}
BENCHMARK(SeekLatencyLongGop1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
