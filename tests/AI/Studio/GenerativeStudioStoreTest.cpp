#include "AI/Studio/GenerativeStudioStore.h"
#include "AI/Director/MediaGenerationClient.h"
#include "AI/Studio/GenerativeStudioRequests.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/MediaGenerationStandin.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

// Leaves the voiceover text untouched, so a test that needs a script has to set it on the returned
// request.
AudioGenerationRequest audio(AudioGenerationType type, const QString& prompt, double seconds,
                             std::optional<MoodTag> mood = std::nullopt)
{
    AudioGenerationRequest request;
    request.id = QStringLiteral("request");
    request.type = type;
    request.prompt = prompt;
    request.mood = mood;
    request.durationSeconds = seconds;
    return request;
}

// `extra` is spliced in directly after the progress number, so it must start with its own comma:
// `,"error":"x"` gives `...:10,"error":"x"}`. With nothing passed the object simply closes.
QByteArray job(const QString& id, const QString& status, const QString& extra = {})
{
    return QStringLiteral(R"({"id":"%1","status":"%2","progressPercent":10%3})").arg(id, status, extra).toUtf8();
}

TEST(GenerativeStudioRequests, MapsTheStudioRequestToTheServiceRecords)
{
    struct MusicCase {
        double seconds;
        std::optional<MoodTag> mood;
        qint64 sentSeconds;
        const char* sentMood;
    };
    // Seconds are cut to whole numbers and held between 5 and 1,000,000: 30.9 is sent as 30, not
    // 31, while 3.0 and 4.2 both rise to 5. NaN takes the lower bound and infinity the upper one,
    // so neither reaches an integer conversion unbounded. A request without a mood is sent as
    // cinematic.
    const MusicCase musicCases[] = {
        {3.0, std::nullopt, 5, "cinematic"},
        {4.2, MoodTag::corporate, 5, "corporate"},
        {30.9, MoodTag::epic, 30, "epic"},
        {std::nan(""), MoodTag::calm, 5, "calm"},
        {HUGE_VAL, std::nullopt, 1'000'000, "cinematic"},
    };
    for (const MusicCase& c : musicCases) {
        const auto sent = GenerativeStudioRequests::music(
            audio(AudioGenerationType::ambienceBed, QStringLiteral("p"), c.seconds, c.mood));
        EXPECT_EQ(sent.durationSeconds, c.sentSeconds) << c.seconds;
        EXPECT_EQ(sent.mood, QLatin1String(c.sentMood));
        // These values come out the same in every case, whatever the prompt, mood or length.
        EXPECT_EQ(sent.genre, u"electronic");
        EXPECT_EQ(sent.bpm, 120);
        EXPECT_EQ(sent.sampleRate, 48000);
        EXPECT_TRUE(sent.instruments.isEmpty());
    }

    auto voice = audio(AudioGenerationType::voiceoverScript, QStringLiteral("Cinematic"), 30);
    EXPECT_EQ(GenerativeStudioRequests::voiceover(voice).script, u"Cinematic");
    // Assigning a null string counts as having no text, so the prompt must still become the
    // script.
    voice.voiceoverText = QString();
    EXPECT_EQ(GenerativeStudioRequests::voiceover(voice).script, u"Cinematic");
    voice.voiceoverText = QStringLiteral("Welcome back");
    EXPECT_EQ(GenerativeStudioRequests::voiceover(voice).script, u"Welcome back");
    EXPECT_EQ(GenerativeStudioRequests::voiceover(voice).voiceStyle, u"narrator_warm");
    EXPECT_EQ(GenerativeStudioRequests::voiceover(voice).language, u"en-IN");

    struct EffectCase {
        QString prompt;
        double seconds;
        QString category;
        double sentSeconds;
    };
    // Sixty characters but 61 UTF-16 units, because the emoji needs a surrogate pair. A cut at 60
    // units would leave half of the pair behind, so the expected category keeps the emoji whole
    // and loses only the tail.
    const QString sixty = QString(59, u'a') + QStringLiteral("\U0001F389");
    // An effect's prompt becomes its category, with "generic" for an empty one and a cut after 60
    // characters. Unlike music, fractions of a second survive (2.5 stays 2.5), and the lower bound
    // is 0.5, which NaN also takes.
    const EffectCase effectCases[] = {
        {QString(), 1.0, QStringLiteral("generic"), 1.0},
        {QString(100, u'x'), 0.2, QString(60, u'x'), 0.5},
        {sixty + QStringLiteral("tail"), 2.5, sixty, 2.5},
        {QStringLiteral("whoosh"), std::nan(""), QStringLiteral("whoosh"), 0.5},
    };
    for (const EffectCase& c : effectCases) {
        const auto sent = GenerativeStudioRequests::soundEffect(audio(AudioGenerationType::sfx, c.prompt, c.seconds));
        EXPECT_EQ(sent.category, c.category);
        EXPECT_DOUBLE_EQ(sent.durationSeconds, c.sentSeconds);
        EXPECT_DOUBLE_EQ(sent.intensity, 0.5);
    }
}

