/*
 * Runs channel style analysis on small clip lists and checks the profile, progress, log entry and
 * threshold override it leaves. analyzeClips() only says whether a run was accepted; the results
 * come later through the event loop, so the tests call waitForTheRun() before reading them.
 * AnalysisRig gives each test its own settings, so no channel or override carries over.
 */
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "support/MediaFixtures.h"
#include "support/TempDefaults.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using State = ChannelStyleProfile::AnalysisState;

/// A library, a learning store and an activity log on their own settings.
struct AnalysisRig {
    // Declared first because the store and the library are built on its pointer. Members are
    // destroyed in reverse order, so both are gone before the settings are.
    test::TempDefaults defaults;
    LearningModuleStore learning{defaults.defaults.get()};
    std::unique_ptr<LocalCreatorStyleLibrary> library =
        std::make_unique<LocalCreatorStyleLibrary>(defaults.defaults.get());
    QList<std::pair<QString, QString>> log;
    QList<double> progress;
    QString channel;

    AnalysisRig()
    {
        wire();
        channel = library->addChannel(QStringLiteral("Studio Nine"), QStringLiteral("@nine"), ChannelNiche::vlog);
    }

    // Connects the library to the store, the log and the progress list. It runs before
    // addChannel(), so the channel is added to a fully connected library.
    void wire()
    {
        library->setLearningStore(&learning);
        library->setActivityLog([this](const QString& title, const QString& detail) { log.append({title, detail}); });
        QObject::connect(library.get(), &LocalCreatorStyleLibrary::analysisProgressChanged, library.get(), [this] {
            const auto& map = library->analysisProgress();
            // The signal carries no value, so the current one is looked up. Repeats are recorded
            // once (0.25, 0.25, 0.5 gives 0.25, 0.5), and the removal at the end adds nothing
            // because the channel is no longer in the map.
            if (map.contains(channel) && (progress.isEmpty() || progress.last() != map.value(channel)))
                progress.append(map.value(channel));
        });
    }

    // Returns a copy of the current state, so call it again after a run. If the channel was
    // deleted, a default profile comes back.
    ChannelStyleProfile profile() const
    {
        for (const auto& p : library->profiles())
            if (p.id == channel)
                return p;
        return {};
    }

    // Asks every 5 ms whether the run is over while the event loop delivers its results, and
    // returns at once if nothing is running. After 60 seconds it gives up without a failure of its
    // own; the checks that follow then fail.
    void waitForTheRun()
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!library->isAnalyzing(channel))
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit); // against a hang only
        if (library->isAnalyzing(channel))
            loop.exec();
    }
};

// Makes a video clip whose source range is as long as the clip itself. Without an asset id it has
// no picture to measure.
Clip clipOf(const QString& id, qint64 frames, std::optional<QString> asset = {}, std::optional<QString> role = {})
{
    Clip c;
    c.id = id;
    c.type = NLEClipType::video;
    c.durationFrames = frames;
    c.sourceInFrame = 0;
    c.sourceOutFrame = frames;
    c.assetId = std::move(asset);
    c.editDetails().semanticRole = std::move(role);
    return c;
}

MediaAsset assetOf(const QString& id, const QString& path)
{
    MediaAsset a;
    a.id = id;
    a.filePath = path;
    return a;
}

TEST(ChannelAnalysis, WarmthIsMeasuredFromTheClipsPictures)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    struct Case {
        const char* colour;
        double low;
        double high;
        const char* tone;
    };
    // The lower bound is exclusive, so blue starts at -1.01 to let exactly -1.0 through; the
    // separate check against -1.0 keeps the real limit.
    for (const Case& c :
         {Case{"orange", 0.3, 1.0, "warm"}, Case{"gray", -0.05, 0.05, "neutral"}, Case{"blue", -1.01, -0.3, "cool"}}) {
        SCOPED_TRACE(c.colour);
        const QString movie = fixtures.colourToneMp4(QLatin1String(c.colour), 440, 2);
        ASSERT_FALSE(movie.isEmpty());
        AnalysisRig rig;
        // Both clips use the same asset, so the movie is shared between them.
        const QList<Clip> clips{clipOf(QStringLiteral("a"), 30, QStringLiteral("m")),
                                clipOf(QStringLiteral("b"), 30, QStringLiteral("m"))};
        ASSERT_TRUE(rig.library->analyzeClips(clips, {assetOf(QStringLiteral("m"), movie)}, rig.channel));
        rig.waitForTheRun();
        const double w = rig.profile().colorWarmth;
        EXPECT_GT(w, c.low);
        EXPECT_LE(w, c.high);
        EXPECT_GE(w, -1.0);
        ASSERT_EQ(rig.log.size(), 1);
        EXPECT_EQ(rig.log[0].first, QStringLiteral("Style analyzed: Studio Nine"));
        EXPECT_TRUE(rig.log[0].second.endsWith(QLatin1String(c.tone) + QStringLiteral(" tone")))
            << rig.log[0].second.toStdString();
    }
}

