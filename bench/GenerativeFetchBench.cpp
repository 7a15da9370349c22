// Fetching a finished generation: a 5-minute stereo WAV (about 55 MB) made by the
// media-generation stand-in, running as its own process, streamed into a folder by
// the studio's fetch while the GUI thread keeps turning. Goals: less than 16 MB of
// heap added while the file moves, also while the GUI thread is busy with work of
// its own, no GUI-thread turn longer than one display frame, and wall time within
// twice curl's on the same download.

#include "BenchHarness.h"
#include "StallProbe.h"

#include "AI/Studio/GeneratedMediaFetch.h"
#include "Core/Models/MediaGeneration/MediaJobResponse.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/HttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace oryn;

namespace {

// Turns the asynchronous send into a blocking call by running a local event loop until the
// callback quits it. The callback writes to locals by reference, which holds because exec()
// returns only after it has run. It must arrive once exec() is running, since a quit() before that
// has no effect. An empty result means the request failed, so callers still check the status of a
// reply themselves.
std::optional<HttpReply> exchange(HttpClient& http, const HttpRequest& request)
{
    std::optional<HttpReply> reply;
    QEventLoop loop;
    http.send(request, nullptr, [&](const HttpResult& r) {
        if (r)
            reply = *r;
        loop.quit();
    });
    loop.exec();
    return reply;
}

// Starts the stand-ins program and gives the media-generation base URL it prints.
std::optional<QString> startStandins(QProcess& process)
{
    // The path is relative to the benchmark's own binary, not the working directory: from
    // /build/bench it gives /build/src/oryn-standins.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/oryn-standins"));
    process.start(program,
                  {QStringLiteral("--media-gen-port"), QStringLiteral("0"), QStringLiteral("--media-gen-polls"),
                   QStringLiteral("1")});
    if (!process.waitForStarted(600'000))
        return std::nullopt;
    QByteArray out;
    // The closing /media-gen is part of the match so that a read ending in the middle of the port
    // number cannot yield a shortened address.
    static const QRegularExpression line(QStringLiteral("media-gen (http://127\\.0\\.0\\.1:\\d+/media-gen)"));
    for (int i = 0; i < 100; ++i) {
        // A wait that times out ends the search only if the process is no longer running; a slow
        // but living process gets another turn, up to 100.
        if (!process.waitForReadyRead(600'000) && process.state() != QProcess::Running)
            return std::nullopt;
        // Output is gathered across reads because the address line may come in pieces; each turn
        // matches against everything received so far.
        out += process.readAllStandardOutput();
        const auto match = line.match(QString::fromUtf8(out));
        if (match.hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}

// Submits a music job of `seconds` and polls it once: the finished file's address.
std::optional<QString> finishedFile(HttpClient& http, const QString& base, int seconds)
{
    MusicGenerationRequest music{QStringLiteral("calm"),  QStringLiteral("electronic"), {},   seconds, 120, 0.5,
                                 QStringLiteral("bench"), QStringLiteral("wav"),        48000};
    HttpRequest submit;
    submit.url = QUrl(base + QStringLiteral("/music/generate"));
    submit.method = "POST";
    submit.body = encodeJson(toJson(music)).value_or("{}");
    submit.setHeader("Content-Type", "application/json");
    submit.totalTimeoutMs = submit.idleTimeoutMs = 120'000;
    const auto created = exchange(http, submit);
    if (!created || created->status != 201)
        return std::nullopt;
    // Filled twice: the creation reply supplies the id for the poll's address, then the poll's
    // answer is read into the same object, from which the file's address is taken.
    MediaJobResponse job;
    if (auto tree = parseJson(created->body); !tree || !fromJson(*tree, job))
        return std::nullopt;
    HttpRequest poll;
    poll.url = QUrl(base + QStringLiteral("/jobs/") + job.id);
    const auto answer = exchange(http, poll);
    if (!answer)
        return std::nullopt;
    if (auto tree = parseJson(answer->body); !tree || !fromJson(*tree, job))
        return std::nullopt;
    return job.outputURL;
}

void FetchGeneratedWav(benchmark::State& state)
{
    const int seconds = bench::pick(300, 10);
    QProcess standins;
    const auto base = startStandins(standins);
    if (!base) {
        state.SkipWithError("the stand-ins program did not start");
        return;
    }
    HttpClient http;
    const auto file = finishedFile(http, *base, seconds);
    if (!file) {
        state.SkipWithError("the stand-in made no file");
        return;
    }
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}};
        bench::Tool peer{QStringLiteral("curl"), {}};
        double worstAddedMB = 0;
        double worstBusyAddedMB = 0;
        double worstStallMs = 0;
        qint64 bytes = 0;
        // One fetch into a fresh folder; with `busyGui` the GUI thread spends most of
        // its time in work of its own (a long handler every turn), as in an editor
        // that is rendering, and the heap must stay within the same bound.
        const auto fetchOnce = [&](bool busyGui, double& addedMB, double& stallMs) {
            // The folder is deleted when the run ends, so the file's size has to be read in the
            // fetch callback, while the file still exists.
            QTemporaryDir dir;
            double peakMB = 0;
            // Heap already in use before the fetch is subtracted from the peak: a base of 80 MB
            // and a peak of 91 MB count as 11 MB added.
            const double baseMB = bench::heapInUseMB();
            QTimer sampler;
            sampler.setInterval(2);
            QObject::connect(&sampler, &QTimer::timeout, [&] { peakMB = std::max(peakMB, bench::heapInUseMB()); });
            QTimer busy;
            busy.setInterval(0);
            QObject::connect(&busy, &QTimer::timeout, [&] {
                // Holds the thread for 40 ms a turn. The 2 ms sampler cannot fire during that
                // time, so the loop samples the heap itself; otherwise growth during the hold
                // would go unseen.
                QElapsedTimer held;
                held.start();
                while (held.elapsed() < 40)
                    peakMB = std::max(peakMB, bench::heapInUseMB());
            });
            bench::StallProbe probe;
            QObject context;
            const bench::Run run = bench::measureInProcess([&] {
                std::optional<bool> ok;
                QEventLoop loop;
                sampler.start();
                // The probe runs only in the idle case: with the busy timer on, the longest turn
                // would be the 40 ms hold itself and would say nothing about the fetch.
                if (busyGui)
                    busy.start();
                else
                    probe.start();
                GeneratedMediaFetch::fetch(http, QUrl(*file), dir.path(), QStringLiteral("music.wav"), &context,
                                           [&](const std::expected<QString, QString>& r) {
                                               ok = r.has_value();
                                               if (r)
                                                   bytes = QFileInfo(*r).size();
                                               loop.quit();
                                           });
                // Ends a fetch that never answers. `ok` then stays empty and the run counts as
                // failed. With the loop as context object, the timer is dropped when the loop is
                // destroyed.
                QTimer::singleShot(600'000, &loop, &QEventLoop::quit);
                loop.exec();
                busy.stop();
                if (!busyGui)
                    probe.stop();
                sampler.stop();
                return ok.value_or(false);
            });
            addedMB = peakMB - baseMB;
            stallMs = busyGui ? 0.0 : probe.longestCpuMs();
            if (qEnvironmentVariableIsSet("ORYN_BENCH_FETCH_LOG"))
                std::printf("   %s: heap added %.1f MB\n", busyGui ? "busy GUI thread" : "idle GUI thread", addedMB);
            return run;
        };
        for (int round = 0; round < bench::rounds(3); ++round) {
            double addedMB = 0;
            double stallMs = 0;
            ours.runs.push_back(fetchOnce(false, addedMB, stallMs));
            worstAddedMB = std::max(worstAddedMB, addedMB);
            worstStallMs = std::max(worstStallMs, stallMs);
            double busyAddedMB = 0;
            // Kept out of `ours`, since the holds would distort the medians set against curl; its
            // success is therefore checked right here. This call also overwrites stallMs with 0,
            // so the idle run's value must be taken first.
            const bench::Run busyRun = fetchOnce(true, busyAddedMB, stallMs);
            if (!busyRun.ok) {
                state.SkipWithError("the fetch failed while the GUI thread was busy");
                return;
            }
            worstBusyAddedMB = std::max(worstBusyAddedMB, busyAddedMB);
            // Curl takes its turn within each round, so a change in machine load during the
            // benchmark falls on both sides.
            if (!curl.isEmpty()) {
                QTemporaryDir dir;
                if (bench::peers())
                    peer.runs.push_back(bench::measureProcess(curl,
                                                              {QStringLiteral("-sS"), QStringLiteral("-o"),
                                                               dir.filePath(QStringLiteral("curl.wav")), *file}));
            }
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        std::vector<bench::Tool> peers;
        if (!curl.isEmpty())
            peers.push_back(peer);
        bench::printComparison(QStringLiteral("Fetch of a %1 s stereo WAV (%2 MB) from the media-generation stand-in")
                                   .arg(seconds)
                                   .arg(double(bytes) / 1e6, 0, 'f', 1),
                               ours, peers, {{QStringLiteral("curl"), QStringLiteral("cpu"), 2.0}}, loadBefore,
                               QStringLiteral("streamed to disk through the editor's HTTP client"));
        std::printf("   heap added at most %.1f MB (%.1f MB with a busy GUI thread), longest GUI-thread turn %.1f ms\n",
                    worstAddedMB, worstBusyAddedMB, worstStallMs);
        // The heap bound means something only for a large file. At 48,000 Hz, stereo and two bytes
        // a sample, 300 s is 57.6 million bytes, but 10 s is 1.92 million, which would stay under
        // 16 MB even if held whole in memory.
        if (!bench::smoke()) {
            bench::judgeAtMost(QStringLiteral("Generated-file fetch: heap added <= 16 MB"), worstAddedMB, 16.0,
                               QStringLiteral("MB"));
            bench::judgeAtMost(QStringLiteral("Generated-file fetch with a busy GUI thread: heap added <= 16 MB"),
                               worstBusyAddedMB, 16.0, QStringLiteral("MB"));
            bench::judgeAtMost(QStringLiteral("Generated-file fetch: longest GUI-thread turn <= 16 ms"), worstStallMs,
                               bench::kStallFrameMs, QStringLiteral("ms"));
        }
    }
    standins.terminate();
    standins.waitForFinished(600'000);
}

} // namespace

// One iteration holds all the rounds. Manual time reports the median fetch set in the loop;
// measured time would include the curl and busy runs as well.
BENCHMARK(FetchGeneratedWav)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
