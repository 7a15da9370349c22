/*
 * Drives sound generation from request to timeline against a local HTTP server that plays the
 * generation service. A request goes through the store and its client, the finished file is
 * fetched into the project's generated folder, and the importer turns it into an asset in the
 * editor. Network traffic runs in real time while the store's and client's timers sit on a fake
 * clock, so run() has to alternate between waiting and advancing. The tests then read the files
 * independently, insert one into the timeline, and check that failures leave neither files nor
 * assets.
 */
#include "AI/Director/MediaGenerationClient.h"
#include "AI/Studio/GenerativeStudioStore.h"
#include "Actions/Handlers/GenerativeInsertHandlers.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/GeneratedMediaImport.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/MediaGenerationStandin.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn {
namespace {

// All requests share one id, so it cannot tell them apart.
AudioGenerationRequest audio(AudioGenerationType type, const QString& prompt, double seconds)
{
    AudioGenerationRequest request;
    request.id = QStringLiteral("request");
    request.type = type;
    request.prompt = prompt;
    request.durationSeconds = seconds;
    return request;
}

/// The frequency in [lowHz, highHz] with the most energy in the first second, in 1 Hz steps.
double spectralPeakHz(const QString& path, double lowHz, double highHz)
{
    // An unreadable file gives 0, which lies below the range searched here and so fails the
    // caller's comparison.
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return 0;
    // Blocks are collected until one second is reached. The last block may overshoot, so the list
    // is cut to 48000 below; a shorter file keeps its own length.
    QList<float> mono;
    (void)(*reader)->readMonoFloat(48000, [&](std::span<const float> samples) {
        mono.append(QList<float>(samples.begin(), samples.end()));
        return mono.size() < 48000;
    });
    mono.resize(std::min<qsizetype>(mono.size(), 48000));
    double bestHz = 0;
    // Starts below any possible power, so the first frequency is taken even for silence.
    double best = -1;
    for (double hz = lowHz; hz <= highHz; hz += 1) {
        // Goertzel's recurrence for one frequency.
        const double w = 2 * std::numbers::pi * hz / 48000;
        const double k = 2 * std::cos(w);
        double s1 = 0;
        double s2 = 0;
        for (float x : mono) {
            const double s = x + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        // Squared magnitude at this frequency, worked out from the last two states alone. No
        // square root is needed, since only the order of the values matters.
        const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        if (power > best) {
            best = power;
            bestHz = hz;
        }
    }
    return bestHz;
}

class GenerativeStudioEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        dir = test::makeTempDir();
        editor = std::make_unique<EditorStore>(test::project({test::timeline(QStringLiteral("T1"), {})}));
        standin = std::make_unique<MediaGenerationStandin>(
            server,
            MediaGenerationStandin::Options{.token = QStringLiteral("t"), .pollsToComplete = 2, .slowReplyMs = 0});
        client = std::make_unique<oryn::MediaGenerationClient>(http, clock, standin->baseURL(), QStringLiteral("t"));
        makeStore({});
    }

    // Builds a new store in place of the current one. The limits and the client pointer are handed
    // over at construction, so a test that changes either has to call this again.
    void makeStore(GeneratedMediaFetch::FetchLimits limits)
    {
        oryn::GenerativeStudioStore::StudioServices services;
        services.client = client.get();
        services.scheduler = &clock;
        services.http = &http;
        // The path is worked out when the store asks for it, not when the services are filled in.
        services.generatedMediaFolder = [this] { return folder(); };
        // Passes an import error on unchanged; on success hands over the asset id, its path and
        // the duration measured during import, which the store needs to complete the row.
        services.importer = [this](const QString& path, oryn::GenerativeStudioStore::ImportDone done) {
            GeneratedMediaImport::import(*editor, path, editor.get(), [done](const auto& imported) {
                if (!imported)
                    return done(std::unexpected(imported.error()));
                done(ImportedGeneratedMedia{imported->asset.id, imported->asset.filePath, imported->durationSeconds});
            });
        };
        services.fetchLimits = limits;
        store = std::make_unique<oryn::GenerativeStudioStore>(std::move(services));
    }

