#include "AI/Director/MediaGenerationPanelModel.h"
#include "AI/Director/MediaGenerationClient.h"
#include "Core/Models/MediaGeneration/CuratedTrackInfo.h"
#include "Core/Models/MediaGeneration/MediaVoiceoverRequest.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Core/Models/MediaGeneration/SFXGenerationRequest.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/MediaGenerationStandin.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Model = MediaGenerationPanelModel;

// Builds the smallest job reply the tests need, with progress fixed at 40. Text given as extra
// lands directly after that 40, so it has to begin with its own comma. All three values go into
// one arg call, which keeps a percent sign inside an id from being taken for a placeholder.
QByteArray jobJSON(const QString& id, const QString& status, const QString& extra = {})
{
    return QStringLiteral(R"({"id":"%1","status":"%2","progressPercent":40%3})").arg(id, status, extra).toUtf8();
}

// The fixture has the same name as the class under test and hides it from here on. The Model alias
// is therefore declared before the fixture; moved below it, the alias would name the fixture
// instead.
class MediaGenerationPanelModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use
        // null pointers when the server can't listen.
        ASSERT_TRUE(server.listen());
        // With pollsToComplete at 2, the second status request for a job reports it complete; the
        // polling test counts on that number.
        standin = std::make_unique<MediaGenerationStandin>(
            server, MediaGenerationStandin::Options{.token = {}, .pollsToComplete = 2, .slowReplyMs = 0});
        client = std::make_unique<MediaGenerationClient>(http, clock, standin->baseURL(), QString());
        model = std::make_unique<Model>(*client, clock);
    }

    // Turns the event loop until `done` holds; the bound only guards against a hang.
    static bool turnUntil(const std::function<bool()>& done)
    {
        // The guard measures real time, unlike the fake clock, which stands still during this
        // loop. Its 600'000 ms are ten minutes.
        QElapsedTimer guard;
        guard.start();
        // The condition is tested before the first turn, so one that already holds returns without
        // handling any event.
        while (!done() && guard.elapsed() < 600'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        // Asking once more gives false after a timeout, which the callers' ASSERT_TRUE turns into
        // a failure, and still accepts a condition met in the last round.
        return done();
    }

    // Records the body of each POST to `path` and answers `response`.
    void capture(const QByteArray& path, LoopbackResponse response)
    {
        // The path is given without the /media-gen prefix. Capturing a path again replaces its
        // earlier answer but leaves the recorded bodies in place, so a test can count requests
        // over several captures. The reply is copied into the handler and serves each request
        // until the route is replaced.
        server.route("POST", "/media-gen" + path, [this, response](const LoopbackRequest& r) {
            bodies.append(r.body);
            return response;
        });
    }

    // Gives a default Json when nothing was recorded or the body doesn't parse, so a comparison
    // with the expected object fails instead of the test crashing.
    Json lastBody() const { return bodies.isEmpty() ? Json() : parseJson(bodies.last()).value_or(Json()); }

    // Members are destroyed in reverse order, so the order here matters: the model goes before the
    // client it was built on, and the client before the HTTP layer, clock and server.
    LoopbackHttpServer server;
    HttpClient http;
    FakeScheduler clock;
    std::unique_ptr<MediaGenerationStandin> standin;
    std::unique_ptr<MediaGenerationClient> client;
    std::unique_ptr<Model> model;
    QList<QByteArray> bodies;
};

