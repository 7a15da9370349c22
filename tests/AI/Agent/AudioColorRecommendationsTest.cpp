#include "Core/Models/Effects/EffectTypeName.h"
#include "Phase4Fixtures.h"

#include "AI/Agent/AgentRecommendations.h"

using namespace oryn;
using namespace oryn::test;

namespace {

PerceptionShot warmShot(qint64 start, double warmth)
{
    PerceptionShot s = shotAt(start, start + 30);
    s.dominantWarmth = warmth;
    return s;
}

PerceptionShot heardShot(qint64 start, double rms, bool present = true)
{
    PerceptionShot s = shotAt(start, start + 30);
    s.audioRMS = rms;
    s.audioPresent = present;
    return s;
}

MediaAsset asset(const QString& clipID, std::optional<bool> hasAudio)
{
    MediaAsset a;
    a.id = QStringLiteral("asset-") + clipID;
    a.hasAudio = hasAudio;
    return a;
}

/// Each clip's effects as "type" or "type=value" of its one numeric parameter, in stack order.
QStringList effectsOf(const Timeline& t, const QString& clipID)
{
    QStringList found;
    for (const Clip& c : t.primaryStoryline) {
        if (c.id != clipID)
            continue;
        for (const Effect& e : c.details().effects) {
            QString text = e.type.name();
            for (auto it = e.parameters.cbegin(); it != e.parameters.cend(); ++it)
                if (const double* number = std::get_if<double>(&it->value))
                    text += u'=' + QString::number(*number);
            found << text;
        }
    }
    return found;
}

QList<Clip> fourClips()
{
    return {mediaClip(QStringLiteral("A"), 0, 30), mediaClip(QStringLiteral("B"), 30, 30),
            mediaClip(QStringLiteral("C"), 60, 30), mediaClip(QStringLiteral("D"), 90, 30),
            clip(QStringLiteral("T1"), 120, 30, NLEClipType::title)};
}

class AudioColorRecommendations : public Phase4Test {
protected:
    void SetUp() override
    {
        Phase4Test::SetUp();
        setThresholds([](LearningThresholds& t) {
            t.loudnessTargetDB = -14;
            t.audioDenoiseFloorDB = -50;
        });
    }
};

TEST_F(AudioColorRecommendations, WhiteBalanceCorrectsWarmAndCoolShotsAtExactStarts)
{
    open({timeline(QStringLiteral("T"), fourClips())});
    PerceptionGraph graph;
    // D's shot starts a frame late: it has none.
    graph.shots = {warmShot(0, 0.18), warmShot(30, -0.5), warmShot(60, 0.17), warmShot(91, 0.9)};
    publish(graph);
    const Timeline before = current();
    const AIEditResult result = AgentRecommendations::whiteBalance(*store, before, scan());
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Corrected white balance on 2 clips; 2 already neutral."));
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{"A", "B"}));
    EXPECT_EQ(result.skippedClipIDs, (QList<QString>{"C", "D"}));
    EXPECT_EQ(effectsOf(current(), QStringLiteral("A")), (QStringList{"white_balance=-18"}));
    EXPECT_EQ(effectsOf(current(), QStringLiteral("B")), (QStringList{"white_balance=50"}));
    EXPECT_TRUE(effectsOf(current(), QStringLiteral("C")).isEmpty());
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(newestStepName(), QStringLiteral("Scan"));
    EXPECT_TRUE(newestStepIsAI());
    expectUndoRedo(before, current());
}

