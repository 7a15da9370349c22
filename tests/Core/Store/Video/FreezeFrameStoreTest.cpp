/*
 * Runs a FreezeFrameStore against a short generated video and checks its start values, the search
 * for a best frame, failure, cancelling, insertion and the JSON form of its configuration. A
 * search test builds a store on the fixture's job registry, switches it to the AI source, starts a
 * search over a range of a file and, unless it cancels, spins an event loop until the store stops
 * detecting. Results are then read from the store's configuration, which is where a search leaves
 * them. The JSON test needs neither the fixture nor a video.
 */
#include "Core/Store/Video/FreezeFrameStore.h"
#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace oryn {
namespace {

using test::MediaFixtures;
using Source = FreezeFrameConfig::FrameSource;

class FreezeFrameStoreTest : public ::testing::Test {
protected:
    // Declared before the registry, so the registry is destroyed first.
    MediaFixtures fixtures{test::fixtureCacheDir()};
    JobRegistry jobs;
    // Runs after the test body, whose local stores are gone by then, and before the members are
    // destroyed.
    ~FreezeFrameStoreTest() override { jobs.shutdown(); }

    /// Two seconds of flat grey, then two of a detailed test card (320×180, 30 fps).
    QString flatThenCard()
    {
        // concat needs inputs of one size, so both generators use 320x180. At 30 fps the cut falls
        // on frame 60, which the tests use as the in point of the detailed half.
        return fixtures.make(QStringLiteral("flat_then_card_v1.mp4"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=gray:size=320x180:rate=30:duration=2", "-f",
                                          "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=2", "-filter_complex",
                                          "[0:v][1:v]concat=n=2:v=1:a=0,format=yuv420p", "-c:v", "libx264", "-preset",
                                          "veryfast", "-f", "mp4", out});
        });
    }
    // Builds a search range from a bare asset and clip. Frames count at 30 fps throughout, so in
    // 60 with duration 60 means seconds 2 to 4 of the file, and the out point, 120, is one past
    // the last frame.
    static std::optional<ClipAnalysisSource> source(const QString& path, qint64 in, qint64 duration)
    {
        MediaAsset a;
        a.id = QStringLiteral("A");
        a.filePath = path;
        a.frameRate = 30;
        Clip c;
        c.id = QStringLiteral("c");
        c.sourceInFrame = in;
        c.durationFrames = duration;
        c.sourceOutFrame = in + duration;
        return ClipAnalysisSource::of(a, c, 30);
    }
    // Keeps events flowing until the search is over, calling onChange, if given, at each change on
    // the way.
    static void waitWhileDetecting(FreezeFrameStore& store, const std::function<void()>& onChange = {})
    {
        // A search that has already ended may announce nothing more, and the loop would then have
        // nothing to end it.
        if (!store.isDetecting())
            return;
        QEventLoop loop;
        // The loop is the context object, so the connection dies with it and the captured
        // references are not used after the return. The callback runs before the check and so also
        // sees the last change, when detecting is already off.
        QObject::connect(&store, &FreezeFrameStore::changed, &loop, [&] {
            if (onChange)
                onChange();
            if (!store.isDetecting())
                loop.quit();
        });
        loop.exec();
    }
    // Edits a copy and sets it whole, so every value but the source stays as it was.
    static void aiBest(FreezeFrameStore& store)
    {
        FreezeFrameConfig c = store.config();
        c.source = Source::aiBestFrame;
        store.setConfig(c);
    }
};

TEST_F(FreezeFrameStoreTest, ANewStoreStartsAtTheToolsDefaultsAndOnlyAnAIBestFrameWithAClipDetects)
{
    FreezeFrameStore store(jobs);
    EXPECT_EQ(store.config().source, Source::atPlayhead);
    EXPECT_EQ(store.config().insertPosition, FreezeFrameConfig::InsertPosition::after);
    EXPECT_EQ(store.config().durationSeconds, 2.0);
    EXPECT_EQ(store.config().dissolveInSeconds, 0);
    EXPECT_EQ(store.config().dissolveOutSeconds, 0);
    EXPECT_FALSE(store.config().addZoomEffect);
    EXPECT_EQ(store.config().zoomAmount, 1.05);
    EXPECT_FALSE(store.config().detectedBestFrameSeconds);
    EXPECT_FALSE(store.config().detectedBestFrameScore);
    EXPECT_FALSE(store.isDetecting());
    EXPECT_EQ(store.detectionProgress(), 0);
    EXPECT_FALSE(store.isInserting());

    const QString path = flatThenCard();
    ASSERT_FALSE(path.isEmpty());
    int changes = 0;
    QObject::connect(&store, &FreezeFrameStore::changed, [&] { ++changes; });
    // A usable clip is offered while the source is still the playhead; the clip alone must not
    // start a search.
    store.detectBestFrame(source(path, 60, 60)); // source "At Playhead"
    aiBest(store);
    // Switching the source may announce changes of its own. Counting restarts here so that only
    // the call without a clip is measured.
    changes = 0;
    store.detectBestFrame(std::nullopt);
    EXPECT_FALSE(store.isDetecting());
    EXPECT_EQ(changes, 0);
}