// Labels come from ids by turning underscores into spaces and writing each word with one leading
// capital. UPPER_case becomes "Upper Case", so the remaining letters are lowered too, and ui_click
// becomes "Ui Click" with no special case for abbreviations.
TEST_F(MediaGenerationPanelModel, ChipLabelsAndListsReadAsShown)
{
    const std::pair<const char*, const char*> cases[] = {
        {"lofi", "Lofi"},
        {"synthwave", "Synthwave"},
        {"transition_whoosh", "Transition Whoosh"},
        {"ui_click", "Ui Click"},
        {"narrator_warm", "Narrator Warm"},
        {"news_anchor", "News Anchor"},
        {"UPPER_case", "Upper Case"},
        {"", ""},
    };
    for (const auto& [id, label] : cases)
        EXPECT_EQ(Model::chipLabel(QString::fromUtf8(id)), QString::fromUtf8(label)) << id;
    // The exact sizes are pinned, so adding or removing a choice means changing the number here as
    // well.
    EXPECT_EQ(Model::moods().size(), 10);
    EXPECT_EQ(Model::genres().size(), 10);
    EXPECT_EQ(Model::voiceStyles().size(), 9);
    EXPECT_EQ(Model::languages().size(), 11);
    EXPECT_EQ(Model::sfxCategories().size(), 11);
    // The same id is valid as a mood and as a genre; the two lists needn't be disjoint.
    EXPECT_TRUE(Model::moods().contains(QStringLiteral("ambient")));
    EXPECT_TRUE(Model::genres().contains(QStringLiteral("ambient")));
}

TEST_F(MediaGenerationPanelModel, ValueLabelsAtDefaultsAndSliderEnds)
{
    // Music duration and BPM are shown as whole numbers, the other four values with one decimal,
    // even when that decimal is zero.
    EXPECT_EQ(model->musicDurationText(), u"Duration: 30s");
    EXPECT_EQ(model->bpmText(), u"BPM: 120");
    EXPECT_EQ(model->energyText(), u"Energy: 0.5");
    EXPECT_EQ(model->speedText(), u"Speed: 1.0x");
    EXPECT_EQ(model->sfxDurationText(), u"Duration: 1.0s");
    EXPECT_EQ(model->intensityText(), u"Intensity: 0.5");
    struct Ends {
        // The rows below fill these by position: six slider values first, then their six texts in
        // the same order.
        double duration, bpm, energy, rate, sfx, intensity;
        const char *durationText, *bpmText, *energyText, *speedText, *sfxText, *intensityText;
    };
    const Ends ends[] = {
        {5, 60, 0, 0.5, 0.1, 0, "Duration: 5s", "BPM: 60", "Energy: 0.0", "Speed: 0.5x", "Duration: 0.1s",
         "Intensity: 0.0"},
        {180, 200, 1, 2.0, 10.0, 1, "Duration: 180s", "BPM: 200", "Energy: 1.0", "Speed: 2.0x", "Duration: 10.0s",
         "Intensity: 1.0"},
    };
    for (const Ends& e : ends) {
        model->musicDuration = e.duration;
        model->musicBPM = e.bpm;
        model->musicEnergy = e.energy;
        model->voRate = e.rate;
        model->sfxDuration = e.sfx;
        model->sfxIntensity = e.intensity;
        EXPECT_EQ(model->musicDurationText(), QString::fromUtf8(e.durationText));
        EXPECT_EQ(model->bpmText(), QString::fromUtf8(e.bpmText));
        EXPECT_EQ(model->energyText(), QString::fromUtf8(e.energyText));
        EXPECT_EQ(model->speedText(), QString::fromUtf8(e.speedText));
        EXPECT_EQ(model->sfxDurationText(), QString::fromUtf8(e.sfxText));
        EXPECT_EQ(model->intensityText(), QString::fromUtf8(e.intensityText));
        // The sliders hold doubles while the request carries whole numbers. Both ends are whole,
        // so 180.0 must arrive as exactly 180.
        EXPECT_EQ(model->musicRequest().durationSeconds, qint64(e.duration));
        EXPECT_EQ(model->musicRequest().bpm, qint64(e.bpm));
    }
}

