// The grade's tone curves against ffmpeg on the same frames: the R, G and B
// curves sampled into 1024-level tables and applied to 1080p pictures (rows shared
// across the compute pool), against ffmpeg's lut1d filter fed the same tables as
// a 1D cube and reading the same raw frames. CPU and wall medians, ratios and the
// load average are printed as BenchHarness.h describes.

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Core/Engine/Picture/ColorCurveTables.h"

#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QImage>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

namespace bench = oryn::bench;
using oryn::CodableValue;
using oryn::ColorCurveTables;

// The raw file is made with this many frames and the loop wraps at the same number; wrapping later
// than the file ends would read past the buffer. Ten 1920x1080 frames take 62,208,000 bytes, where
// 300 would take about 1.87 GB. LutApply1080p asks for the same file name with its own constant,
// so the two have to agree.
constexpr int kDistinctFrames = 10;

// Turns {{0, 0}, {0.5, 0.6}, {1, 1}} into an array of three objects with the keys x and y, in the
// order given.
CodableValue points(std::initializer_list<std::pair<double, double>> xy)
{
    CodableValue::Array out;
    for (const auto& [x, y] : xy)
        out.append(CodableValue(
            CodableValue::Object{{QStringLiteral("x"), CodableValue(x)}, {QStringLiteral("y"), CodableValue(y)}}));
    return CodableValue(out);
}

// Writes a size line and then one line per level with the values of channels 0, 1 and 2, so ffmpeg
// gets the tables that ours applies, rounded to seven decimals. Returns false if the file can't be
// opened or written.
bool writeCube(const QString& path, const ColorCurveTables& tables)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "LUT_1D_SIZE " << ColorCurveTables::kSize << "\n";
    for (int i = 0; i < ColorCurveTables::kSize; ++i)
        for (int c = 0; c < 3; ++c)
            out << QString::number(tables.tables[c][size_t(i)], 'f', 7) << (c < 2 ? ' ' : '\n');
    // The stream buffers its text, so it has to be flushed before the file is asked for errors; a
    // full disk could otherwise go unnoticed here.
    out.flush();
    return file.error() == QFile::NoError;
}

// CurvesApply1080p: 300 frames (ten distinct testsrc2 frames, looped) through three channel curves.
void CurvesApply1080p(benchmark::State& state)
{
    const int width = bench::pick(1920, 320), height = bench::pick(1080, 180);
    const int frames = bench::pick(300, 20);
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    const QString raw =
        bench::fixtures().make(QStringLiteral("lut_bench_%1_v1.rgb").arg(size), [&](const QString& out) {
            return oryn::test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=" + size + ":r=30", "-frames:v",
                                                      QString::number(kDistinctFrames), "-pix_fmt", "rgb24", "-f",
                                                      "rawvideo", out});
        });
    const ColorCurveTables tables = ColorCurveTables::fromObject(CodableValue(
        CodableValue::Object{{QStringLiteral("R"), points({{0, 0.05}, {0.3, 0.4}, {0.7, 0.8}, {1, 0.95}})},
                             {QStringLiteral("G"), points({{0, 0}, {0.5, 0.6}, {1, 1}})},
                             {QStringLiteral("B"), points({{0, 0.1}, {0.25, 0.2}, {0.6, 0.55}, {1, 0.9}})}}));
    // The file name says nothing of the curve points. Change it along with them, or a file kept
    // under the old name could still hold the old curves.
    const QString cube = bench::fixtures().make(QStringLiteral("curves_bench_v1.cube"),
                                                [&](const QString& out) { return writeCube(out, tables); });
    QFile file(raw);
    if (raw.isEmpty() || cube.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot make the frames or the table");
        return;
    }
    // All frames are in memory before the timing starts, so our figure holds no disk reads. The
    // images below point into this buffer, which has to outlive them.
    const QByteArray bytes = file.readAll();
    const qsizetype frameBytes = qsizetype(width) * height * 3;
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QStringLiteral("ffmpeg lut1d"), {}};
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg lut1d"), QStringLiteral("cpu"), 1.0}};
        // The number of rounds is not fixed here: roundsSettled is asked before each one, with the
        // runs so far and the goals. The peer's list stays empty when peers() is false.
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &peer}, goals); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                // Each frame as a decoder hands it over: rgb24 into 32-bit RGB, then the curves.
                for (int i = 0; i < frames; ++i) {
                    // Frame 23 wraps to picture 3, which for 1920x1080 starts at byte 3 *
                    // 6,220,800 = 18,662,400.
                    const auto* src =
                        reinterpret_cast<const uchar*>(bytes.constData()) + frameBytes * (i % kDistinctFrames);
                    // Wraps the bytes without copying them. The row length is passed because these
                    // rows are packed at three bytes a pixel, while QImage would otherwise expect
                    // each row to be padded to a multiple of four bytes.
                    QImage picture(src, width, height, width * 3, QImage::Format_RGB888);
                    // The conversion makes a new image, so the curves change only that copy and
                    // the next use of the same picture starts from the same pixels. Its cost is
                    // part of our time.
                    QImage frame = picture.convertToFormat(QImage::Format_RGB32);
                    tables.apply(frame);
                    if (frame.isNull())
                        return false;
                }
                return true;
            }));
            // -stream_loop -1 repeats the raw frames without end, and -frames:v stops ffmpeg at
            // the same count as ours; without it the process would not finish.
            if (bench::peers())
                peer.runs.push_back(bench::measureProcess(QStringLiteral("ffmpeg"),
                                                          {"-nostdin",
                                                           "-v",
                                                           "error",
                                                           "-stream_loop",
                                                           "-1",
                                                           "-f",
                                                           "rawvideo",
                                                           "-pix_fmt",
                                                           "rgb24",
                                                           "-s",
                                                           size,
                                                           "-i",
                                                           raw,
                                                           "-frames:v",
                                                           QString::number(frames),
                                                           "-vf",
                                                           "lut1d=file=" + cube + ":interp=linear",
                                                           "-f",
                                                           "null",
                                                           "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        bench::printComparison(
            QStringLiteral("CurvesApply1080p: %1 frames %2 through three channel curves").arg(frames).arg(size), ours,
            {peer}, goals, loadBefore);
    }
}
BENCHMARK(CurvesApply1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