TEST(ChannelAnalysis, DurationsAreTakenAtTheTimelinesFrameRate)
{
    struct Case {
        double fps;
        double avgCut;
        double pacing;
        const char* transition;
    };
    // The clips are 48 frames long: 2 s at 24 fps, 1.6 s at 30 and 10 s at 4.8. A frame rate that
    // is not a number gives the same result as 30. The short cuts yield a pacing of 1.6 with
    // "flash", the long ones 0.7 with "crossfade".
    for (const Case& c : {Case{24, 2, 1.6, "flash"}, Case{30, 1.6, 1.6, "flash"}, Case{std::nan(""), 1.6, 1.6, "flash"},
                          Case{4.8, 10, 0.7, "crossfade"}}) {
        SCOPED_TRACE(c.fps);
        AnalysisRig rig;
        ASSERT_TRUE(rig.library->analyzeClips({clipOf(QStringLiteral("a"), 48), clipOf(QStringLiteral("b"), 48)}, {},
                                              rig.channel, c.fps));
        rig.waitForTheRun();
        const ChannelStyleProfile p = rig.profile();
        EXPECT_NEAR(p.avgCutLengthSecs, c.avgCut, 1e-9);
        EXPECT_NEAR(p.pacingMultiplier, c.pacing, 1e-9);
        EXPECT_EQ(p.preferredTransition, QLatin1String(c.transition));
        EXPECT_EQ(p.state, State::ready);
        EXPECT_EQ(p.clipCount, 2);
        // No media was passed, so warmth stays 0 and the log says "unknown tone", unlike a
        // measured gray, which is "neutral".
        EXPECT_EQ(p.colorWarmth, 0.0);
        ASSERT_EQ(rig.log.size(), 1);
        EXPECT_TRUE(rig.log[0].second.endsWith(QStringLiteral("unknown tone")));
        EXPECT_EQ(rig.learning.thresholdOverrideLabel(), QStringLiteral("Studio Nine"));
    }
}