TEST_F(MediaGenerationPanelModel, SendsMusicAtDefaultsAndAddsTheJobOnlyOnCreated)
{
    capture("/music/generate", LoopbackResponse::json(201, jobJSON(QStringLiteral("m1"), QStringLiteral("queued"))));
    model->generateMusic();
    // The busy state is set during the call itself, before the event loop has turned, so a second
    // click can't find the button enabled.
    EXPECT_TRUE(client->isGenerating());
    EXPECT_FALSE(model->canGenerate());
    ASSERT_TRUE(turnUntil([&] { return !client->isGenerating(); }));
    // The whole object is compared, so a missing key, an extra key or a changed default fails. The
    // empty prompt and the empty instrument list are sent, not left out.
    const Json expected = parseJson(R"({"mood":"cinematic","genre":"orchestral","instruments":[],"durationSeconds":30,
        "bpm":120,"energyLevel":0.5,"prompt":"","format":"wav","sampleRate":48000})")
                              .value();
    EXPECT_EQ(lastBody(), expected);
    ASSERT_EQ(model->jobRows().size(), 1);
    EXPECT_FALSE(model->generationError.has_value());

    // A prompt of spaces goes as typed; a 500 adds no job and raises the alert text.
    model->musicPrompt = QStringLiteral("   ");
    capture("/music/generate", LoopbackResponse::json(500, R"({"error":"boom"})"));
    model->generateMusic();
    // The error is what marks the end here, since a failed request adds no row to wait for.
    ASSERT_TRUE(turnUntil([&] { return model->generationError.has_value(); }));
    EXPECT_EQ(*model->generationError, u"Music generation failed");
    EXPECT_EQ(lastBody()["prompt"], "   ");
    EXPECT_EQ(model->jobRows().size(), 1);
    // Dismissing clears the alert alone; the prompt stays as typed so the user can try again.
    model->dismissError();
    EXPECT_FALSE(model->generationError.has_value());
    EXPECT_EQ(model->musicPrompt, u"   ");
}

TEST_F(MediaGenerationPanelModel, VoiceoverSynthesisPreviewAndSoundEffectBodies)
{
    // Speaking needs a script that isn't empty, but the text isn't trimmed: a space and a line
    // break are enough.
    EXPECT_FALSE(model->canSpeak());
    model->voScript = QStringLiteral(" \n");
    EXPECT_TRUE(model->canSpeak());
    model->voScript = QStringLiteral("Hello");

    capture("/voiceover/synthesize",
            LoopbackResponse::json(201, jobJSON(QStringLiteral("v1"), QStringLiteral("queued"))));
    model->synthesizeVoiceover();
    // One request in flight blocks voiceover and music alike, because both checks look at shared
    // busy state.
    EXPECT_FALSE(model->canSpeak());
    EXPECT_FALSE(model->canGenerate());
    ASSERT_TRUE(turnUntil([&] { return !client->isGenerating(); }));
    EXPECT_TRUE(model->canSpeak());
    EXPECT_EQ(lastBody(),
              parseJson(R"({"script":"Hello","voiceStyle":"narrator_warm","language":"en-IN",
        "speakingRate":1.0,"pitch":0.0,"emphasisLevel":0.5,"format":"wav","sampleRate":48000})")
                  .value());
    // An unset reference recording is left out of the body entirely and isn't sent as null.
    EXPECT_FALSE(lastBody().contains("referenceAudioURL"));
    EXPECT_EQ(model->jobRows().size(), 1);

    capture("/voiceover/synthesize", LoopbackResponse::json(400, R"({"error":"bad"})"));
    model->synthesizeVoiceover();
    ASSERT_TRUE(turnUntil([&] { return model->generationError.has_value(); }));
    EXPECT_EQ(*model->generationError, u"Voiceover synthesis failed");
    // A refused request leaves the script in place.
    EXPECT_EQ(model->voScript, u"Hello");
    model->dismissError();

    capture("/voiceover/preview", LoopbackResponse::json(200, jobJSON(QStringLiteral("p1"), QStringLiteral("queued"))));
    // The language is changed first to show that a preview ignores it: the body expected below has
    // only the script and the voice style.
    model->voLanguage = QStringLiteral("fr-FR");
    model->previewVoice();
    // Bodies add up over the test: the accepted synthesis, the refused one, and now the preview
    // make three. The sound effect below is the fourth.
    ASSERT_TRUE(turnUntil([&] { return bodies.size() == 3; }));
    // The body is recorded before the client sees the reply, so the loop turns once more to give
    // that reply a chance to be handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(lastBody(), parseJson(R"({"script":"Hello","voiceStyle":"narrator_warm"})").value());

    capture("/sfx/generate", LoopbackResponse::json(200, jobJSON(QStringLiteral("s1"), QStringLiteral("queued"))));
    model->sfxCategory = QStringLiteral("ui_click");
    model->sfxDuration = 2.5;
    model->sfxIntensity = 1.0;
    model->generateSFX();
    ASSERT_TRUE(turnUntil([&] { return bodies.size() == 4; }));
    EXPECT_EQ(lastBody(),
              parseJson(R"({"category":"ui_click","durationSeconds":2.5,"intensity":1.0,"format":"wav"})").value());
    // Neither a preview nor a sound effect adds a job; a reply that is no job is an error.
    capture("/sfx/generate", LoopbackResponse::json(200, "<html>oops</html>"));
    model->generateSFX();
    ASSERT_TRUE(turnUntil([&] { return model->generationError.has_value(); }));
    // Only the presence of a text is required, not its wording.
    EXPECT_FALSE(model->generationError->isEmpty());
    // The single row is still v1 from the first synthesis.
    EXPECT_EQ(model->jobRows().size(), 1);
}