// The search looks only at the clip's part of the file: a clip over the flat half
// finds nothing worth more than another, one over the test card finds detail.
TEST_F(FreezeFrameStoreTest, TheBestFrameIsSearchedWithinTheClipAndLandsInTheConfiguration)
{
    const QString path = flatThenCard();
    ASSERT_FALSE(path.isEmpty());
    struct Case {
        const char* what;
        qint64 in, duration;
        bool detail;
    };
    // Frames at 30 fps: 0 to 60 is the grey part, 60 to 120 the test card.
    const Case cases[] = {{"the flat half", 0, 60, false}, {"the test card half", 60, 60, true}};
    for (const Case& c : cases) {
        // A new store for each case, so that a result of the first range cannot pass for one of
        // the second.
        FreezeFrameStore store(jobs);
        aiBest(store);
        QList<double> progress;
        store.detectBestFrame(source(path, c.in, c.duration));
        EXPECT_TRUE(store.isDetecting()) << c.what;
        // Progress is noted only while the search runs; the change that ends it would add the
        // value the store shows at rest.
        waitWhileDetecting(store, [&] {
            if (store.isDetecting())
                progress.append(store.detectionProgress());
        });
        EXPECT_FALSE(store.failureMessage()) << c.what;
        ASSERT_TRUE(store.config().detectedBestFrameSeconds) << c.what;
        ASSERT_TRUE(store.config().detectedBestFrameScore) << c.what;
        const double seconds = *store.config().detectedBestFrameSeconds;
        const double score = *store.config().detectedBestFrameScore;
        if (c.detail) {
            EXPECT_GT(score, 0.05) << c.what;
            EXPECT_LE(score, 1.0) << c.what;
            bool onASample = false;
            // Ten samples cut the clip's two seconds into eleven equal steps: i = 1 lies at 0.1818
            // s, i = 10 at 1.818 s, so neither end of the clip is sampled. The time counts from
            // the clip's start; counted from the start of the file it would lie above 2 and match
            // no sample.
            for (int i = 1; i <= 10; ++i)
                onASample = onASample || std::abs(seconds - 2.0 * i / 11) < 1e-9;
            EXPECT_TRUE(onASample) << c.what << " at " << seconds;
        } else {
            // Flat grey still yields a best frame, only with a score near zero. Which sample wins
            // is left open, as long as it lies within the clip.
            EXPECT_LT(score, 0.02) << c.what;
            EXPECT_LT(seconds, 2.0) << c.what;
        }
        // Equal neighbours pass: progress may stand still but not fall back.
        for (qsizetype i = 1; i < progress.size(); ++i)
            EXPECT_LE(progress[i - 1], progress[i]) << c.what;
        for (const double p : progress)
            EXPECT_TRUE(p >= 0 && p <= 1) << c.what;
        EXPECT_FALSE(store.isDetecting());
    }
}

TEST_F(FreezeFrameStoreTest, UnreadablePicturesGiveAMessageAndNoBestFrame)
{
    const QString good = flatThenCard();
    const QString paths[] = {fixtures.sineWav(48000), fixtures.zeroByteFile(QStringLiteral("mp4")),
                             fixtures.hugeDimensionsAvi(), QStringLiteral("/nonexistent/clip.mov")};
    for (const QString& path : paths) {
        FreezeFrameStore store(jobs);
        aiBest(store);
        // A result from an earlier clip does not survive a failed search.
        store.detectBestFrame(source(good, 60, 60));
        waitWhileDetecting(store);
        // Shows that there is a result to lose; without it the checks for absence below would also
        // pass on a store that never had one.
        ASSERT_TRUE(store.config().detectedBestFrameSeconds);
        store.detectBestFrame(source(path, 0, 60));
        waitWhileDetecting(store);
        // Whatever makes a path unusable, the store passes on the sampler's one message.
        EXPECT_EQ(store.failureMessage(), ClipPictureSampler::unreadableMessage()) << path.toStdString();
        EXPECT_FALSE(store.config().detectedBestFrameSeconds) << path.toStdString();
        EXPECT_FALSE(store.config().detectedBestFrameScore) << path.toStdString();
        EXPECT_FALSE(store.isDetecting());
    }
}