    QString folder() const { return dir->filePath(QStringLiteral("Film.orynproj/media/generated")); }
    // Hidden and system files are listed too, so a partial download under a temporary name would
    // also show up.
    QStringList leftInFolder() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // Sends one request and returns its row once the store reports completion. Each step waits
    // until the request is done or a timer is pending, and only then moves the clock by 2 s.
    // Advancing earlier would use up steps before the timer to be fired exists. The step limit
    // ends the loop if a job never finishes.
    AudioGenerationResult run(const AudioGenerationRequest& request)
    {
        bool finished = false;
        store->requestAudio(request, [&] { finished = true; });
        for (int step = 0; step < 100 && !finished; ++step) {
            if (!QTest::qWaitFor([&] { return finished || clock.pendingCount() > 0; }, 600'000))
                break;
            if (!finished)
                clock.advance(2000);
        }
        EXPECT_TRUE(finished);
        // The newest row is at the end, so this is the one just requested.
        return store->audioRequests().last();
    }

    LoopbackHttpServer server;
    HttpClient http;
    FakeScheduler clock;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<EditorStore> editor;
    std::unique_ptr<MediaGenerationStandin> standin;
    std::unique_ptr<oryn::MediaGenerationClient> client;
    std::unique_ptr<oryn::GenerativeStudioStore> store;
};

TEST_F(GenerativeStudioEndToEnd, EachKindOfSoundBecomesAnImportedAsset)
{
    struct Case {
        AudioGenerationType type;
        QString prompt;
        double requested;
        double expectedSeconds; ///< negative: whatever the speech takes
    };
    // Music and effects have to last as long as requested. The script is far shorter than the 30 s
    // asked for, so its file shows that the real length is measured.
    const Case cases[] = {
        {AudioGenerationType::backgroundMusic, QStringLiteral("Cinematic · Epic"), 6, 6},
        {AudioGenerationType::sfx, QStringLiteral("transition_whoosh"), 1.5, 1.5},
        {AudioGenerationType::voiceoverScript, QStringLiteral("Welcome back to the channel. Today we cut a film."), 30,
         -1},
    };
    for (const Case& c : cases) {
        const AudioGenerationResult row = run(audio(c.type, c.prompt, c.requested));
        ASSERT_EQ(row.status, GenerativeStatus::completed) << row.error.value_or(QString()).toStdString();
        // Stops here if an optional is unset, as all three are dereferenced below.
        ASSERT_TRUE(row.assetID && row.localPath && row.probedDurationSeconds);
        const auto& assets = editor->project()->mediaAssets;
        const auto asset =
            std::find_if(assets.cbegin(), assets.cend(), [&](const MediaAsset& a) { return a.id == *row.assetID; });
        ASSERT_NE(asset, assets.cend());
        EXPECT_EQ(asset->filePath, *row.localPath);

        // An independent reading of the file.
        const QString path = *row.localPath;
        // The three kinds have to end up in one format, 16-bit PCM at 48000 Hz.
        EXPECT_EQ(test::MediaFixtures::ffprobe(path, QStringLiteral("stream=codec_name,sample_rate")),
                  QStringLiteral("pcm_s16le\n48000"));
        const double probed = test::MediaFixtures::ffprobe(path, QStringLiteral("format=duration")).toDouble();
        EXPECT_NEAR(*row.probedDurationSeconds, probed, 0.01);
        if (c.expectedSeconds > 0) {
            EXPECT_NEAR(probed, c.expectedSeconds, 0.01);
        } else {
            EXPECT_GT(std::abs(probed - c.requested), 1.0); // the speech's own length, not the request's
        }
        // The row keeps the requested length next to the measured one; measuring must not
        // overwrite it.
        EXPECT_DOUBLE_EQ(row.durationSeconds, c.requested);
        if (c.type == AudioGenerationType::backgroundMusic) {
            EXPECT_NEAR(spectralPeakHz(path, 40, 1000), 110, 1);
        }
        if (c.type == AudioGenerationType::voiceoverScript) {
            // The range is given in samples, so a file of 2 s would be read from 0 to 96000. The
            // level check rules out a silent file.
            const auto levels = test::MediaFixtures::ffmpegLevels(path, 0, qint64(probed * 48000));
            ASSERT_TRUE(levels.ok);
            EXPECT_GT(levels.rmsDB, -30);
        }
    }
    // One file for each case and nothing else, so no temporary files stay behind.
    EXPECT_EQ(leftInFolder().size(), 3);
}

TEST_F(GenerativeStudioEndToEnd, InsertsTheFetchedSoundAsOneUndoStepThatPlaysTheFile)
{
    const AudioGenerationResult row = run(audio(AudioGenerationType::backgroundMusic, QStringLiteral("Calm bed"), 3));
    ASSERT_EQ(row.status, GenerativeStatus::completed) << row.error.value_or(QString()).toStdString();
    // Generating and importing may add undo steps of their own, so the insertion is counted from
    // here.
    const qsizetype stepsBefore = editor->undoStack().size();
    const PanelApplyContext context{*editor, {}, {}, {}};
    GenerativeInsertHandlers::insertGenerativeAudio(context, row);
    ASSERT_EQ(editor->undoStack().size(), stepsBefore + 1);
    // A copy, which keeps the clip reference and the timeline pointer given to the mix valid for
    // the rest of the test, including after the undo.
    const Timeline timeline = *editor->currentTimeline();
    ASSERT_EQ(timeline.connectedClips.size(), 1);
    const Clip& clip = timeline.connectedClips.first();
    EXPECT_EQ(clip.assetId.value_or(QString()), *row.assetID);
    // The clip covers whole frames only, so it does not run past the end of the sound: 3 s at 30
    // is 90 frames. The tiny addition keeps a product such as 89.9999999999 from dropping to 89.
    EXPECT_EQ(clip.durationFrames, qint64(std::floor(*row.probedDurationSeconds * timeline.frameRate + 1e-9)));
    EXPECT_EQ(clip.details().generativeJobID.value_or(QString()), row.id);
    EXPECT_TRUE(clip.details().aiGenerated.value_or(false));

    // What the timeline sounds like over the clip is the file itself.
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    // The mix finds the sound through this map from asset id to path.
    input.assetPaths.insert(*row.assetID, *row.localPath);
    auto mix = TimelineAudioMix::make(input);
    ASSERT_TRUE(mix.has_value());
    const int frames = 48000;
    // Room for one second of interleaved samples, one value per channel and frame.
    QList<float> mixed(qsizetype(frames) * (*mix)->channelCount());
    (*mix)->render(0, frames, mixed.data());
    auto reader = AudioPcmReader::open(*row.localPath);
    ASSERT_TRUE(reader.has_value());
    QList<float> file;
    (void)(*reader)->readInterleavedS16([&](std::span<const qint16> samples) {
        // Dividing by 32768 maps the 16-bit range onto -1 up to just under 1, the scale the mix is
        // compared in.
        for (qint16 s : samples)
            file.append(float(s) / 32768.0f);
        return file.size() < mixed.size();
    });
    // The loop below indexes both lists by the mix's length, so a shorter file has to stop the
    // test here.
    ASSERT_GE(file.size(), mixed.size());
    ASSERT_EQ((*mix)->channelCount(), 2);
    double worst = 0;
    for (qsizetype i = 0; i < mixed.size(); ++i)
        worst = std::max(worst, double(std::abs(mixed[i] - file[i])));
    // A difference of 0.001 is about 33 steps of a 16-bit sample. That leaves room for rounding
    // but not for a shifted or rescaled sound.
    EXPECT_LT(worst, 1e-3);

    // One undo has to remove the clip. The timeline is read from the editor again because the
    // local copy still contains it.
    editor->undo();
    EXPECT_TRUE(editor->currentTimeline()->connectedClips.isEmpty());
}

TEST_F(GenerativeStudioEndToEnd, RefusesHostileFetchesAndLeavesNothingBehind)
{
    const QString fileURL = QStringLiteral("file:///etc/passwd");
    server.route("POST", "/media-gen/sfx/generate", [&](const LoopbackRequest& r) {
        const QByteArray body = r.body;
        if (body.contains("local-file"))
            return LoopbackResponse::json(
                200,
                QStringLiteral(R"({"id":"f","status":"completed","progressPercent":100,"outputURL":"%1"})")
                    .arg(fileURL)
                    .toUtf8());
        if (body.contains("too-large"))
            return LoopbackResponse::json(
                200,
                R"({"id":"big","status":"completed","progressPercent":100,"outputURL":"/media-gen/files/big.wav"})");
        // Any other effect prompt lands here, which is how "stops mid-download" gets the stalling
        // file.
        return LoopbackResponse::json(
            200, R"({"id":"cut","status":"completed","progressPercent":100,"outputURL":"/media-gen/files/cut.wav"})");
    });
    // 2 MiB against the limit of 1 MiB set below.
    LoopbackResponse big;
    big.body = QByteArray(2 * 1024 * 1024, 'a');
    server.route("GET", "/media-gen/files/big.wav", big);
    LoopbackResponse cut;
    // Begins like a WAV file, but after the first 1024 bytes the next piece is due a minute later,
    // far beyond the stall limit of 300 ms.
    cut.body = QByteArray("RIFF") + QByteArray(64 * 1024, 'b');
    cut.dripBytes = 1024;
    cut.dripIntervalMs = 60'000; // stops after its first piece
    server.route("GET", "/media-gen/files/cut.wav", cut);
    GeneratedMediaFetch::FetchLimits limits;
    limits.maxBytes = 1024 * 1024;
    limits.stallTimeoutMs = 300;
    makeStore(limits);

    struct Case {
        AudioGenerationType type;
        QString prompt;
        // Only the beginning is compared, so a message may go on with details.
        QString errorStart;
    };
    const Case cases[] = {
        {AudioGenerationType::backgroundMusic, QStringLiteral("[foreign-url]"),
         QStringLiteral("The service pointed at another host")},
        {AudioGenerationType::sfx, QStringLiteral("local-file"), QStringLiteral("The service pointed at a local file")},
        {AudioGenerationType::sfx, QStringLiteral("too-large"),
         QStringLiteral("The generated file is larger than 1 MB.")},
        {AudioGenerationType::sfx, QStringLiteral("stops mid-download"),
         QStringLiteral("The generated file could not be fetched")},
        {AudioGenerationType::backgroundMusic, QStringLiteral("[truncated]"),
         QStringLiteral("The generated file is incomplete")},
        {AudioGenerationType::backgroundMusic, QStringLiteral("[not-audio]"),
         QStringLiteral("The generated file is not a sound file")},
    };
    for (const Case& c : cases) {
        const AudioGenerationResult row = run(audio(c.type, c.prompt, 5));
        EXPECT_EQ(row.status, GenerativeStatus::failed) << c.prompt.toStdString();
        EXPECT_TRUE(row.error.value_or(QString()).startsWith(c.errorStart))
            << c.prompt.toStdString() << ": " << row.error.value_or(QString()).toStdString();
        EXPECT_FALSE(row.assetID.has_value());
        // Checked after each case, so a leftover is reported with the prompt that caused it. A
        // folder that was never created also lists as empty.
        EXPECT_EQ(leftInFolder(), QStringList()) << c.prompt.toStdString();
        EXPECT_EQ(store->pendingAudioCount(), 0);
    }
    // No failed fetch may have reached the importer's result, so the project still has no assets.
    EXPECT_TRUE(editor->project()->mediaAssets.isEmpty());
}

TEST_F(GenerativeStudioEndToEnd, FailsReadablyWhenTheServiceIsSlowOrRefuses)
{
    LoopbackHttpServer slowServer;
    ASSERT_TRUE(slowServer.listen());
    MediaGenerationStandin slow(slowServer, {.token = QStringLiteral("t"), .pollsToComplete = 1, .slowReplyMs = 5000});
    client = std::make_unique<oryn::MediaGenerationClient>(http, clock, slow.baseURL(), QStringLiteral("t"));
    // Limits well under the stand-in's 5 s delay, yet far above what a loaded machine
    // takes to answer the other cases.
    client->setLimits({.idleTimeoutMs = 1000, .totalTimeoutMs = 2000, .maxReplyBytes = 1024 * 1024});
    // The store was given a plain pointer to the earlier client, so it has to be rebuilt for the
    // new client to be used.
    makeStore({});
    struct Case {
        QString prompt;
        QString error;
    };
    const Case cases[] = {
        {QStringLiteral("[slow]"), QStringLiteral("The request timed out.")},
        {QStringLiteral("[fail-submit]"), QStringLiteral("Music generation failed")},
        {QStringLiteral("[fail-job]"), QStringLiteral("The generator stopped before the sound was finished.")},
        {QStringLiteral("[malformed]"), QStringLiteral("The service's answer could not be read")},
    };
    for (const Case& c : cases) {
        const AudioGenerationResult row = run(audio(AudioGenerationType::backgroundMusic, c.prompt, 5));
        EXPECT_EQ(row.status, GenerativeStatus::failed) << c.prompt.toStdString();
        EXPECT_TRUE(row.error.value_or(QString()).startsWith(c.error))
            << c.prompt.toStdString() << ": " << row.error.value_or(QString()).toStdString();
    }
    // After all four failures no file may remain and no request may still count as running.
    EXPECT_EQ(leftInFolder(), QStringList());
    EXPECT_FALSE(store->isGeneratingAudio());
}

} // namespace
} // namespace oryn