TEST_F(MediaGenerationPanelModel, HealthOnlineOfflineAndBusyThenHealthy)
{
    // Until a check has succeeded, the service counts as offline.
    EXPECT_EQ(model->healthText(), u"Service Offline");
    bool done = false;
    client->checkHealth([&] { done = true; });
    ASSERT_TRUE(turnUntil([&] { return done; }));
    EXPECT_EQ(model->healthText(), u"Service Online");

    // 503 first, then 200 after the client's retry.
    int calls = 0;
    // The counter is shared by both checks started below, so only the first request to arrive gets
    // the 503.
    server.route("GET", "/media-gen/health", [&calls](const LoopbackRequest&) {
        return ++calls == 1 ? LoopbackResponse::json(503, "{}")
                            : LoopbackResponse::json(200, R"({"service":"s","status":"healthy","version":"1"})");
    });
    done = false;
    model->checkHealth();
    client->checkHealth([&] { done = true; });
    // Both checks must have reached the server before the clock moves. A retry delay on the fake
    // clock passes only through advance, so without the next step a check that got the 503 would
    // stay waiting.
    ASSERT_TRUE(turnUntil([&] { return calls >= 2; }));
    clock.advance(500);
    ASSERT_TRUE(turnUntil([&] { return done; }));
    EXPECT_EQ(model->healthText(), u"Service Online");

    // A 200 isn't enough to be online: the status in the body decides, and "down" takes back the
    // earlier online state.
    server.route("GET", "/media-gen/health",
                 LoopbackResponse::json(200, R"({"service":"s","status":"down","version":"1"})"));
    done = false;
    client->checkHealth([&] { done = true; });
    ASSERT_TRUE(turnUntil([&] { return done; }));
    EXPECT_EQ(model->healthText(), u"Service Offline");
}

