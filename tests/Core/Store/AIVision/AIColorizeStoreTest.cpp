/*
 * Google Test cases that take AIColorizeStore through frame counting, hint editing and the
 * hand-over to a colorize callback. Analyses run with the fixture's JobRegistry, so a test starts
 * one and waits with test::settles until isAnalyzing() is false before it reads the final results.
 * Expected counts are literal numbers, and for the generated clips ffprobe confirms them as a
 * second source. With frames counted, the status text is empty and canColorize() is true; with
 * none, the store asks for media.
 */
#include "Core/Store/AIVision/AIColorizeStore.h"

#include "Core/Store/AIVision/VisionStoreWaits.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using test::MediaFixtures;

class AIColorize : public ::testing::Test {
protected:
    void TearDown() override { jobs.shutdown(); }

    // The default stored count is 0, so a test that passes just a path cannot get a positive frame
    // count from the stored fallback.
    MediaAsset asset(const QString& path, qint64 storedFrames = 0, double storedRate = 30)
    {
        MediaAsset a;
        a.id = QStringLiteral("a1");
        a.filePath = path;
        a.durationFrames = storedFrames;
        a.frameRate = storedRate;
        return a;
    }

    /// Runs an analysis to its end.
    void analyse(AIColorizeStore& store, const std::optional<MediaAsset>& a)
    {
        store.analyze(a);
        // ASSERT_TRUE leaves this helper, not the calling test. If the wait fails, the caller
        // carries on with a store that is still analysing.
        ASSERT_TRUE(test::settles(store, [&] { return !store.isAnalyzing(); }));
    }