TEST_F(AudioColorRecommendations, ASecondRunReplacesTheFeaturesOwnEffects)
{
    Clip graded = mediaClip(QStringLiteral("A"), 0, 30);
    Effect own;
    own.id = QStringLiteral("user-wb");
    own.type = EffectTypeName::whiteBalance;
    own.parameters.insert(QStringLiteral("temperature_offset"), CodableValue(5.0));
    graded.editDetails().effects = {own};
    open({timeline(QStringLiteral("T"), {graded, mediaClip(QStringLiteral("B"), 30, 30)})});
    PerceptionGraph graph;
    graph.shots = {warmShot(0, 0.4), heardShot(30, -40)};
    graph.shots[1].dominantWarmth = -0.3;
    publish(graph);
    for (int run = 0; run < 3; ++run) {
        AgentRecommendations::whiteBalance(*store, current(), scan());
        AgentRecommendations::loudness(*store, current(), scan());
    }
    // The user's own correction stays; each feature's effect is there once (the
    // clean-up chain's own re-run is heard in AgentAudioHeard).
    EXPECT_EQ(effectsOf(current(), QStringLiteral("A")),
              (QStringList{"white_balance=5", "white_balance=-40", "audio_gain=12"}));
    EXPECT_EQ(effectsOf(current(), QStringLiteral("B")), (QStringList{"white_balance=30", "audio_gain=12"}));
    for (const Clip& c : current().primaryStoryline)
        for (const Effect& e : c.details().effects)
            if (e.id != QStringLiteral("user-wb")) {
                EXPECT_TRUE(e.parameters.contains(QStringLiteral("_source"))) << e.type.name().toStdString();
            }
}

TEST_F(AudioColorRecommendations, NeutralPicturesAreReportedWithTheLimit)
{
    open({timeline(QStringLiteral("T"), fourClips())});
    const AIEditResult result = AgentRecommendations::whiteBalance(*store, current(), scan());
    EXPECT_EQ(result.message,
              QStringLiteral("No white balance issues detected on 4 clips. All within \u00b118% neutral."));
    EXPECT_TRUE(result.affectedClipIDs.isEmpty());
    EXPECT_EQ(result.skippedClipIDs, (QList<QString>{"A", "B", "C", "D"}));
}

TEST_F(AudioColorRecommendations, CleanupPlansDenoiseForQuietClipsAndNormalisingForVeryQuietOnes)
{
    QList<Clip> clips;
    for (const char* id : {"LOUD", "M12", "M20", "M33", "M36", "MUTE"})
        clips.append(mediaClip(QString::fromUtf8(id), clips.size() * 30, 30));
    open({timeline(QStringLiteral("T"), clips)}, {asset(QStringLiteral("MUTE"), false)});
    PerceptionGraph graph;
    graph.shots = {heardShot(0, -10),  heardShot(30, -12),  heardShot(60, -20),
                   heardShot(90, -33), heardShot(120, -36), heardShot(150, -20)};
    publish(graph);
    const AgentRecommendations::CleanupPlan plan = AgentRecommendations::audioCleanupPlan(*store, current());
    using Entry = AgentRecommendations::CleanupPlan::Entry;
    EXPECT_EQ(plan.cleaned, (QList<Entry>{{"M12", false}, {"M20", false}, {"M33", false}, {"M36", true}}));
    EXPECT_EQ(plan.skipped, (QList<QString>{"LOUD", "MUTE"}));
    EXPECT_EQ(plan.silent, 1);
    EXPECT_EQ(plan.clean, 1);
    EXPECT_EQ(AgentRecommendations::cleanupMessage(4, plan.silent, plan.clean),
              QStringLiteral("Cleanup applied to 4 clips; skipped 1 silent + 1 already-clean."));
}

