// Peak resident memory of an export against ffmpeg's on the same programme, with
// the same encoder settings. Ours and ffmpeg each run in a child process of their
// own (ours is this program started for that one export), so the kernel's peak for
// that process is the export's alone, not what earlier cases of the run keep.
//
// The programmes are short: what an export holds must be bounded by the frames it
// keeps in flight, not by the programme's length, so a few seconds show it; the
// four-layer case is also exported at twice its length, whose peak must stay its own.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "ExportRounds.h"
#include "HeadlineSet.h"
#include "SameWork.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace oryn::bench {
namespace {

constexpr int kPeakFps = 30;
constexpr double kPeakDissolveSeconds = 0.5; // the exporter's medium dissolve
const QString kPeakTask = QStringLiteral("memory-peak-export");
/// How much more of its CPU time ours may spend in the kernel than a peer does.
constexpr double kKernelShareGoal = 1.5;

/// One programme: our export of it and ffmpeg's arguments for the same.
struct MemoryPeakCase {
    QString name;
    std::function<TimelineExportRequest(const QString& out)> request;
    QStringList ffmpeg; ///< without the output file
    /// Where the peer of `ffmpeg` composites in Y'CbCr: ffmpeg's arguments for the
    /// pictures made as ours are (in RGB), for the CPU comparison; without the output file.
    QStringList ffmpegRgb;
    /// What an ffmpeg user writes for the same pictures, for the CPU comparison
    /// beside `ffmpegRgb`: the graph with the formats ffmpeg negotiates itself
    /// (`ffmpegDefault`), and one compositing in Y'CbCr that grades through BT.709's
    /// RGB (`ffmpegYcbcr709`); each without the output file.
    QStringList ffmpegDefault;
    QStringList ffmpegYcbcr709;
    qint64 frames = 0;
    double seconds = 0;
    QString notes;
};

/// Clips of the cases: six of 2 s at 1080p; in a smoke run two of 1 s.
int peakClips()
{
    return pick(6, 2);
}

int peakClipSeconds()
{
    return pick(2, 1);
}

/// The 1080p cases' clips: in a smoke run the export cases' 960 x 540 ones, still
/// larger than the smoke run's exports.
QStringList peakSources()
{
    const QSize size = pick(QSize(1920, 1080), QSize(960, 540));
    return cameraClips(peakClips(), peakClipSeconds(), size.width(), size.height());
}

MemoryPeakCase sixCuts(const QString&)
{
    MemoryPeakCase c;
    c.name = QStringLiteral("Export peak memory, 1080p six cuts");
    const QStringList clips = peakSources();
    const int seconds = peakClipSeconds();
    c.request = [clips, seconds](const QString& out) { return exportRequest(clips, seconds, out, false); };
    QString graph;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        c.ffmpeg << "-i" << clips[i];
        graph += QStringLiteral("[%1:v][%1:a]").arg(i);
    }
    graph += QStringLiteral("concat=n=%1:v=1:a=1[v][a]").arg(clips.size());
    c.seconds = double(clips.size() * seconds);
    c.ffmpeg << "-filter_complex" << graph << "-map"
             << "[v]"
             << "-map"
             << "[a]" << peerEncoderArguments(peerMaxRate(c.seconds));
    c.frames = qint64(c.seconds) * kPeakFps;
    return c;
}

MemoryPeakCase dissolvesAndGrade(const QString& folder)
{
    MemoryPeakCase c;
    c.name = QStringLiteral("Export peak memory, 1080p dissolves + grade");
    const QStringList clips = peakSources();
    const int seconds = peakClipSeconds();
    c.request = [clips, seconds](const QString& out) { return exportRequest(clips, seconds, out, true); };
    const QString cube = gradeCube(folder);
    QString graph;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        c.ffmpeg << "-i" << clips[i];
        graph += QStringLiteral("[%1:v]lut3d=file=%2[g%1];").arg(i).arg(cube);
    }
    QString video = QStringLiteral("g0"), audio = QStringLiteral("0:a");
    for (qsizetype i = 1; i < clips.size(); ++i) {
        graph += QStringLiteral("[%1][g%2]xfade=transition=fade:duration=%3:offset=%4[v%2];")
                     .arg(video)
                     .arg(i)
                     .arg(kPeakDissolveSeconds)
                     .arg(double(i) * (seconds - kPeakDissolveSeconds));
        graph += QStringLiteral("[%1][%2:a]acrossfade=d=%3[a%2];").arg(audio).arg(i).arg(kPeakDissolveSeconds);
        video = QStringLiteral("v%1").arg(i);
        audio = QStringLiteral("a%1").arg(i);
    }
    graph.chop(1);
    c.seconds = double(clips.size() * seconds) - double(clips.size() - 1) * kPeakDissolveSeconds;
    c.ffmpeg << "-filter_complex" << graph << "-map" << QStringLiteral("[%1]").arg(video) << "-map"
             << QStringLiteral("[%1]").arg(audio) << peerEncoderArguments(peerMaxRate(c.seconds));
    c.frames = qint64(c.seconds * kPeakFps + 0.5);
    c.notes = QStringLiteral("ffmpeg's grade is ours sampled into a 33-point 3D table");
    return c;
}

