// The model lifecycle's hot paths: 20,000 training pairs of about 1 KB appended to
// the pairs log (the file must stay within its caps), and the redaction of the
// largest text field allowed, built to make the address pattern backtrack.

#include "BenchHarness.h"

#include "AI/Learning/DatasetCurationAssistant.h"
#include "AI/Provider/TrainingPairExporter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

namespace bench = oryn::bench;
using namespace oryn;

// Both cases time the real work against a CPU goal, show wall time beside it, and hand that wall
// time to the library by hand. The append case sends every pair through one log, waits for its
// writes, and only then reads the clocks, the file size and the line count, so the figures
// describe a finished file. The redaction case builds its worst-case entry once, before the loop,
// and checks the answer before judging the time.
void TrainingPairsAppend20000(benchmark::State& state)
{
    const int count = bench::pick(20000, 500);
    QTemporaryDir dir;
    // The log is declared after the folder, so it is destroyed first and the folder outlives it.
    const QString path = dir.filePath(QStringLiteral("pairs.jsonl"));
    TrainingPairExporter log([&]() -> std::optional<QString> { return path; },
                             [] { return AILearningConsentState::agreed; });
    // 900 characters here plus the other fields make about 1 KB a pair, so 20,000 pairs come to
    // more than 18 MB: the 10 MB goal below can hold only if the log sheds data.
    const QString teacher = QStringLiteral("t").repeated(900);
    for (auto _ : state) {
        const bench::CpuStopwatch timer;
        for (int i = 0; i < count; ++i)
            log.append(TrainingPair::make(QStringLiteral("hook-generator-hi"), QString::number(i), teacher,
                                          std::nullopt, std::nullopt, {QStringLiteral("hookRequest")}));
        // Without this wait, writes still pending would escape both the clocks and the size read
        // below.
        log.waitForWrites();
        const double seconds = timer.wallSeconds();
        const double cpuSeconds = timer.cpuSeconds();
        state.SetIterationTime(seconds);
        const qint64 bytes = QFileInfo(path).size();
        const qint64 lines = log.count();
        std::printf("== Training pairs: %d appends of 1 KB %.3f s of CPU (%.3f s wall), file %lld bytes, %lld lines\n",
                    count, cpuSeconds, seconds, static_cast<long long>(bytes), static_cast<long long>(lines));
        bench::judgeAtMost(QStringLiteral("Training pairs, 20,000 appends of 1 KB <= 2 s of CPU"), cpuSeconds, 2,
                           QStringLiteral("s of CPU (wall %1 s)").arg(seconds, 0, 'f', 3));
        bench::judgeAtMost(QStringLiteral("Training pairs, file size <= 10 MB"), static_cast<double>(bytes) / 1e6, 10,
                           QStringLiteral("MB"));
        bench::judgeAtMost(QStringLiteral("Training pairs, lines <= 50,000"), static_cast<double>(lines), 50000,
                           QStringLiteral("lines"));
    }
}
// One iteration, because the log lives outside the loop: a second would append to a file already
// filled.
BENCHMARK(TrainingPairsAppend20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void RedactLargestField(benchmark::State& state)
{
    // "a@" over the whole field, ending ".a" so that the address pattern matches
    // only after trying every split.
    QString text = QStringLiteral("a@").repeated(DatasetCurationAssistant::kMaxFieldLength / 2);
    // Swapping the last pair for ".a" keeps the length: ten characters "a@a@a@a@a@" become
    // "a@a@a@a@.a".
    text.chop(2);
    text += QStringLiteral(".a");
    const DatasetEntry entry =
        DatasetEntry::make(DatasetKind::hookExample, DatasetEntryLanguage::english, text, text, text, {text});
    for (auto _ : state) {
        const bench::CpuStopwatch timer;
        const auto redacted = DatasetCurationAssistant::redact(entry);
        const double ms = timer.wallMs();
        const double cpuMs = timer.cpuMs();
        state.SetIterationTime(ms / 1e3);
        // The whole field must shrink to one marker. A missing answer or a partial match counts as
        // a failure, so a fast run that redacted too little is never judged.
        if (!redacted || redacted->inputText != QStringLiteral("[REDACTED]")) {
            state.SkipWithError("the field was not redacted");
            break;
        }
        std::printf("== Redaction: four fields of 100 KB %.2f ms of CPU (%.2f ms wall)\n", cpuMs, ms);
        bench::judgeAtMost(QStringLiteral("Redaction, four fields of 100 KB \"a@\" <= 50 ms of CPU"), cpuMs, 50,
                           bench::cpuMsBesideWall(ms));
    }
}
BENCHMARK(RedactLargestField)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