// The title is the job's kind, or "Job" when none is sent. A status message is shown in preference
// to the raw status, and a failed job shows its error. Both "complete" and "Completed" count as
// finished, while the subtitle keeps the spelling received.
TEST_F(MediaGenerationPanelModel, JobRowTexts)
{
    struct Row {
        const char* body;
        const char* title;
        const char* subtitle;
        MediaJobRow::Phase phase;
    };
    const Row rows[] = {
        {R"({"id":"a","kind":"music","status":"queued","progressPercent":40})", "music", "queued",
         MediaJobRow::Phase::running},
        {R"({"id":"b","kind":"music","status":"queued","progressPercent":40,"statusMessage":"Rendering"})", "music",
         "Rendering", MediaJobRow::Phase::running},
        {R"({"id":"c","status":"generating","progressPercent":10})", "Job", "generating", MediaJobRow::Phase::running},
        {R"({"id":"d","status":"complete","progressPercent":100})", "Job", "complete", MediaJobRow::Phase::finished},
        {R"({"id":"e","status":"Completed","progressPercent":100})", "Job", "Completed", MediaJobRow::Phase::finished},
        {R"({"id":"f","status":"failed","progressPercent":0,"error":"GPU lost"})", "Job", "GPU lost",
         MediaJobRow::Phase::failed},
    };
    for (const Row& r : rows) {
        server.route("POST", "/media-gen/music/generate", LoopbackResponse::json(201, r.body));
        // New rows go to the end, so once the count has grown, last() is the job just added. The
        // clock never moves in this test, so no poll can change a row's text before it is read.
        const qsizetype before = model->jobRows().size();
        model->generateMusic();
        ASSERT_TRUE(turnUntil([&] { return model->jobRows().size() > before; }));
        const MediaJobRow row = model->jobRows().last();
        EXPECT_EQ(row.title, QString::fromUtf8(r.title)) << r.body;
        EXPECT_EQ(row.subtitle, QString::fromUtf8(r.subtitle)) << r.body;
        EXPECT_EQ(row.phase, r.phase) << r.body;
    }
    // The five later jobs left the first row and its progress alone.
    EXPECT_EQ(model->jobRows().first().progressPercent, 40);
}