// Four stacked layers of 2160p clips rendered at 2160p: the storyline graded, three
// lanes of the same clips (each a clip later) at half size in three quarters. Four
// clips of `seconds` (two at 640 x 360 in a smoke run) put sixteen clips on the lanes.
MemoryPeakCase fourLayers2160(const QString& folder, int seconds)
{
    MemoryPeakCase c;
    c.name = QStringLiteral("Export peak memory, four 2160p layers at 2160p");
    const QSize frame = pick(QSize(3840, 2160), QSize(640, 360));
    const int count = pick(4, 2);
    // In BT.709's gamut: the peers compositing in Y'CbCr make the pictures ours makes.
    const QStringList clips = inGamutCameraClips(count, seconds, frame.width(), frame.height());
    c.request = [clips, seconds, frame](const QString& out) {
        const BenchTimeline four = fourLayerTimeline(clips, seconds, frame);
        TimelineExportRequest r = graphRequest(four.timeline, four.assets, seconds, out, frame);
        r.renderSizeOverride = frame;
        return r;
    };
    const QString cube = gradeCube(folder);
    QString graph;
    for (int lane = 0; lane < 4; ++lane) {
        for (int i = 0; i < count; ++i) {
            c.ffmpeg << "-i" << clips[(i + lane) % count];
            graph += QStringLiteral("[%1:v]").arg(lane * count + i);
        }
        graph += QStringLiteral("concat=n=%1:v=1:a=0,").arg(count);
        graph += lane == 0
            ? QStringLiteral("lut3d=file=%1[l0];").arg(cube)
            : QStringLiteral("scale=%1:%2[l%3];").arg(frame.width() / 2).arg(frame.height() / 2).arg(lane);
    }
    for (int i = 0; i < count; ++i)
        graph += QStringLiteral("[%1:a]").arg(i);
    graph += QStringLiteral("concat=n=%1:v=0:a=1[a];").arg(count);
    graph += QStringLiteral("[l0][l1]overlay=0:0[o1];[o1][l2]overlay=%1:0[o2];[o2][l3]overlay=0:%2[v]")
                 .arg(frame.width() / 2)
                 .arg(frame.height() / 2);
    c.seconds = double(count * seconds);
    c.ffmpeg << "-filter_complex" << graph << "-map"
             << "[v]"
             << "-map"
             << "[a]" << peerEncoderArguments(peerMaxRate(c.seconds));
    c.frames = qint64(c.seconds) * kPeakFps;
    c.notes = QStringLiteral("ffmpeg's filtergraph opens all sixteen clips at once; its grade is ours as a 3D table");
    // For the CPU comparison, the same pictures as ours: each lane one stream (the
    // concat demuxer joins its clips), converted to 8-bit RGB as our decoder
    // converts it (the clips are untagged HD: BT.709), the quarters scaled by the
    // mean of each 2x2 block (what our placement draws at half size), laid over in
    // RGB and converted to video-range BT.709 as our encoder converts.
    const QString toRgb = QStringLiteral("scale=in_color_matrix=bt709:in_range=tv:out_range=pc:flags=bicubic,"
                                         "format=bgra");
    //
    // Beside it, what an ffmpeg user runs on the same lanes (the same streams, frames
    // and encoder): the graph as written, each filter in the format ffmpeg picks for
    // it (lut3d gets 8-bit RGB converted by swscale's default matrix, BT.601, as
    // the clips are untagged; the quarters are scaled by its default bicubic and laid
    // over in Y'CbCr 4:2:0), and a Y'CbCr graph that grades in BT.709: the graded
    // lane converted to RGB and back exactly as the RGB peer converts (so its grade
    // is the RGB peer's and ours), the quarters scaled by 2x2 means in Y'CbCr and
    // laid over in Y'CbCr 4:2:0.
    const QString toYcbcr = QStringLiteral("scale=out_color_matrix=bt709:out_range=tv:flags=bicubic,format=yuv420p");
    QString rgbGraph, defaultGraph, ycbcrGraph;
    for (int lane = 0; lane < 4; ++lane) {
        const QString list = QStringLiteral("%1/lane%2.txt").arg(folder).arg(lane);
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return c; // no arguments: the CPU comparison fails on its peers
        for (int i = 0; i < count; ++i)
            file.write("file '" + QFile::encodeName(clips[(i + lane) % count]) + "'\n");
        const QStringList input{"-f", "concat", "-safe", "0", "-i", list};
        c.ffmpegRgb << input;
        c.ffmpegDefault << input;
        c.ffmpegYcbcr709 << input;
        // Frame n of every lane at n / 30 s, as ours draws them: the demuxer's joins
        // would otherwise leave a lane a frame behind the others.
        const QString aligned = QStringLiteral("[%1:v]setpts=N/(%2*TB),").arg(lane).arg(kPeakFps);
        const QString half = QStringLiteral("scale=%1:%2").arg(frame.width() / 2).arg(frame.height() / 2);
        const QString meansOf2x2 = half + QStringLiteral(":flags=area");
        const QString graded = QStringLiteral("lut3d=file=%1").arg(cube);
        const QString gradedIn709 = toRgb + QLatin1Char(',') + graded + QLatin1Char(',') + toYcbcr;
        const QString label = QStringLiteral("[l%1];").arg(lane);
        rgbGraph += aligned + toRgb + QLatin1Char(',') + (lane == 0 ? graded : meansOf2x2) + label;
        defaultGraph += aligned + (lane == 0 ? graded : half) + label;
        ycbcrGraph += aligned + (lane == 0 ? gradedIn709 : meansOf2x2) + label;
    }
    const QString layOver =
        QStringLiteral("[l0][l1]overlay=0:0%3[o1];[o1][l2]overlay=%1:0%3[o2];[o2][l3]overlay=0:%2%3")
            .arg(frame.width() / 2)
            .arg(frame.height() / 2);
    rgbGraph += layOver.arg(QStringLiteral(":format=rgb")) + QLatin1Char(',') + toYcbcr + QStringLiteral("[v]");
    defaultGraph += layOver.arg(QString()) + QStringLiteral("[v]");
    ycbcrGraph += layOver.arg(QString()) + QStringLiteral("[v]");
    const QStringList output = QStringList{"-map", "[v]", "-map", "0:a"} + peerEncoderArguments(peerMaxRate(c.seconds));
    c.ffmpegRgb << "-filter_complex" << rgbGraph << output;
    c.ffmpegDefault << "-filter_complex" << defaultGraph << output;
    c.ffmpegYcbcr709 << "-filter_complex" << ycbcrGraph << output;
    return c;
}

