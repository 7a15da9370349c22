/*
 * Uploads files through the publish client to a service that runs inside the test process, and
 * checks the result, the requests made and the bytes received. A test fills options, starts the
 * service, makes the client, writes a file and hands the upload to finish, which runs an event
 * loop until the outcome is known. Lost replies, server errors, silence and malformed answers are
 * brought about through options or an intercept that replies in the service's place. Digests of
 * the file and of the received data show whether the pieces arrived complete and in order.
 */
#include "Core/Services/Publish/PublishClient.h"
#include "Core/Services/Publish/PublishUpload.h"
#include "Core/Services/ServiceCaller.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/PublishServiceStandin.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::residentBytes;

// The fixture has the same name as the class under test and hides it here, so the client has to be
// written as oryn::PublishClient.
class PublishClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // A test may call this again to change the token source; both objects are then replaced.
    void makeClient(AccessTokenSource tokens = {})
    {
        caller = std::make_unique<ServiceCaller>(http, clock, std::move(tokens));
        // AServerErrorIsSentAgain depends on the 2: it has two 502 replies before the one that
        // succeeds.
        caller->setServerErrorRetries(2, 0);
        client = std::make_unique<oryn::PublishClient>(*caller, [this] { return server.url(QStringLiteral("/")); });
    }

    // The name is made from the size, so a second file of the same size in one test overwrites the
    // first. The random contents make the pieces differ from one another, so a swapped or repeated
    // piece changes the digest.
    QString writeFile(qint64 bytes, quint32 seed = 1)
    {
        const QString path = dir->filePath(QStringLiteral("video-%1.mp4").arg(bytes));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QRandomGenerator random(seed);
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        // written grows by whole blocks and the min cuts the last one. For 16777219 bytes, sixteen
        // blocks of 1 MiB are written in full and the seventeenth adds 3 bytes.
        for (qint64 written = 0; written < bytes; written += block.size()) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block.constData(), std::min<qint64>(block.size(), bytes - written));
        }
        return path;
    }

    /// The stand-in's digest of the file, taken in pieces as the upload sends it.
    static quint64 digestOf(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The state is carried from piece to piece, so the file is never held in memory as a
        // whole.
        quint64 state = PublishServiceStandin::kDigestSeed;
        while (!file.atEnd())
            state = PublishServiceStandin::digest(file.read(PublishUpload::kChunkBytes), state);
        return state;
    }

    PublishUploadRequest request(const QString& path)
    {
        PublishUploadRequest r;
        r.filePath = path;
        r.platform = QStringLiteral("youtube");
        r.title = QStringLiteral("Launch");
        return r;
    }

    /// Runs the upload to its end. The fake clock moves on while the loop waits,
    /// so pauses between attempts and status questions pass at once.
    PublishUpload::Outcome finish(PublishUpload* upload, const std::function<void(qint64)>& onProgress = {})
    {
        std::optional<PublishUpload::Outcome> outcome;
        QEventLoop loop;
        // The upload already exists when this connects, so finished has to be emitted later, from
        // the event loop. Emitted earlier, it would be missed and the wait would last until the
        // guard.
        QObject::connect(upload, &PublishUpload::finished, &loop, [&](const PublishUpload::Outcome& o) {
            outcome = o;
            loop.quit();
        });
        if (onProgress)
            QObject::connect(upload, &PublishUpload::progress, &loop, [&](qint64 sent, qint64) { onProgress(sent); });
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [this] { clock.advance(500); });
        // Each 2 ms of real time moves the fake clock on by 500 ms, so a pause of several seconds
        // passes in a few ticks.
        tick.start(2);
        // The guard runs on real time, not on the fake clock. When it fires first, the caller gets
        // the error "no outcome".
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
        loop.exec();
        if (!outcome)
            return std::unexpected(QStringLiteral("no outcome"));
        return *outcome;
    }

    // Declaration order matters, because members are destroyed in reverse: the client goes before
    // the caller it uses, and the caller before the clock and the HTTP client.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    LoopbackHttpServer server;
    PublishServiceStandin::Options options;
    std::unique_ptr<PublishServiceStandin> standin;
    HttpClient http;
    FakeScheduler clock;
    std::unique_ptr<ServiceCaller> caller;
    std::unique_ptr<oryn::PublishClient> client;

    // The options are handed over here, so a test has to fill them in first.
    void startStandin() { standin = std::make_unique<PublishServiceStandin>(server, options); }
};

