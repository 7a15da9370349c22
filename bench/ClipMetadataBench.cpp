// Clip metadata at scale: tagging 500 two-second clips (one frame each, fitted to
// 224 x 224, classified) against ffmpeg taking the same frames, with the GUI
// thread watched; and the batch rename preview of 10,000 assets per keystroke
// against sed making the same names.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "StallProbe.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/ClipMetadata/BatchRenameNaming.h"
#include "Core/Store/ClipMetadata/ClipTaggingStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Views/Panels/Organization/BatchRename/ORYNBatchRenameSheet.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

namespace bench = oryn::bench;
using namespace oryn;

// Times the whole tagging job from analyze() until the store is idle, and apart from that how long
// the GUI thread is held up meanwhile.
void TagFiveHundredTwoSecondClips(benchmark::State& state)
{
    const int count = bench::pick(500, 2);
    const QStringList paths = bench::cameraClips(count, 2, 640, 360);
    QList<MediaAsset> assets;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        MediaAsset asset;
        // Ids come from the index and so are distinct, which the check of one tag entry per asset
        // relies on.
        asset.id = QStringLiteral("A%1").arg(i);
        asset.name = QStringLiteral("Clip %1").arg(i);
        asset.filePath = paths[i];
        assets.append(asset);
    }
    // One ffmpeg process per clip. `-ss` before `-i` seeks in the input instead of decoding up to
    // 0.8 s; a 640 x 360 frame is fitted to 224 x 126, and the pixels are thrown away.
    std::vector<bench::Command> frameGrabs;
    for (const QString& path : paths)
        frameGrabs.push_back({QStringLiteral("ffmpeg"),
                              {"-nostdin", "-v", "error", "-ss", "0.8", "-i", path, "-frames:v", "1", "-vf",
                               "scale=224:224:force_original_aspect_ratio=decrease", "-f", "rawvideo", "-pix_fmt",
                               "rgb24", "-y", "/dev/null"}});
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}};
        bench::Tool peer{QStringLiteral("ffmpeg"), {}};
        double longestStall = 0;
        double longestCpu = 0;
        std::vector<double> workersCpu;
        for (int round = 0; round < bench::rounds(1); ++round) {
            // A new store for each round, so no round starts with tags held by the one before.
            ClipTaggingStore store{QString()};
            bench::StallProbe probe;
            ours.runs.push_back(bench::measureInProcess([&] {
                // The probe starts before analyze(), so what that call itself does on this thread
                // is watched too.
                probe.start();
                store.analyze(assets);
                // The state is checked again after each `changed`, so a signal that comes before
                // the end only leads to another wait. If the work is already over, no loop is
                // entered; otherwise a `changed` must still come, or exec() would not return.
                while (store.isAnalyzing()) {
                    QEventLoop loop;
                    QObject::connect(&store, &ClipTaggingStore::changed, &loop, &QEventLoop::quit);
                    loop.exec();
                }
                probe.stop();
                return store.tagsByClip().size() == assets.size();
            }));
            longestStall = std::max(longestStall, probe.longestMs());
            longestCpu = std::max(longestCpu, probe.longestCpuMs());
            // Must follow the push above, as it reads the run just measured. A run of 21 s of CPU
            // with 1.5 s on the GUI thread counts as 19.5 s for the workers.
            workersCpu.push_back(ours.runs.back().cpuSeconds - probe.spanCpuSeconds());
            if (bench::peers())
                peer.runs.push_back(bench::measureProcessesSideBySide(frameGrabs, bench::usableCores()));
        }
        // One failed round ends the case here, before a table or a verdict is made from incomplete
        // work.
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        bench::printComparison(
            QStringLiteral("Clip tagging, %1 two-second clips").arg(count), ours, {peer}, {}, loadBefore,
            QStringLiteral("ours also classifies each frame; ffmpeg only takes and scales it, as many "
                           "files at a time as there are cores"));
        // A smoke run tags two clips, which says nothing about goals set for 500.
        if (!bench::smoke()) {
            // The workers' CPU: the process's less the GUI thread's, which the probe keeps busy.
            bench::judgeAtMost(QStringLiteral("Clip tagging, 500 two-second clips: workers' CPU <= 20 s"),
                               bench::median(workersCpu), 20,
                               QStringLiteral("s of CPU (wall %1 s)").arg(ours.medianWall(), 0, 'f', 2));
            // The workers fill every core, so on a busy machine the wall-clock gaps
            // include the scheduler's; the GUI thread's own CPU per turn is ours.
            std::printf("   longest GUI-thread gap %.1f ms (wall, scheduling included)\n", longestStall);
            // The stall is judged by the worst turn of all rounds, while the workers' CPU is
            // judged by the median round.
            bench::judgeAtMost(
                QStringLiteral("Clip tagging, 500 two-second clips: longest GUI-thread CPU per turn <= 16 ms"),
                longestCpu, bench::kStallFrameMs, bench::cpuMsBesideWall(longestStall));
        }
    }
}
BENCHMARK(TagFiveHundredTwoSecondClips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Plays the typing of a pattern into one rename sheet and times each keystroke apart, since the
// goal is for the slowest one and not for the sum.
void RenamePreviewTenThousandAssets(benchmark::State& state)
{
    const int count = bench::pick(10'000, 200);
    QList<MediaAsset> assets;
    QByteArray names;
    for (int i = 0; i < count; ++i) {
        MediaAsset asset;
        asset.id = QStringLiteral("A%1").arg(i);
        // The number is padded to four digits, as in A001_C0007_take. The same names go into the
        // list for sed, so both sides start from equal input.
        asset.name = QStringLiteral("A001_C%1_take").arg(i, 4, 10, QLatin1Char('0'));
        asset.filePath = QStringLiteral("/media/") + asset.name + QStringLiteral(".mov");
        asset.height = 1080;
        asset.frameRate = 23.976;
        assets.append(asset);
        names += asset.name.toUtf8() + '\n';
    }
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("names.txt"));
    QFile file(list);
    // A short write counts as a failure too, or sed would be timed on fewer names.
    if (!file.open(QIODevice::WriteOnly) || file.write(names) != names.size()) {
        state.SkipWithError("cannot write the name list");
        return;
    }
    // Closing writes out what QFile still buffers, so sed finds the whole list.
    file.close();
    // Each keystroke adds one character to the pattern.
    const QString typed = QStringLiteral("{name}_{resolution}_{fps}_{index}");
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        // Built outside the timed part and kept for all rounds: from the second round on, the
        // first keystroke replaces the full pattern of the round before.
        ORYNBatchRenameSheet sheet(assets, {}, {});
        bench::Tool ours{QStringLiteral("oryn"), {}};
        bench::Tool peer{QStringLiteral("sed"), {}};
        double slowest = 0;
        double slowestCpu = 0;
        for (int round = 0; round < bench::rounds(3); ++round) {
            std::vector<double> keystrokes;
            std::vector<double> keystrokesCpu;
            ours.runs.push_back(bench::measureInProcess([&] {
                // The prefixes run from "{" to the full 33 characters, half-typed tokens such as
                // "{na" included. With 10,000 assets that is 330,000 names a round.
                for (qsizetype n = 1; n <= typed.size(); ++n) {
                    BatchRenameSettings settings;
                    settings.pattern = typed.left(n);
                    // The stopwatch covers syncNow() as well, so work that setSettings() leaves
                    // for it is still charged to the keystroke.
                    const bench::CpuStopwatch clock;
                    sheet.setSettings(settings);
                    sheet.syncNow();
                    keystrokesCpu.push_back(clock.cpuMs());
                    keystrokes.push_back(clock.wallMs());
                }
                // Checked once, after the last keystroke: the finished pattern must rename every
                // asset.
                return sheet.renameCount() == count;
            }));
            // The maximum exists because the loop above adds at least one keystroke per round.
            slowest = std::max(slowest, *std::max_element(keystrokes.begin(), keystrokes.end()));
            slowestCpu = std::max(slowestCpu, *std::max_element(keystrokesCpu.begin(), keystrokesCpu.end()));
            // The same names for every keystroke's pattern, one sed run each.
            if (bench::peers()) {
                // The sed runs are added up into one, to stand beside our run over all keystrokes.
                // A single failure marks the sum as failed, and the last message is kept.
                bench::Run summed;
                summed.ok = true;
                for (qsizetype n = 1; n <= typed.size(); ++n) {
                    // The script is the same for each keystroke. `=` prints the line number on a
                    // line of its own, and the name follows with the resolution and rate appended,
                    // as in A001_C0000_take_1080p_23.98fps_.
                    const auto one = bench::measureProcess(
                        QStringLiteral("sed"), {"-e", "s/^\\(.*\\)$/\\1_1080p_23.98fps_/", "-e", "=", list});
                    summed.wallSeconds += one.wallSeconds;
                    summed.cpuSeconds += one.cpuSeconds;
                    if (!one.ok) {
                        summed.ok = false;
                        summed.failure = one.failure;
                    }
                }
                peer.runs.push_back(summed);
            }
        }
        state.SetIterationTime(ours.medianWall());
        bench::printComparison(
            QStringLiteral("Batch rename preview, %1 assets, %2 keystrokes").arg(count).arg(typed.size()), ours, {peer},
            {}, loadBefore, QStringLiteral("ours also lays out the visible preview rows"));
        // Slowest by CPU and slowest by wall are taken separately, so the two figures may come
        // from different keystrokes.
        std::printf("   slowest keystroke %.1f ms of CPU (%.1f ms wall)\n", slowestCpu, slowest);
        if (!bench::smoke())
            bench::judgeAtMost(QStringLiteral("Batch rename preview, 10,000 assets: CPU ms per keystroke <= 30 ms"),
                               slowestCpu, 30, bench::cpuMsBesideWall(slowest));
    }
}
// The library runs the body once; repetition comes from the rounds inside, and the time shown is
// the median handed to SetIterationTime.
BENCHMARK(RenamePreviewTenThousandAssets)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
