// Upload to the loopback publish service: a sparse file sent by PublishClient in
// 8 MiB pieces through the editor's HTTP client, judged against the goal of at
// least 200 MB/s. No peer program talks this service's protocol, so the figure
// stands alone; the stand-in runs in the same process.

#include "BenchHarness.h"

#include "Core/Services/Publish/PublishClient.h"
#include "Core/Services/Publish/PublishUpload.h"
#include "Core/Services/ServiceCaller.h"
#include "Platform/Foundation/RealScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/PublishServiceStandin.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace oryn;

namespace {

void UploadToLoopbackPublishService(benchmark::State& state)
{
    const qint64 bytes = bench::pick<qint64>(1024LL * 1024 * 1024, 16LL * 1024 * 1024);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.mov"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) {
            state.SkipWithError("cannot make the sparse file");
            return;
        }
    }
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}};
        for (int round = 0; round < bench::rounds(3); ++round) {
            LoopbackHttpServer server;
            server.listen();
            PublishServiceStandin standin(server, {.authorize = {}, .intercept = {}, .processingPolls = 0});
            HttpClient http;
            RealScheduler scheduler;
            ServiceCaller caller(http, scheduler, {});
            PublishClient client(caller, [&] { return server.url(QStringLiteral("/")); });
            ours.runs.push_back(bench::measureInProcess([&] {
                PublishUploadRequest request;
                request.filePath = path;
                request.platform = QStringLiteral("youtube");
                request.title = QStringLiteral("Bench");
                bool ok = false;
                QEventLoop loop;
                PublishUpload* upload = client.upload(request);
                QObject::connect(upload, &PublishUpload::finished, &loop, [&](const PublishUpload::Outcome& o) {
                    ok = o.has_value();
                    loop.quit();
                });
                QTimer::singleShot(600'000, &loop, &QEventLoop::quit);
                loop.exec();
                return ok;
            }));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        const double megabytesPerSecond = double(bytes) / 1e6 / ours.medianWall();
        bench::printComparison(QStringLiteral("Upload of %1 MiB to the loopback publish service").arg(bytes >> 20),
                               ours, {}, {}, loadBefore, QStringLiteral("8 MiB pieces, each a new connection"));
        std::printf("   %.0f MB/s\n", megabytesPerSecond);
        // CPU seconds per GB, both ends of the loopback counted (the service runs in this
        // process): what the transfer costs, whatever else shares the machine.
        if (!bench::smoke())
            bench::judgeAtMost(QStringLiteral("Upload to loopback: CPU seconds per GB <= 5 (at least 200 MB/s)"),
                               ours.medianCpu() / (double(bytes) / 1e9), 5.0,
                               QStringLiteral("s of CPU (wall %1 s per GB)")
                                   .arg(ours.medianWall() / (double(bytes) / 1e9), 0, 'f', 2));
    }
}
BENCHMARK(UploadToLoopbackPublishService)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