// The same four layers of clips twice as long: what an export holds must not grow
// with the programme.
MemoryPeakCase fourLayers2160Twice(const QString& folder)
{
    MemoryPeakCase c = fourLayers2160(folder, 2);
    c.name = QStringLiteral("Export peak memory, four 2160p layers at 2160p, twice as long");
    return c;
}

using CaseMaker = MemoryPeakCase (*)(const QString& folder);

const std::map<QString, CaseMaker>& peakCases()
{
    static const std::map<QString, CaseMaker> cases{
        {QStringLiteral("six-cuts"), &sixCuts},
        {QStringLiteral("dissolves-grade"), &dissolvesAndGrade},
        {QStringLiteral("four-layers-2160"), [](const QString& folder) { return fourLayers2160(folder, 1); }},
        {QStringLiteral("four-layers-2160-twice"), &fourLayers2160Twice},
    };
    return cases;
}

// The child: case, folder, output.
const bool kPeakTaskRegistered = registerChildTask(kPeakTask, [](const QStringList& arguments) {
    const auto maker = peakCases().find(arguments.value(0));
    if (maker == peakCases().end() || arguments.size() < 3)
        return false;
    const auto result = runExport(maker->second(arguments[1]).request(arguments[2]));
    if (!result)
        std::fprintf(stderr, "oryn export failed: %s\n", qPrintable(result.error().description()));
    return bool(result);
});