TEST_F(FreezeFrameStoreTest, ACancelledSearchEndsAtOnceAndLeavesTheConfigurationAlone)
{
    FreezeFrameStore store(jobs);
    aiBest(store);
    const FreezeFrameConfig before = store.config();
    store.detectBestFrame(source(flatThenCard(), 60, 60));
    ASSERT_TRUE(store.isDetecting());
    store.cancel();
    // Detecting is off as soon as cancel returns, before any event is processed.
    EXPECT_FALSE(store.isDetecting());
    // Ending the jobs and then delivering waiting events gives a late result its chance to arrive;
    // only after that does an unchanged configuration prove that it is dropped. The fixture shuts
    // the registry down a second time, so shutdown has to bear being repeated.
    jobs.shutdown();
    QCoreApplication::processEvents();
    EXPECT_EQ(store.config(), before);
}

TEST_F(FreezeFrameStoreTest, InsertHandsTheWholeConfigurationOnceWhileMarkedInserting)
{
    FreezeFrameStore store(jobs);
    FreezeFrameConfig c = store.config();
    c.source = Source::clipStart; // detected values stay when the source moves away
    c.detectedBestFrameSeconds = 1.25;
    c.detectedBestFrameScore = 0.5;
    c.durationSeconds = 5;
    store.setConfig(c);
    QList<FreezeFrameConfig> handed;
    bool insertingDuring = false;
    // The callback runs before insertFreezeFrame returns, as the list is checked right after
    // without an event loop. The inserting mark has to be read inside it, because it is off again
    // afterwards.
    store.insertFreezeFrame([&](const FreezeFrameConfig& given) {
        handed.append(given);
        insertingDuring = store.isInserting();
    });
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.front(), c);
    EXPECT_TRUE(insertingDuring);
    EXPECT_FALSE(store.isInserting());
}

TEST(FreezeFrameStoreJson, TheChoicesReadBackAsWrittenAndAFlawFailsTheRead)
{
    FreezeFrameConfig plain = FreezeFrameStore::startConfig();
    const Json written = plain.toJson();
    // Values not yet detected leave their keys out; they are not written as null.
    EXPECT_FALSE(written.contains("detectedBestFrameSeconds"));
    EXPECT_FALSE(written.contains("detectedBestFrameScore"));
    EXPECT_EQ(written.at("source"), "At Playhead");
    EXPECT_EQ(written.at("insertPosition"), "After Clip");
    EXPECT_EQ(FreezeFrameConfig::fromJson(written), plain);
    FreezeFrameConfig found = plain;
    found.source = Source::aiBestFrame;
    found.insertPosition = FreezeFrameConfig::InsertPosition::replaceRange;
    found.detectedBestFrameSeconds = 3.636;
    found.detectedBestFrameScore = 0.8123;
    // The stored text differs from the enumerator's name, which is why "Replace Range" counts as
    // no choice in the table below.
    EXPECT_EQ(found.toJson().at("insertPosition"), "Replace Selection");
    EXPECT_EQ(FreezeFrameConfig::fromJson(found.toJson()), found);

    // Both helpers start from a fresh, fully filled object, so a case differs from a readable one
    // in a single key.
    const auto without = [&](const char* key) {
        Json j = found.toJson();
        j.erase(key);
        return j;
    };
    const auto with = [&](const char* key, const Json& value) {
        Json j = found.toJson();
        j[key] = value;
        return j;
    };
    struct Case {
        const char* what;
        Json json;
        bool reads;
    };
    // A detected value may be missing, even one without the other, but if present it must have the
    // right type. Nothing is converted: the text "2" is no duration and the number 1 is no flag.
    const Case cases[] = {
        {"no durationSeconds", without("durationSeconds"), false},
        {"no addZoomEffect", without("addZoomEffect"), false},
        {"no zoomAmount", without("zoomAmount"), false},
        {"no detected seconds", without("detectedBestFrameSeconds"), true},
        {"a source that is no choice", with("source", "Somewhere"), false},
        {"a position that is no choice", with("insertPosition", "Replace Range"), false},
        {"a duration as text", with("durationSeconds", "2"), false},
        {"a flag as a number", with("addZoomEffect", 1), false},
        {"a score as text", with("detectedBestFrameScore", "high"), false},
        {"not an object", Json::array(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreezeFrameConfig::fromJson(c.json).has_value(), c.reads) << c.what;
}

} // namespace
} // namespace oryn