TEST_F(AudioColorRecommendations, CleanupMessages)
{
    struct Row {
        QList<std::optional<bool>> hasAudio; // per clip
        QList<double> levels;
        const char* message;
    };
    const Row rows[] = {
        {{false, false}, {-20, -20}, "All 2 clips are silent \u2014 nothing to clean."},
        {{true, true}, {-5, -1}, "All 2 clips already within target loudness range."},
        {{false, true}, {-20, -1}, "1 silent and 1 already clean \u2014 no cleanup needed."},
        {{}, {}, "0 silent and 0 already clean \u2014 no cleanup needed."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        QList<Clip> clips;
        QList<MediaAsset> assets;
        PerceptionGraph graph;
        for (qsizetype k = 0; k < row.levels.size(); ++k) {
            const QString id = QStringLiteral("C") + QString::number(k);
            clips.append(mediaClip(id, k * 30, 30));
            assets.append(asset(id, row.hasAudio[k]));
            graph.shots.append(heardShot(k * 30, row.levels[k]));
        }
        open({timeline(QStringLiteral("T"), clips)}, assets);
        publish(graph);
        const AgentRecommendations::CleanupPlan plan = AgentRecommendations::audioCleanupPlan(*store, current());
        EXPECT_TRUE(plan.cleaned.isEmpty());
        EXPECT_EQ(AgentRecommendations::cleanupMessage(0, plan.silent, plan.clean), QString::fromUtf8(row.message));
    }
}

TEST_F(AudioColorRecommendations, WithoutAGraphEveryClipWithMediaIsPlannedForCleaning)
{
    open({timeline(QStringLiteral("T"), fourClips())});
    setThresholds([](LearningThresholds& t) {
        t.loudnessTargetDB = -14;
        t.audioDenoiseFloorDB = -45;
    });
    const AgentRecommendations::CleanupPlan plan = AgentRecommendations::audioCleanupPlan(*store, current());
    ASSERT_EQ(plan.cleaned.size(), 4);
    EXPECT_EQ(plan.cleaned.last(), (AgentRecommendations::CleanupPlan::Entry{"D", true}));
}

TEST_F(AudioColorRecommendations, LoudnessGainsTowardTheTargetWithinTwelveDecibels)
{
    open({timeline(QStringLiteral("T"),
                   {mediaClip(QStringLiteral("A"), 0, 30), mediaClip(QStringLiteral("B"), 30, 30),
                    mediaClip(QStringLiteral("C"), 60, 30), mediaClip(QStringLiteral("S"), 90, 30)})},
         {asset(QStringLiteral("S"), false), asset(QStringLiteral("A"), std::nullopt)});
    PerceptionGraph graph;
    // A's shot starts a frame late: its level counts as -25.
    graph.shots = {heardShot(1, -60), heardShot(30, -40), heardShot(60, -16), heardShot(90, -60)};
    publish(graph);
    const AIEditResult result = AgentRecommendations::loudness(*store, current(), scan());
    EXPECT_EQ(result.message, QStringLiteral("Normalized 2 clips to ~-14 dBFS; 2 skipped."));
    EXPECT_EQ(effectsOf(current(), QStringLiteral("A")), (QStringList{"audio_gain=11"}));
    EXPECT_EQ(effectsOf(current(), QStringLiteral("B")), (QStringList{"audio_gain=12"}));
    EXPECT_EQ(result.skippedClipIDs, (QList<QString>{"C", "S"}));
}

TEST_F(AudioColorRecommendations, LoudnessMessages)
{
    const auto message = [&](QList<double> levels, QList<bool> present) {
        QList<Clip> clips;
        PerceptionGraph graph;
        for (qsizetype k = 0; k < levels.size(); ++k) {
            clips.append(mediaClip(QStringLiteral("C") + QString::number(k), k * 30, 30));
            graph.shots.append(heardShot(k * 30, levels[k], present[k]));
        }
        open({timeline(QStringLiteral("T"), clips)});
        publish(graph);
        return AgentRecommendations::loudness(*store, current(), scan()).message;
    };
    EXPECT_EQ(message({}, {}), QStringLiteral("All 0 clips are silent \u2014 no loudness to normalize."));
    EXPECT_EQ(message({-20, -20}, {false, false}),
              QStringLiteral("All 2 clips are silent \u2014 no loudness to normalize."));
    EXPECT_EQ(message({-15, -12}, {true, true}), QStringLiteral("All 2 clips already within \u00b13 dB of target."));
    EXPECT_EQ(message({-15, -20}, {true, false}), QStringLiteral("1 silent + 1 at target. No normalization applied."));
    setThresholds([](LearningThresholds& t) { t.loudnessTargetDB = -14.7; });
    EXPECT_EQ(message({-30}, {true}), QStringLiteral("Normalized 1 clip to ~-14 dBFS; 0 skipped."));
}

} // namespace