Run measureOurs(const QString& key, const MemoryPeakCase& c, const QString& folder)
{
    const QString out = folder + QStringLiteral("/oryn.mp4");
    return checkedMovie(measureChildTask(kPeakTask, {key, folder, out}), out, c.frames, c.seconds);
}

// Our export of the case `twice`, a programme twice as long as `key`'s, against
// `shorter` (ours of `key`), the two never at once: its peak must stay that of the
// shorter one.
void measureGrowth(const QString& key, const QString& twice, const Tool& shorter, const QString& folder)
{
    const QString loadBefore = loadAverage();
    const MemoryPeakCase longer = peakCases().at(twice)(folder);
    Tool ours{QStringLiteral("oryn"), {}};
    for (int round = 0; round < rounds(1); ++round)
        ours.runs.push_back(measureOurs(twice, longer, folder));
    Tool halfAsLong = shorter;
    halfAsLong.name = QStringLiteral("oryn, half as long");
    printComparison(longer.name, ours, {halfAsLong}, {{halfAsLong.name, QStringLiteral("peak memory"), 1.1}},
                    loadBefore,
                    QStringLiteral("the frames in flight bound what an export holds, not its length (%1)").arg(key));
}

void measurePeak(benchmark::State& state, const QString& key, const QString& twice = {})
{
    QTemporaryDir dir;
    const MemoryPeakCase c = peakCases().at(key)(dir.path());
    for (auto _ : state) {
        const QString loadBefore = loadAverage();
        Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        for (int round = 0; round < rounds(1); ++round) {
            ours.runs.push_back(measureOurs(key, c, dir.path()));
            if (!peers())
                continue;
            const QString ffOut = dir.path() + QStringLiteral("/ffmpeg.mp4");
            ffmpeg.runs.push_back(checkedMovie(
                measureProcess(QStringLiteral("ffmpeg"),
                               QStringList{"-nostdin", "-v", "error", "-y"} + c.ffmpeg + QStringList{ffOut}),
                ffOut, c.frames, c.seconds));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_peak_MB"] = ours.medianPeakMB();
        }
        printComparison(c.name, ours, {ffmpeg}, {{QStringLiteral("ffmpeg"), QStringLiteral("peak memory"), 1.3}},
                        loadBefore, c.notes);
        if (!twice.isEmpty() && ours.allOk())
            measureGrowth(key, twice, ours, dir.path());
    }
}