// The fixture has the same name as the class under test and hides it in this namespace, which is
// why the store is written with its `oryn::` qualifier throughout. Members are destroyed in
// reverse order, so the store goes before the client, clock and HTTP objects whose raw pointers it
// was given.
class GenerativeStudioStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here ends SetUp, and googletest then skips the test body, which would
        // otherwise use a null store.
        ASSERT_TRUE(server.listen());
        dir = test::makeTempDir();
        client = std::make_unique<oryn::MediaGenerationClient>(
            http, clock, server.url(QStringLiteral("/media-gen")).toString(), QString());
        oryn::GenerativeStudioStore::StudioServices services;
        services.client = client.get();
        services.scheduler = &clock;
        services.http = &http;
        services.generatedMediaFolder = [this] { return dir->filePath(QStringLiteral("media/generated")); };
        // Answers synchronously, before the importer returns. The path is appended first, so the
        // first import is named asset-1. The fixed 1.25 seconds differs from every requested
        // length, which lets a test tell the probed duration from the requested one.
        services.importer = [this](const QString& path, oryn::GenerativeStudioStore::ImportDone done) {
            imported << path;
            done(ImportedGeneratedMedia{QStringLiteral("asset-%1").arg(imported.size()), path, 1.25});
        };
        store = std::make_unique<oryn::GenerativeStudioStore>(std::move(services));
    }

    /// Runs the event loop and the fake clock until `finished` holds, moving the
    /// clock one poll interval whenever only the clock can make progress.
    bool drive(const std::function<bool()>& finished, int maxSteps = 200)
    {
        // The step limit has to stay above the 60 polls of the timeout test, since each pass moves
        // the clock by one interval only.
        for (int step = 0; step < maxSteps; ++step) {
            // Waits in real time for network replies, until the work is done or a timer is
            // pending. If neither happens within the limit, nothing is left to drive and the
            // caller gets false.
            if (!QTest::qWaitFor([&] { return finished() || clock.pendingCount() > 0; }, 600'000))
                return false;
            // Checked before the clock moves, so it stops at the moment of completion. The timeout
            // test relies on this when it compares the clock's final value.
            if (finished())
                return true;
            clock.advance(oryn::GenerativeStudioStore::kPollIntervalMs);
        }
        // The last advance may itself have finished the work.
        return finished();
    }

    int pollsOf(const QByteArray& path) const
    {
        // Counts GET requests whose path matches exactly, so submissions and file downloads are
        // left out.
        return int(std::count_if(server.requests().cbegin(), server.requests().cend(),
                                 [&](const LoopbackRequest& r) { return r.method == "GET" && r.path == path; }));
    }

    LoopbackHttpServer server;
    HttpClient http;
    FakeScheduler clock;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<oryn::MediaGenerationClient> client;
    std::unique_ptr<oryn::GenerativeStudioStore> store;
    QStringList imported;
};

TEST_F(GenerativeStudioStore, FailsBRollAtOnceWithTheExplanation)
{
    // The event loop never runs in this test, so the row and its notice must both be there when
    // requestBRoll returns.
    QSignalSpy changed(store.get(), &oryn::GenerativeStudioStore::changed);
    GenerativeBRollRequest request;
    request.id = QStringLiteral("b");
    request.prompt = QStringLiteral("Cinematic outdoor");
    request.durationSeconds = 5;
    store->requestBRoll(request);
    ASSERT_EQ(store->brollRequests().size(), 1);
    const GenerativeBRollResult& row = store->brollRequests().first();
    EXPECT_EQ(row.status, GenerativeStatus::failed);
    EXPECT_EQ(
        row.error.value_or(QString()),
        QString::fromUtf8("Cloud video generation is not yet available \u2014 the API will be connected in a future "
                          "update."));
    // A failed row carries no completion time.
    EXPECT_FALSE(row.completedAt.has_value());
    // The row gets an id of its own, so callers cannot look it up by the id they sent.
    EXPECT_NE(row.id, request.id);
    EXPECT_FALSE(store->isGeneratingBRoll());
    EXPECT_EQ(store->pendingBRollCount(), 0);
    // One notice means the row arrives already failed, with no separate generating state announced
    // first.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(GenerativeStudioStore, ShowsTheRowGeneratingFirstAndCompletesAfterTheFetch)
{
    MediaGenerationStandin standin(server, {.token = {}, .pollsToComplete = 2, .slowReplyMs = 0});
    std::optional<GenerativeStatus> firstSeen;
    // Connected before the request so the very first notice is caught. Only the first status seen
    // with a row present is kept; later notices leave it alone.
    QObject::connect(store.get(), &oryn::GenerativeStudioStore::changed, store.get(), [&] {
        if (!firstSeen && !store->audioRequests().isEmpty())
            firstSeen = store->audioRequests().first().status;
    });
    bool finished = false;
    store->requestAudio(audio(AudioGenerationType::backgroundMusic, QStringLiteral("Lo-fi · Calm"), 6),
                        [&] { finished = true; });
    // No events have been processed since the request, so this status was announced from within
    // requestAudio.
    EXPECT_EQ(firstSeen, GenerativeStatus::generating);
    EXPECT_TRUE(store->isGeneratingAudio());
    ASSERT_TRUE(drive([&] { return finished; }));
    const AudioGenerationResult& row = store->audioRequests().first();
    EXPECT_EQ(row.status, GenerativeStatus::completed) << row.error.value_or(QString()).toStdString();
    EXPECT_EQ(row.assetID.value_or(QString()), u"asset-1");
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(row.localPath.value_or(QString()), imported.first());
    EXPECT_TRUE(imported.first().startsWith(dir->filePath(QStringLiteral("media/generated/music-"))));
    // The measured length is stored beside the requested 6 seconds and does not replace it.
    EXPECT_DOUBLE_EQ(row.probedDurationSeconds.value_or(0), 1.25);
    EXPECT_DOUBLE_EQ(row.durationSeconds, 6);
    EXPECT_FALSE(row.error.has_value());
    EXPECT_FALSE(store->isGeneratingAudio());
    EXPECT_EQ(store->pendingAudioCount(), 0);
    EXPECT_EQ(pollsOf("/media-gen/jobs/job-1"), 2);
}

TEST_F(GenerativeStudioStore, PollsExactlySixtyTimesThenTimesOut)
{
    // The job is accepted and then reports "generating" for good, so only the store's own limit
    // can end it.
    server.route("POST", "/media-gen/music/generate", LoopbackResponse::json(201, job("j", "queued")));
    server.route("GET", "/media-gen/jobs/j", LoopbackResponse::json(200, job("j", "generating")));
    bool finished = false;
    store->requestAudio(audio(AudioGenerationType::backgroundMusic, QStringLiteral("p"), 30), [&] { finished = true; });
    ASSERT_TRUE(drive([&] { return finished; }));
    EXPECT_EQ(pollsOf("/media-gen/jobs/j"), 60);
    // Each poll comes after one full wait, including the first, and nothing is waited out after
    // the last: 60 waits of 2000 ms leave the clock at 120,000.
    EXPECT_EQ(clock.now(), 60 * 2000);
    const AudioGenerationResult& row = store->audioRequests().first();
    EXPECT_EQ(row.status, GenerativeStatus::failed);
    EXPECT_EQ(row.error.value_or(QString()),
              QString::fromUtf8("Generation timed out \u2014 the job is taking longer than expected."));
    EXPECT_FALSE(store->isGeneratingAudio());
}

TEST_F(GenerativeStudioStore, EndsOnTheFirstAnswerWithoutPolling)
{
    struct Case {
        QByteArray answer;
        GenerativeStatus status;
        QString error;
    };
    const QString file = server.url(QStringLiteral("/media-gen/files/done.wav")).toString();
    server.route("GET", "/media-gen/files/done.wav", [](const LoopbackRequest&) {
        LoopbackResponse r;
        // The length is passed because these bytes contain zeros; built from a plain C string, the
        // array would end after the first byte.
        r.body = QByteArray("RIFF") + QByteArray("\x04\x00\x00\x00", 4) + "WAVE";
        return r;
    });
    // The submission's own reply may already be final. Status is matched by exact case, so
    // "Completed" is no success and gets the general message. An empty error sent by the service
    // is kept instead of being replaced by that message, and "cancelled" ends as a failed row with
    // the service's text.
    const Case cases[] = {
        {job("a", "completed", QStringLiteral(R"(,"outputURL":"%1")").arg(file)), GenerativeStatus::completed, {}},
        {job("b", "Completed"), GenerativeStatus::failed, QStringLiteral("Generation did not complete successfully.")},
        {job("c", "failed", QStringLiteral(R"(,"error":"")")), GenerativeStatus::failed, QString()},
        {job("d", "cancelled", QStringLiteral(R"(,"error":"Out of credits")")), GenerativeStatus::failed,
         QStringLiteral("Out of credits")},
    };
    for (const Case& c : cases) {
        // Server and store are shared by all cases, so the log is emptied to make the count of job
        // requests below cover this case alone.
        server.clearRequests();
        server.route("POST", "/media-gen/music/generate", LoopbackResponse::json(201, c.answer));
        bool finished = false;
        store->requestAudio(audio(AudioGenerationType::backgroundMusic, QStringLiteral("p"), 5),
                            [&] { finished = true; });
        ASSERT_TRUE(drive([&] { return finished; }));
        // Rows of earlier cases stay in the store and new ones are appended, so the current one is
        // the last.
        const AudioGenerationResult& row = store->audioRequests().last();
        EXPECT_EQ(row.status, c.status) << c.answer.toStdString();
        EXPECT_EQ(row.error.value_or(QString()), c.error) << c.answer.toStdString();
        EXPECT_EQ(std::count_if(server.requests().cbegin(), server.requests().cend(),
                                [](const LoopbackRequest& r) { return r.path.contains("/jobs/"); }),
                  0);
    }
}

TEST_F(GenerativeStudioStore, KeepsPollingForARemovedRowAndDropsItsOutcome)
{
    MediaGenerationStandin standin(server, {.token = {}, .pollsToComplete = 3, .slowReplyMs = 0});
    bool finished = false;
    store->requestAudio(audio(AudioGenerationType::sfx, QStringLiteral("whoosh"), 1), [&] { finished = true; });
    const QString id = store->audioRequests().first().id;
    // A pending timer means the next poll is already scheduled, so the row is removed in the
    // middle of the job.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.pendingCount() > 0; }, 600'000));
    store->removeAudio(id);
    EXPECT_TRUE(store->audioRequests().isEmpty());
    // Removing a row hides it but does not cancel the job, and the store stays busy until polling
    // ends.
    EXPECT_TRUE(store->isGeneratingAudio());
    ASSERT_TRUE(drive([&] { return finished; }));
    EXPECT_TRUE(store->audioRequests().isEmpty());
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_FALSE(store->isGeneratingAudio());
    EXPECT_EQ(standin.pollCount(QStringLiteral("job-1")), 3);
    // Hidden files are listed too, so a leftover temporary download would also fail the test.
    EXPECT_TRUE(QDir(dir->filePath(QStringLiteral("media/generated"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(GenerativeStudioStore, StaysBusyUntilBothRequestsEnd)
{
    MediaGenerationStandin standin(server, {.token = {}, .pollsToComplete = 1, .slowReplyMs = 0});
    int finished = 0;
    bool busyAfterFirst = false;
    // Whichever request ends first samples the busy state inside its own callback, so the test
    // does not depend on which one that is.
    store->requestAudio(audio(AudioGenerationType::sfx, QStringLiteral("hit"), 1), [&] {
        if (++finished == 1)
            busyAfterFirst = store->isGeneratingAudio();
    });
    store->requestAudio(audio(AudioGenerationType::sfx, QStringLiteral("whoosh [never-complete]"), 1), [&] {
        if (++finished == 1)
            busyAfterFirst = store->isGeneratingAudio();
    });
    EXPECT_EQ(store->pendingAudioCount(), 2);
    ASSERT_TRUE(drive([&] { return finished == 2; }));
    EXPECT_TRUE(busyAfterFirst);
    EXPECT_FALSE(store->isGeneratingAudio());
    // Rows keep the order of the requests, not the order in which they ended.
    EXPECT_EQ(store->audioRequests()[0].status, GenerativeStatus::completed);
    EXPECT_EQ(store->audioRequests()[1].status, GenerativeStatus::failed);
}

TEST_F(GenerativeStudioStore, TurnsHostileRepliesIntoReadableFailures)
{
    struct Case {
        const char* name;
        LoopbackResponse poll;
    };
    // Large enough to show whether a reply's text is copied into the row's error, which must stay
    // under 400 characters.
    const QByteArray bigStatus =
        "{\"id\":\"j\",\"status\":\"" + QByteArray(5 * 1024 * 1024, 'x') + "\",\"progressPercent\":1}";
    // Submission succeeds in each case and only the poll reply is bad. The second one has a valid
    // status but a progress value beyond the range of a 32-bit integer.
    const Case cases[] = {
        {"wrong types", LoopbackResponse::json(200, R"({"id":"j","status":["generating"],"progressPercent":1})")},
        {"huge progress",
         LoopbackResponse::json(200, R"({"id":"j","status":"failed","progressPercent":1000000000000})")},
        {"five megabyte status", LoopbackResponse::json(200, bigStatus)},
        {"not json", LoopbackResponse::json(200, "<html>")},
    };
    for (const Case& c : cases) {
        server.route("POST", "/media-gen/music/generate", LoopbackResponse::json(201, job("j", "queued")));
        server.route("GET", "/media-gen/jobs/j", c.poll);
        bool finished = false;
        store->requestAudio(audio(AudioGenerationType::backgroundMusic, QStringLiteral("p"), 5),
                            [&] { finished = true; });
        ASSERT_TRUE(drive([&] { return finished; })) << c.name;
        const AudioGenerationResult& row = store->audioRequests().last();
        EXPECT_EQ(row.status, GenerativeStatus::failed) << c.name;
        EXPECT_FALSE(row.error.value_or(QString()).isEmpty()) << c.name;
        EXPECT_LT(row.error.value_or(QString()).size(), 400) << c.name;
        // A bad reply must also release the pending count, or the studio would look busy for good.
        EXPECT_EQ(store->pendingAudioCount(), 0) << c.name;
    }
    EXPECT_TRUE(imported.isEmpty());
}

} // namespace
} // namespace oryn