TEST_F(PublishClient, UploadsInPiecesFromDiskAndEndsLive)
{
    startStandin();
    makeClient();
    // Two full pieces and a last one of 3 bytes, to cover a piece shorter than the rest.
    const qint64 size = 2 * PublishUpload::kChunkBytes + 3;
    const QString path = writeFile(size);
    QList<qint64> progress;
    const auto outcome = finish(client->upload(request(path)), [&](qint64 sent) { progress << sent; });
    ASSERT_TRUE(outcome) << outcome.error().toStdString();
    EXPECT_EQ(outcome->status, PublishResultStatus::live);
    ASSERT_TRUE(outcome->publishedURL);
    EXPECT_TRUE(outcome->publishedURL->startsWith(QStringLiteral("http://127.0.0.1:")));
    // Progress gives the running total after each piece, not the size of the piece.
    EXPECT_EQ(progress, (QList<qint64>{PublishUpload::kChunkBytes, 2 * PublishUpload::kChunkBytes, size}));
    const auto received = standin->upload(standin->uploadIDs().constFirst());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->digest, digestOf(path));
    EXPECT_EQ(received->title, QStringLiteral("Launch"));
    QList<QByteArray> ranges;
    for (const auto& r : server.requests())
        if (r.method == "PUT")
            ranges << r.header("Content-Range");
    // The end of a Content-Range is inclusive: the first 8388608 bytes are 0-8388607, and the last
    // three are 16777216-16777218.
    EXPECT_EQ(ranges,
              (QList<QByteArray>{"bytes 0-8388607/16777219", "bytes 8388608-16777215/16777219",
                                 "bytes 16777216-16777218/16777219"}));
}

TEST_F(PublishClient, AnExpiredTokenIsRefreshedOnce)
{
    // Compares the complete header value, so a missing token is refused as well.
    options.authorize = [](const QByteArray& authorization) { return authorization == "Bearer fresh"; };
    startStandin();
    int forced = 0;
    makeClient([&](bool force, std::function<void(std::optional<QString>)> done) {
        // Adding the bool counts the forced requests. Once there has been one, later unforced
        // requests get the fresh token too, as they would from a source that stores it.
        forced += force;
        done(QString::fromLatin1(force || forced > 0 ? "fresh" : "stale"));
    });
    const auto outcome = finish(client->upload(request(writeFile(1000))));
    ASSERT_TRUE(outcome) << outcome.error().toStdString();
    EXPECT_EQ(forced, 1);

    // This source returns the stale token even when forced, so refreshing cannot help and the
    // upload has to end with the sign-in message instead of trying on.
    makeClient([](bool, std::function<void(std::optional<QString>)> done) { done(QStringLiteral("stale")); });
    const auto refused = finish(client->upload(request(writeFile(1001))));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), QStringLiteral("The publish service did not accept your sign-in."));
}

TEST_F(PublishClient, ADroppedPieceResumesAtTheServicesOffset)
{
    // The service takes in the second piece, but its reply is lost.
    options.loseRepliesToPieces = {2};
    startStandin();
    makeClient();
    const QString path = writeFile(3 * PublishUpload::kChunkBytes);
    const auto outcome = finish(client->upload(request(path)));
    ASSERT_TRUE(outcome) << outcome.error().toStdString();
    // Equal digests show that the repeated piece was neither stored twice nor left out.
    EXPECT_EQ(standin->upload(standin->uploadIDs().constFirst())->digest, digestOf(path));
    QList<QByteArray> asked;
    for (const auto& r : server.requests())
        asked << r.method + ' ' + r.header("Content-Range");
    // After the lost reply (whether the client asks where the service stands or
    // the resent piece is answered with 412 and the offset) the third piece goes
    // once and nothing is sent a third time.
    EXPECT_EQ(asked.count("PUT bytes 16777216-25165823/25165824"), 1);
    // The second piece may go twice, since the client cannot know from a lost reply whether it
    // arrived.
    EXPECT_LE(asked.count("PUT bytes 8388608-16777215/25165824"), 2);
    EXPECT_EQ(asked.count("PUT bytes 0-8388607/25165824"), 1);
}

TEST_F(PublishClient, AStaleOffsetIsCorrectedByThe412)
{
    options.loseRepliesToPieces = {1};
    startStandin();
    // The first offset question is answered wrongly (0); the next piece then gets
    // 412 with the real offset.
    bool lied = false;
    // The intercept sees a request before the service does, and nullopt passes it on. It refers to
    // lied, which therefore has to outlive the upload.
    standin->setIntercept([&](const LoopbackRequest& r) -> std::optional<LoopbackResponse> {
        if (r.method == "GET" && r.path == "/publish/v1/upload" && !lied) {
            lied = true;
            return LoopbackResponse::json(200, R"({"offset":0})");
        }
        return std::nullopt;
    });
    makeClient();
    // Two pieces are enough: the service holds 8388608 bytes after the first, but the client is
    // told 0.
    const QString path = writeFile(2 * PublishUpload::kChunkBytes);
    const auto outcome = finish(client->upload(request(path)));
    ASSERT_TRUE(outcome) << outcome.error().toStdString();
    EXPECT_EQ(standin->upload(standin->uploadIDs().constFirst())->digest, digestOf(path));
}