    /// What ffprobe says the file holds: its duration × its first video stream's
    /// rate (30 without video), rounded; -1 when it cannot say.
    static qint64 ffprobeFrames(const QString& path)
    {
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
                    {"-v", "error", "-show_entries", "format=duration:stream=codec_type,avg_frame_rate", "-of",
                     "default=noprint_wrappers=1", path});
        if (!probe.waitForFinished(600'000))
            return -1;
        double seconds = -1, rate = 30;
        bool video = false;
        for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line == QLatin1String("codec_type=video"))
                video = true;
            else if (line.startsWith(QLatin1String("avg_frame_rate=")) && video) {
                const QStringList parts = line.mid(15).split(QLatin1Char('/'));
                if (parts.size() == 2 && parts[1].toDouble() > 0)
                    rate = parts[0].toDouble() / parts[1].toDouble();
                // Clears the flag so that a following audio stream's rate is not taken for the
                // picture's. This needs codec_type to be printed before avg_frame_rate within a
                // stream.
                video = false;
            } else if (line.startsWith(QLatin1String("duration=")))
                seconds = line.mid(9).toDouble();
        }
        // Rounds first and then raises to at least 1: 0.01 s × 30 = 0.3 rounds to 0 and returns 1.
        return seconds > 0 ? std::max<qint64>(qint64(std::llround(seconds * rate)), 1) : -1;
    }

    JobRegistry jobs;
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(AIColorize, CountsFramesOfGeneratedFilesAsFfprobeDoes)
{
    const auto lavfi = [&](const char* name, const QStringList& args) {
        return fixtures.make(QString::fromUtf8(name),
                             [&](const QString& out) { return MediaFixtures::ffmpeg(args + QStringList{out}); });
    };
    // The first clip holds 300 frames of 1001/30000 s, so it lasts 10.01 s, and 10.01 × 29.97
    // rounds to 300. Sound has no picture rate and counts at 30: 2.5 × 30 = 75.
    struct Case {
        const char* name;
        QString path;
        qint64 frames;
    } cases[] = {
        {"10 s at 29.97",
         lavfi("colorize_ntsc_10s_v1.mp4",
               {"-f", "lavfi", "-i", "testsrc=s=160x90:r=30000/1001:d=10", "-c:v", "libx264", "-preset", "ultrafast",
                "-pix_fmt", "yuv420p"}),
         300},
        {"2.5 s of sound", lavfi("colorize_tone_2500ms_v1.wav", {"-f", "lavfi", "-i", "sine=d=2.5"}), 75},
        {"0.01 s of sound", lavfi("colorize_tone_10ms_v1.wav", {"-f", "lavfi", "-i", "sine=d=0.01"}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.path.isEmpty());
        // Checks the table against ffprobe before the store runs, so a wrong fixture or expected
        // number shows up apart from a wrong store result.
        EXPECT_EQ(ffprobeFrames(c.path), c.frames);
        AIColorizeStore store(&jobs);
        analyse(store, asset(c.path));
        EXPECT_EQ(store.frameCount(), c.frames);
        EXPECT_TRUE(store.analysisComplete());
        EXPECT_TRUE(store.canColorize());
        EXPECT_TRUE(store.statusMessage().isEmpty());
    }
}

TEST_F(AIColorize, UnreadableFilesFallBackToTheStoredCountOrAskForMedia)
{
    const QString missing = test::buildDir() + QStringLiteral("/no-such-colorize-file.mov");
    // These files yield no count of their own, so a positive result is the stored one. A stored
    // rate of 0 rules out even a stored count of 120.
    struct Case {
        const char* name;
        QString path;
        qint64 storedFrames;
        double storedRate;
        qint64 frames;
    } cases[] = {
        {"missing file, stored count", missing, 120, 24, 120},
        {"missing file, no stored rate", missing, 120, 0, 0},
        {"zero-byte file", fixtures.zeroByteFile(QStringLiteral("mov")), 0, 30, 0},
        {"truncated file, stored count", fixtures.truncatedCopy(fixtures.indexedH264Mp4(), 2000), 48, 24, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIColorizeStore store(&jobs);
        analyse(store, asset(c.path, c.storedFrames, c.storedRate));
        EXPECT_EQ(store.frameCount(), c.frames);
        EXPECT_EQ(store.analysisComplete(), c.frames > 0);
        EXPECT_EQ(store.canColorize(), c.frames > 0);
        EXPECT_EQ(store.statusMessage(), c.frames > 0 ? QString() : AIColorizeStore::noMediaMessage());
    }
}

TEST_F(AIColorize, WithoutAClipItAsksForMediaAndKeepsColorizeOff)
{
    AIColorizeStore store(&jobs);
    // Created before analyze() so that signals sent during the call are counted.
    QSignalSpy changed(&store, &AIColorizeStore::changed);
    store.analyze(std::nullopt);
    EXPECT_FALSE(store.isAnalyzing());
    EXPECT_FALSE(store.analysisComplete());
    EXPECT_EQ(store.frameCount(), 0);
    EXPECT_EQ(store.statusMessage(), QStringLiteral("Select a clip with media to analyse."));
    int calls = 0;
    store.colorize([&](const QList<ColorHint>&, ColorizationStyle) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_GE(changed.count(), 2);
}

TEST_F(AIColorize, FrameArithmeticStaysDefinedAtItsEdges)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // An empty result means that the product does not fit a qint64: it is infinite, NaN or too
    // large, as 9.3e18 is above the limit of about 9.22e18. 1e300 × 1e300 overflows to infinity
    // although both factors are finite. Below that, 0.5 rounds up to 1, and 5 s at rate 0 is
    // raised from 0 to 1.
    struct Case {
        double seconds, rate;
        std::optional<qint64> frames;
    } cases[] = {
        {10.01, 29.97, 300}, {2.5, 30, 75}, {0.01, 30, 1},      {5, 0, 1},       {0.5, 1, 1},
        {inf, 30, {}},       {10, nan, {}}, {1e300, 1e300, {}}, {9.3e18, 1, {}}, {1e18, 1, qint64(1e18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.rate);
        EXPECT_EQ(AIColorizeStore::framesFor(c.seconds, c.rate), c.frames);
    }
}

TEST_F(AIColorize, ASecondAnalysisClearsTheFirstResultAtItsStart)
{
    AIColorizeStore store(&jobs);
    const QString file = fixtures.indexedH264Mp4();
    analyse(store, asset(file));
    ASSERT_EQ(store.frameCount(), 150);
    // The same file again, so the 0 read before the wait can only mean that the old 150 was
    // dropped when the new analysis began.
    store.analyze(asset(file));
    EXPECT_TRUE(store.isAnalyzing());
    EXPECT_FALSE(store.analysisComplete());
    EXPECT_EQ(store.frameCount(), 0);
    ASSERT_TRUE(test::settles(store, [&] { return !store.isAnalyzing(); }));
    EXPECT_EQ(store.frameCount(), 150);
}

TEST_F(AIColorize, HintsTakeTheirRegionColourAndAreRemovedByID)
{
    AIColorizeStore store(&jobs);
    store.addHint(QStringLiteral("Sky"));
    store.addHint(QStringLiteral("Sky"));
    store.addHint(QStringLiteral("Moon"));
    ASSERT_EQ(store.colorHints().size(), 3);
    const auto& h = store.colorHints();
    EXPECT_NE(h[0].id, h[1].id);
    EXPECT_EQ(h[0].id.size(), 36);
    EXPECT_EQ(h[0].id, h[0].id.toUpper());
    EXPECT_EQ(h[0].hintColor, (CodableColor{0.3, 0.55, 0.9, 1.0}));
    EXPECT_EQ(h[1].strength, 0.7);
    EXPECT_EQ(h[2].hintColor, (CodableColor{0.5, 0.5, 0.5, 1.0}));
    store.setHintStrength(h[1].id, 0.25);
    EXPECT_EQ(store.colorHints()[1].strength, 0.25);
    // Copies the id before the list changes. After the removal the second Sky hint moves to index
    // 0, which is where its 0.25 is then found.
    const QString removed = store.colorHints()[0].id;
    store.removeHint(removed);
    ASSERT_EQ(store.colorHints().size(), 2);
    EXPECT_EQ(store.colorHints()[0].strength, 0.25);
    EXPECT_EQ(AIColorizeStore::defaultHints().keys(),
              (QStringList{"Foliage", "Road/Pavement", "Skin", "Sky", "Water"}));
}

TEST_F(AIColorize, ColorizeHandsOverHintsAndLookOnceAndKeepsTheRest)
{
    AIColorizeStore store(&jobs);
    analyse(store, asset(fixtures.indexedH264Mp4()));
    store.addHint(QStringLiteral("Skin"));
    store.setSelectedStyle(ColorizationStyle::period1970s);
    store.setSaturationStrength(0.4);
    QList<QList<ColorHint>> handed;
    QList<ColorizationStyle> looks;
    // The callback must run before colorize() returns, since its records are read straight
    // afterwards without a wait. isColorizing() is true inside the call and false after it.
    store.colorize([&](const QList<ColorHint>& hints, ColorizationStyle style) {
        EXPECT_TRUE(store.isColorizing());
        handed.append(hints);
        looks.append(style);
    });
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], store.colorHints());
    EXPECT_EQ(looks[0], ColorizationStyle::period1970s);
    EXPECT_FALSE(store.isColorizing());
    EXPECT_EQ(store.progress(), 1.0);
    EXPECT_TRUE(store.analysisComplete());
    EXPECT_EQ(store.saturationStrength(), 0.4);
}

TEST_F(AIColorize, StylesReadOnlyTheirExactTexts)
{
    // Case matters in the lookup: a small f in "film" gives nullopt, not a default style.
    EXPECT_EQ(enumFromRaw<ColorizationStyle>(QStringLiteral("1970s Film")), ColorizationStyle::period1970s);
    EXPECT_EQ(enumFromRaw<ColorizationStyle>(QStringLiteral("1970s film")), std::nullopt);
    EXPECT_EQ(allCases<ColorizationStyle>().size(), 8);
    EXPECT_EQ(allCases<ColorizationStyle>().front(), ColorizationStyle::neutral);
}

} // namespace
} // namespace oryn