void MemoryPeakSixCuts1080p(benchmark::State& state)
{
    measurePeak(state, QStringLiteral("six-cuts"));
}
BENCHMARK(MemoryPeakSixCuts1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
[[maybe_unused]] const bool memoryPeakSixCutsIsHeadline = oryn::bench::headline({"MemoryPeakSixCuts1080p"});

void MemoryPeakDissolvesGrade1080p(benchmark::State& state)
{
    measurePeak(state, QStringLiteral("dissolves-grade"));
}
BENCHMARK(MemoryPeakDissolvesGrade1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A peer of the four 2160p layers' CPU comparison: its graph, its movie, its runs
// and, from the first round, the PSNR of ours against its movie and the CPU of its
// graph without the encoder.
struct FourLayersPeer {
    Tool tool;
    QStringList arguments; ///< without the output file
    QString movie;
    bool judged = false; ///< the goal's peer: a movie of other work fails ours too
    /// Its runs as ffmpeg ended them, before the same-work check: what it spent on
    /// movies that the check may find to be other work than ours.
    Tool asRun;
    Tool floor; ///< its graph without the encoder (decoding, scaling, grading, overlaying)
    std::optional<double> psnr;
};

FourLayersPeer fourLayersPeer(const QString& name, const QStringList& arguments, const QString& movie, bool judged)
{
    FourLayersPeer p;
    p.tool.name = name;
    p.arguments = arguments;
    p.movie = movie;
    p.judged = judged;
    p.asRun.name = name;
    p.floor.name = name + QStringLiteral(" without the encoder");
    return p;
}

// What the comparison's table leaves out of a peer: the PSNR of ours against its
// movie, its graph's own CPU, and, when its movies were not the same work as ours
// (so it has no ratio), what it spent on them, so the difference can be weighed.
void printPeerDetails(const FourLayersPeer& p)
{
    QStringList parts;
    if (p.psnr)
        parts << QStringLiteral("PSNR of ours against its movie %1 dB").arg(*p.psnr, 0, 'f', 2);
    if (p.floor.allOk() && !p.floor.runs.empty())
        parts << QStringLiteral("its graph without the encoder %1 s of CPU").arg(p.floor.medianCpu(), 0, 'f', 2);
    if (!p.tool.allOk() && p.asRun.allOk() && !p.asRun.runs.empty())
        parts << QStringLiteral("as ffmpeg ran it, not the same work as ours: wall %1 s, cpu %2 s (medians)")
                     .arg(p.asRun.medianWall(), 0, 'f', 2)
                     .arg(p.asRun.medianCpu(), 0, 'f', 2);
    if (!parts.isEmpty())
        std::printf("   %s: %s\n", qPrintable(p.tool.name), qPrintable(parts.join(QStringLiteral("; "))));
}

// The system's transparent huge page setting `name` (enabled, defrag): the word in
// brackets, or "unknown".
QString hugePageSetting(const QString& name)
{
    QFile file(QStringLiteral("/sys/kernel/mm/transparent_hugepage/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QString text = QString::fromLatin1(file.readAll());
    const qsizetype open = text.indexOf(QLatin1Char('[')), close = text.indexOf(QLatin1Char(']'));
    return open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : QStringLiteral("unknown");
}

// Where ours and the peers stand on huge pages: ours keeps to small pages (the
// process's own setting, see HeapTrim::smallPagesOnly), the peers have the
// system's; by round, the huge pages the machine faulted in and the faults that
// waited on compaction while each ran (every process's on the machine).
void printHugePages(const Tool& ours, const std::vector<FourLayersPeer>& peers)
{
    const auto byRound = [](const Tool& tool) {
        QStringList rounds;
        for (const Run& r : tool.runs)
            rounds << QStringLiteral("%1/%2").arg(r.hugePageFaults, 0, 'f', 0).arg(r.compactionStalls, 0, 'f', 0);
        return QStringLiteral("%1 %2").arg(tool.name, rounds.join(QLatin1Char(' ')));
    };
    QStringList tools{byRound(ours)};
    for (const FourLayersPeer& p : peers)
        tools << byRound(p.tool);
    std::printf("   huge pages: oryn's process keeps to small pages, the peers have the system's setting (enabled "
                "%s, defrag %s); huge pages faulted / compaction stalls on the machine during each round: %s\n",
                qPrintable(hugePageSetting(QStringLiteral("enabled"))),
                qPrintable(hugePageSetting(QStringLiteral("defrag"))), qPrintable(tools.join(QStringLiteral("; "))));
}

// The four 2160p layers' CPU against ffmpeg's filter graph making the same
// pictures in RGB (`ffmpegRgb`, the goal's peer) with the same encoder, and beside it
// against the two graphs an ffmpeg user runs (`ffmpegDefault`, `ffmpegYcbcr709`), in
// interleaved rounds; each round's movies are checked for the same work as ours
// (settings and rates) before any ratio, and the first round's PSNR of ours against
// each is printed, with each graph's CPU without the encoder (the floor it stands on).
void FourLayers2160Cpu(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString key = QStringLiteral("four-layers-2160");
    const MemoryPeakCase c = peakCases().at(key)(dir.path());
    const qsizetype encoderArguments = peerEncoderArguments(peerMaxRate(c.seconds)).size();
    for (auto _ : state) {
        const QString loadBefore = loadAverage();
        Tool ours{QStringLiteral("oryn"), {}};
        std::vector<FourLayersPeer> cpuPeers{
            fourLayersPeer(QStringLiteral("ffmpeg (RGB)"), c.ffmpegRgb, dir.path() + QStringLiteral("/ffmpeg-rgb.mp4"),
                           true),
            fourLayersPeer(QStringLiteral("ffmpeg (default graph)"), c.ffmpegDefault,
                           dir.path() + QStringLiteral("/ffmpeg-default.mp4"), false),
            fourLayersPeer(QStringLiteral("ffmpeg (Y'CbCr, BT.709)"), c.ffmpegYcbcr709,
                           dir.path() + QStringLiteral("/ffmpeg-ycbcr709.mp4"), false),
        };
        // Its CPU against the goal's peer; its kernel time's share (first touches of
        // fresh memory, above all) against the goal's peer's and the default graph's,
        // from the kernel's own accounts (the Y'CbCr graph's share is printed beside).
        const std::vector<Goal> goals{
            {cpuPeers[0].tool.name, QStringLiteral("cpu"), 1.0},
            {cpuPeers[0].tool.name, QStringLiteral("kernel share"), kKernelShareGoal},
            {cpuPeers[1].tool.name, QStringLiteral("kernel share"), kKernelShareGoal},
        };
        std::vector<const Tool*> tools{&ours};
        for (const FourLayersPeer& p : cpuPeers)
            tools.push_back(&p.tool);
        for (int round = 0; !roundsSettled(round, rounds(3), tools, goals); ++round) {
            const QString ourOut = dir.path() + QStringLiteral("/oryn.mp4");
            Run run = measureChildTask(kPeakTask, {key, dir.path(), ourOut});
            if (!peers()) {
                ours.runs.push_back(checkedMovie(std::move(run), ourOut, c.frames, c.seconds));
                continue;
            }
            for (FourLayersPeer& p : cpuPeers) {
                Run theirs =
                    measureProcess(QStringLiteral("ffmpeg"),
                                   QStringList{"-nostdin", "-v", "error", "-y"} + p.arguments + QStringList{p.movie});
                if (round == 0 && run.ok && theirs.ok)
                    p.psnr = moviePsnr(ourOut, p.movie);
                Run asRun = theirs;
                if (const auto wrong = asRun.ok ? checkMovie(p.movie, c.frames, c.seconds) : std::nullopt) {
                    asRun.ok = false;
                    asRun.failure = *wrong;
                }
                p.asRun.runs.push_back(std::move(asRun));
                // The same encoder, settings and rate on both sides before any ratio;
                // where a graph beside the goal's differs, only its own ratio goes.
                std::printf("   round %d, %s:\n", round + 1, qPrintable(p.tool.name));
                Run unjudged = run;
                checkSameWork(p.judged ? run : unjudged, ourOut, theirs, p.movie);
                p.tool.runs.push_back(checkedMovie(std::move(theirs), p.movie, c.frames, c.seconds));
            }
            ours.runs.push_back(checkedMovie(std::move(run), ourOut, c.frames, c.seconds));
            if (round == 0)
                for (FourLayersPeer& p : cpuPeers)
                    p.floor.runs.push_back(
                        measureProcess(QStringLiteral("ffmpeg"),
                                       QStringList{"-nostdin", "-v", "error"}
                                           + p.arguments.mid(0, p.arguments.size() - encoderArguments)
                                           + QStringList{"-f", "null", "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            continue;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        std::vector<Tool> peerTools;
        for (const FourLayersPeer& p : cpuPeers)
            peerTools.push_back(p.tool);
        printComparison(
            QStringLiteral("FourLayers2160: four 2160p layers exported at 2160p, %1 s").arg(c.seconds), ours, peerTools,
            goals, loadBefore,
            QStringLiteral("the clips hold only colours within BT.709's gamut, so compositing in Y'CbCr or in RGB "
                           "makes one picture; every ffmpeg graph decodes each lane as one stream and grades by ours "
                           "as a 3D table; the "
                           "RGB one (the goal's peer) converts to RGB and composites there as ours does; the default "
                           "one leaves the formats to ffmpeg (the grade in RGB by swscale's default matrix, BT.601, "
                           "the quarters scaled bicubic and laid over in Y'CbCr 4:2:0); the Y'CbCr one grades through "
                           "BT.709 RGB as the RGB one does and scales and lays over in Y'CbCr 4:2:0"));
        for (const FourLayersPeer& p : cpuPeers)
            printPeerDetails(p);
        printHugePages(ours, cpuPeers);
    }
}
BENCHMARK(FourLayers2160Cpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
[[maybe_unused]] const bool fourLayers2160CpuIsHeadline = oryn::bench::headline({"FourLayers2160Cpu"});

void MemoryPeakFourLayers2160p(benchmark::State& state)
{
    measurePeak(state, QStringLiteral("four-layers-2160"), QStringLiteral("four-layers-2160-twice"));
}
BENCHMARK(MemoryPeakFourLayers2160p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace oryn::bench