TEST_F(PublishClient, AServerErrorIsSentAgain)
{
    startStandin();
    int failures = 0;
    standin->setIntercept([&](const LoopbackRequest& r) -> std::optional<LoopbackResponse> {
        // The first two pieces sent get a 502 without reaching the service; the third attempt goes
        // through.
        if (r.method == "PUT" && failures < 2) {
            ++failures;
            return LoopbackResponse::json(502, R"({"ok":false})");
        }
        return std::nullopt;
    });
    makeClient();
    const auto outcome = finish(client->upload(request(writeFile(5000))));
    ASSERT_TRUE(outcome) << outcome.error().toStdString();
    // Makes sure that both errors were really met on the way to success.
    EXPECT_EQ(failures, 2);
}

TEST_F(PublishClient, ASilentServiceTimesOut)
{
    startStandin();
    standin->setIntercept([](const LoopbackRequest&) -> std::optional<LoopbackResponse> {
        LoopbackResponse stall;
        // Requests of every kind go unanswered, so the very first one already runs into the
        // timeout.
        stall.behaviour = LoopbackResponse::Behaviour::stall;
        return stall;
    });
    makeClient();
    client->setTimeoutMs(200);
    const auto outcome = finish(client->upload(request(writeFile(100))));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), QStringLiteral("The upload failed: The publish service did not answer in time."));
}

TEST_F(PublishClient, HostileRepliesFailWithAPlainMessage)
{
    struct Case {
        const char* name;
        QByteArray body;
        const char* message;
    };
    // The first reply, with an id of 2 MiB, is stopped for its size and reported as a failed
    // upload; the rest are received but cannot be used. In the invalid UTF-8 row, C3 opens a
    // two-byte character and 28 cannot continue it. In the last row the types are right, but the
    // offset 999999 lies beyond the 100 bytes of the file.
    const Case cases[] = {
        {"huge", "{\"uploadID\":\"" + QByteArray(2 * 1024 * 1024, 'u') + "\",\"offset\":0}",
         "The upload failed: The publish service sent a reply that is too large."},
        {"wrong types", R"({"uploadID":7,"offset":"0"})", "The publish service sent a reply this editor cannot read."},
        {"markup", "<html><script>alert(1)</script></html>",
         "The publish service sent a reply this editor cannot read."},
        {"invalid UTF-8", "{\"uploadID\":\"\xc3\x28\",\"offset\":0}",
         "The publish service sent a reply this editor cannot read."},
        {"offset beyond the file", R"({"uploadID":"u","offset":999999})",
         "The publish service sent a reply this editor cannot read."},
    };
    startStandin();
    makeClient();
    const QString path = writeFile(100);
    for (const Case& c : cases) {
        standin->setIntercept([&](const LoopbackRequest&) -> std::optional<LoopbackResponse> {
            // The status is one of success, so it is the body that makes the upload fail.
            return LoopbackResponse::json(201, c.body);
        });
        const auto outcome = finish(client->upload(request(path)));
        ASSERT_FALSE(outcome) << c.name;
        EXPECT_EQ(outcome.error(), QString::fromUtf8(c.message)) << c.name;
    }
}

TEST_F(PublishClient, OnlyARegularFileIsSent)
{
    startStandin();
    makeClient();
    // A folder, a path that does not exist and a device whose data never ends. The device exists
    // and can be opened, so testing for existence alone would let it through.
    for (const QString& path :
         {dir->path(), dir->filePath(QStringLiteral("missing.mp4")), QStringLiteral("/dev/zero")}) {
        const auto outcome = finish(client->upload(request(path)));
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), QStringLiteral("The exported file is missing.")) << path.toStdString();
    }
    // The file is checked before the service is contacted, so a refusal leaves no upload begun
    // there.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(PublishClient, AGigabyteUploadsWithLittleMemory)
{
    startStandin();
    makeClient();
    const QString path = dir->filePath(QStringLiteral("sparse.mov"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length without writing data, so on file systems with sparse files the gigabyte
        // takes up hardly any disk space. The block closes the file before the upload opens it.
        ASSERT_TRUE(file.resize(1024LL * 1024 * 1024));
    }
    // Measured after the setup, so that only growth during the upload counts. With pieces of 8 MiB
    // there are 128 progress reports, and memory is sampled at each.
    const qint64 before = residentBytes();
    qint64 peak = before;
    const auto outcome = finish(client->upload(request(path)), [&](qint64) { peak = std::max(peak, residentBytes()); });
    ASSERT_TRUE(outcome) << outcome.error().toStdString();
    // 64 MiB is the size of eight pieces. The server runs in the same process, so what it holds on
    // to counts as well.
    EXPECT_LT(peak - before, 64LL * 1024 * 1024) << "grew by " << (peak - before) / (1024 * 1024) << " MiB";
    EXPECT_EQ(standin->upload(standin->uploadIDs().constFirst())->offset, 1024LL * 1024 * 1024);
}

} // namespace
} // namespace oryn