TEST(ChannelAnalysis, ProgressIsPublishedInOrderAndThenRemoved)
{
    AnalysisRig rig;
    ASSERT_TRUE(
        rig.library->analyzeClips({clipOf(QStringLiteral("a"), 60, {}, QStringLiteral("Music Bed"))}, {}, rig.channel));
    // Already visible when analyzeClips() returns, before the event loop has run.
    EXPECT_EQ(rig.profile().state, State::analyzing);
    rig.waitForTheRun();
    EXPECT_EQ(rig.progress, QList<double>({0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_FALSE(rig.library->analysisProgress().contains(rig.channel));
    // The only clip has the role "Music Bed", so the share of music is complete.
    EXPECT_DOUBLE_EQ(rig.profile().musicPresence, 1.0);
}

TEST(ChannelAnalysis, ASecondRunForTheSameChannelIsRefused)
{
    AnalysisRig rig;
    ASSERT_TRUE(rig.library->analyzeClips({clipOf(QStringLiteral("a"), 60)}, {}, rig.channel));
    // The refused run brings a clip of 600 frames, which would average 20 s. The 2 s found below,
    // 60 frames at 30 fps, shows that the first run's clips were kept.
    EXPECT_FALSE(rig.library->analyzeClips({clipOf(QStringLiteral("b"), 600)}, {}, rig.channel));
    rig.waitForTheRun();
    EXPECT_EQ(rig.log.size(), 1);
    EXPECT_NEAR(rig.profile().avgCutLengthSecs, 2, 1e-9);
    EXPECT_TRUE(rig.library->analyzeClips({clipOf(QStringLiteral("b"), 600)}, {}, rig.channel)); // once it is over
    rig.waitForTheRun();
    EXPECT_NEAR(rig.profile().avgCutLengthSecs, 20, 1e-9);
    EXPECT_FALSE(rig.library->analyzeClips({}, {}, QStringLiteral("user_nobody")));
}

TEST(ChannelAnalysis, AProfileDeletedMidRunGetsNoResults)
{
    AnalysisRig rig;
    // Counted instead of assumed, since the library may hold other profiles than the rig's own.
    const qsizetype before = rig.library->profiles().size();
    ASSERT_TRUE(rig.library->analyzeClips({clipOf(QStringLiteral("a"), 60)}, {}, rig.channel));
    rig.library->deleteChannel(rig.channel);
    rig.waitForTheRun();
    EXPECT_EQ(rig.library->profiles().size(), before - 1);
    EXPECT_TRUE(rig.log.isEmpty());
    EXPECT_FALSE(rig.library->analysisProgress().contains(rig.channel));
    // A run without a profile must not reach the learning store either, or a deleted channel would
    // go on steering the thresholds.
    EXPECT_FALSE(rig.learning.thresholdOverride().has_value());
}

TEST(ChannelAnalysis, MissingMediaIsSkipped)
{
    AnalysisRig rig;
    // Three ways to have no picture: a file that does not exist, a folder in place of a file and,
    // in the third clip, an id missing from this list. The clips still count and set the pacing;
    // only the tone is unknown.
    const QList<MediaAsset> assets{assetOf(QStringLiteral("gone"), QStringLiteral("/nonexistent/clip.mov")),
                                   assetOf(QStringLiteral("dir"), QStringLiteral("/tmp"))};
    ASSERT_TRUE(rig.library->analyzeClips({clipOf(QStringLiteral("a"), 150, QStringLiteral("gone")),
                                           clipOf(QStringLiteral("b"), 150, QStringLiteral("dir")),
                                           clipOf(QStringLiteral("c"), 150, QStringLiteral("unknown"))},
                                          assets, rig.channel));
    rig.waitForTheRun();
    EXPECT_EQ(rig.profile().colorWarmth, 0.0);
    ASSERT_EQ(rig.log.size(), 1);
    EXPECT_EQ(rig.log[0].second, QStringLiteral("3 clips · 1.0× pacing · unknown tone"));
}

// Stores two profiles as still analyzing, as if the program had ended mid-run, and opens the
// settings again. No run is left to finish them, so the state is settled on loading: four clips
// give ready, none gives empty.
TEST(ChannelAnalysis, ACrashLeftAnalyzingReadsBackByClipCount)
{
    test::TempDefaults defaults;
    QString withClips;
    QString withoutClips;
    {
        // The inner block ends this library before the second one reads the same settings.
        LocalCreatorStyleLibrary library(defaults.defaults.get());
        withClips = library.addChannel(QStringLiteral("A"), QStringLiteral("@a"), ChannelNiche::vlog);
        withoutClips = library.addChannel(QStringLiteral("B"), QStringLiteral("@b"), ChannelNiche::vlog);
        // This is a copy, so the changes reach the library only through setProfiles() and the
        // settings only through persist().
        QList<ChannelStyleProfile> profiles = library.profiles();
        for (auto& p : profiles) {
            if (p.id == withClips || p.id == withoutClips)
                p.state = State::analyzing;
            if (p.id == withClips)
                p.clipCount = 4;
        }
        library.setProfiles(profiles);
        library.persist();
    }
    LocalCreatorStyleLibrary reopened(defaults.defaults.get());
    for (const auto& p : reopened.profiles()) {
        if (p.id == withClips) {
            EXPECT_EQ(p.state, State::ready);
        }
        if (p.id == withoutClips) {
            EXPECT_EQ(p.state, State::empty);
        }
    }
}

} // namespace
} // namespace oryn