TEST_F(MediaGenerationPanelModel, FollowsJobsToCompletedAndTimesOutAtTheLimit)
{
    model->generateMusic();
    ASSERT_TRUE(turnUntil([&] { return model->jobRows().size() == 1; }));
    const QString id = model->jobRows().first().id;
    EXPECT_EQ(standin->pollCount(id), 0);
    // Two polls finish the stand-in's job; no poll runs before its interval.
    clock.advance(Model::kPollIntervalMs - 1);
    // A poll sent too early would get its chance to reach the server here, which gives the zero
    // below its meaning.
    QCoreApplication::processEvents();
    EXPECT_EQ(standin->pollCount(id), 0);
    clock.advance(1);
    // The count rises when the request arrives, before the model has the answer, hence the
    // separate wait for the subtitle.
    ASSERT_TRUE(turnUntil([&] { return standin->pollCount(id) == 1; }));
    ASSERT_TRUE(turnUntil([&] { return model->jobRows().first().subtitle == u"Generating"; }));
    // The next poll is scheduled only after the previous answer is in. Advancing before it is
    // waiting would move the clock past nothing, and the second poll would never come due.
    ASSERT_TRUE(turnUntil([&] { return clock.pendingCount() > 0; }));
    clock.advance(Model::kPollIntervalMs);
    ASSERT_TRUE(turnUntil([&] { return model->jobRows().first().phase == MediaJobRow::Phase::finished; }));
    EXPECT_EQ(model->jobRows().first().subtitle, u"Ready");
    // Ten further intervals without a third request show that a finished job is no longer
    // followed.
    clock.advance(10 * Model::kPollIntervalMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(standin->pollCount(id), 2);

    // A job that never finishes is asked for at most 60 times, then reads "Timed out".
    model->musicPrompt = QStringLiteral("[never-complete]");
    model->generateMusic();
    ASSERT_TRUE(turnUntil([&] { return model->jobRows().size() == 2; }));
    const QString stuck = model->jobRows().last().id;
    // The clock moves one interval per round because each poll waits for the answer to the one
    // before; a single jump over all the intervals would release just one. The finished first job
    // no longer polls, so it can't satisfy the wait in this loop.
    for (int i = 1; i <= Model::kMaxPolls; ++i) {
        clock.advance(Model::kPollIntervalMs);
        ASSERT_TRUE(turnUntil([&] { return standin->pollCount(stuck) == i; })) << i;
        // The answer is in once the next poll is waiting, or the limit is reached.
        ASSERT_TRUE(turnUntil([&] {
            return clock.pendingCount() > 0 || model->jobRows().last().phase == MediaJobRow::Phase::failed;
        })) << i;
    }
    ASSERT_TRUE(turnUntil([&] { return model->jobRows().last().phase == MediaJobRow::Phase::failed; }));
    EXPECT_EQ(model->jobRows().last().subtitle, u"Timed out");
    // Reaching the limit also stops the polling, so the count stays at kMaxPolls.
    clock.advance(10 * Model::kPollIntervalMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(standin->pollCount(stuck), Model::kMaxPolls);
}

TEST_F(MediaGenerationPanelModel, NoPollOutlivesTheModelAndDotIdsAreNotFollowed)
{
    server.route("POST", "/media-gen/music/generate",
                 LoopbackResponse::json(201, jobJSON(QStringLiteral(".."), QStringLiteral("queued"))));
    int polls = 0;
    // Any request below /jobs is counted, whatever id it carries.
    server.routePrefix("GET", "/media-gen/jobs", [&polls](const LoopbackRequest&) {
        ++polls;
        return LoopbackResponse::json(200, jobJSON(QStringLiteral("x"), QStringLiteral("queued")));
    });
    // An id of two dots, put into a URL path and resolved, climbs out of /jobs to its parent. This
    // second route counts such a request, which the prefix above would miss.
    server.route("GET", "/media-gen", [&polls](const LoopbackRequest&) {
        ++polls;
        return LoopbackResponse::json(404, "{}");
    });
    model->generateMusic();
    ASSERT_TRUE(turnUntil([&] { return model->jobRows().size() == 1; }));
    // The job is listed like any other, yet five intervals bring no request for it.
    clock.advance(5 * Model::kPollIntervalMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(polls, 0);

    server.route("POST", "/media-gen/music/generate",
                 LoopbackResponse::json(201, jobJSON(QStringLiteral("a/../b"), QStringLiteral("queued"))));
    model->generateMusic();
    ASSERT_TRUE(turnUntil([&] { return model->jobRows().size() == 2; }));
    model.reset(); // the panel closed
    // Clock, client and server are still alive here, so a poll left behind by the destroyed model
    // would run now and be counted.
    clock.advance(5 * Model::kPollIntervalMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(polls, 0);
}

TEST_F(MediaGenerationPanelModel, LibraryLoadsShowsDetailsAndKeepsFailures)
{
    CuratedTrackInfo track;
    track.mood = QStringLiteral("calm");
    track.genre = QStringLiteral("ambient");
    track.durationSeconds = 95;
    track.bpm = 120;
    EXPECT_EQ(Model::trackDetails(track), u"calm · ambient · 95s · 120 BPM");

    // A library failure has its own error field, so it doesn't raise the alert used for
    // generation.
    server.route("GET", "/media-gen/music/library", LoopbackResponse::json(500, "not json"));
    model->loadLibrary();
    ASSERT_TRUE(turnUntil([&] { return model->libraryError.has_value(); }));
    EXPECT_FALSE(model->libraryError->isEmpty());
    EXPECT_TRUE(client->curatedTracks().isEmpty());
    EXPECT_FALSE(model->generationError.has_value());

    server.route("GET", "/media-gen/music/library", LoopbackResponse::json(200, R"({"tracks":[]})"));
    model->loadLibrary();
    // An empty list is a success: it clears the earlier error although there is still nothing to
    // show.
    ASSERT_TRUE(turnUntil([&] { return !model->libraryError.has_value(); }));
    EXPECT_TRUE(client->curatedTracks().isEmpty());

    standin = std::make_unique<MediaGenerationStandin>(
        server, MediaGenerationStandin::Options{.token = {}, .pollsToComplete = 2, .slowReplyMs = 0});
    model->loadLibrary();
    ASSERT_TRUE(turnUntil([&] { return !client->curatedTracks().isEmpty(); }));
    EXPECT_FALSE(model->libraryError.has_value());
}

} // namespace
} // namespace oryn
