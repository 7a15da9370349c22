#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ClipLabsStore.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

PerceptionScene scene(const QString& summary, std::optional<QString> mood = std::nullopt, qint64 start = 0,
                      qint64 end = 30)
{
    PerceptionScene s;
    s.id = summary;
    s.summary = summary;
    s.mood = std::move(mood);
    s.startFrame = start;
    s.endFrame = end;
    return s;
}

PerceptionShot shot(qint64 start, qint64 end, double motion, double tension)
{
    PerceptionShot s;
    s.startFrame = start;
    s.endFrame = end;
    s.motionLevel = motion;
    s.tensionScore = tension;
    return s;
}

PerceptionBeat beat(qint64 frame, double strength)
{
    PerceptionBeat b;
    b.frame = frame;
    b.strength = strength;
    return b;
}

double emotion(const ClipLabResult& r, const char* name)
{
    return r.emotionScore.value(QString::fromLatin1(name), -1);
}

TEST(ClipLabs, WithoutAGraphTheReportIsTheEmptyGraphs)
{
    const ClipLabResult r = ClipLabsStore::compute(std::nullopt);
    EXPECT_EQ(r.emotionScore.size(), 5);
    EXPECT_DOUBLE_EQ(emotion(r, "Neutral"), 1.0);
    EXPECT_DOUBLE_EQ(emotion(r, "Tension"), 0.18);
    EXPECT_DOUBLE_EQ(emotion(r, "Joy"), 0.0);
    EXPECT_EQ(r.scenicTags, QStringList{QStringLiteral("Unanalyzed")});
    EXPECT_TRUE(r.objectsDetected.isEmpty());
    EXPECT_NEAR(r.musicFitScore, 0.16, 1e-12);
    EXPECT_NEAR(r.viralityScore, 0.157, 1e-12);
    EXPECT_DOUBLE_EQ(r.pacingScore, 0.1);
    EXPECT_NEAR(r.engagementDecay, 0.7, 1e-12);
    EXPECT_TRUE(r.suggestedCuts.isEmpty());
    EXPECT_DOUBLE_EQ(r.hookScore, 0.35);
}

TEST(ClipLabs, MoodsAreMatchedWholeAfterLowerCasingAndTensionHasAFloor)
{
    PerceptionGraph g;
    g.scenes = {scene(QStringLiteral("one"), QStringLiteral("Happy")),
                scene(QStringLiteral("two"), QStringLiteral("calm")),
                scene(QStringLiteral("three")),
                scene(QStringLiteral("four"), QStringLiteral("very happy")),
                scene(QStringLiteral("five"), QStringLiteral("UPBEAT")),
                scene(QStringLiteral("six"), QStringLiteral("tense"))};
    g.shots = {shot(0, 10, 0.2, 0.1), shot(10, 20, 0.4, 0.3)};
    const ClipLabResult r = ClipLabsStore::compute(g);
    EXPECT_NEAR(emotion(r, "Joy"), 2.0 / 6, 1e-12);
    EXPECT_NEAR(emotion(r, "Calm"), 1.0 / 6, 1e-12);
    EXPECT_NEAR(emotion(r, "Neutral"), 2.0 / 6, 1e-12);
    EXPECT_NEAR(emotion(r, "Surprise"), 0.0, 1e-12);
    // Its share (1/6) is above the floor 0.6 × 0.2 = 0.12.
    EXPECT_NEAR(emotion(r, "Tension"), 1.0 / 6, 1e-12);

    PerceptionGraph noShots;
    noShots.scenes = {scene(QStringLiteral("only"))};
    noShots.beats = {beat(5, 0.2), beat(6, 0.2)};
    const ClipLabResult s = ClipLabsStore::compute(noShots);
    EXPECT_DOUBLE_EQ(emotion(s, "Tension"), 0.18);
    EXPECT_DOUBLE_EQ(s.hookScore, 0.35);
    EXPECT_NEAR(s.musicFitScore, 0.4, 1e-12) << "two beats over no shots: a density of 1";
}

TEST(ClipLabs, TagsTakeTwoLongWordsOfTheFirstFiveScenesSortedAndAtMostEight)
{
    struct Case {
        QStringList summaries;
        QStringList tags;
    };
    const Case cases[] = {
        {{QStringLiteral("a quiet sunset over the bay")}, {QStringLiteral("Quiet"), QStringLiteral("Sunset")}},
        {{QStringLiteral("ab cd"), QStringLiteral("x-y")}, {QStringLiteral("Unanalyzed")}},
        {{QStringLiteral("zeta ALPHA"), QStringLiteral("alpha beta"), QStringLiteral("gamma delta"),
          QStringLiteral("kappa omega"), QStringLiteral("sigma theta"), QStringLiteral("later words")},
         {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Delta"), QStringLiteral("Gamma"),
          QStringLiteral("Kappa"), QStringLiteral("Omega"), QStringLiteral("Sigma"), QStringLiteral("Theta")}},
    };
    for (const Case& c : cases) {
        PerceptionGraph g;
        for (const QString& summary : c.summaries)
            g.scenes.append(scene(summary));
        EXPECT_EQ(ClipLabsStore::compute(g).scenicTags, c.tags) << c.summaries.first().toStdString();
    }
}

TEST(ClipLabs, ScoresAndCutsFollowTheGraph)
{
    PerceptionGraph g;
    for (int i = 0; i < 8; ++i)
        g.beats.append(beat(100 - i * 10, 0.9));
    g.beats.insert(0, beat(1, 0.7)); // exactly 0.7 is no cut
    g.quality.pacingScore = 0.05;
    const ClipLabResult low = ClipLabsStore::compute(g);
    EXPECT_EQ(low.suggestedCuts, (QList<qint64>{100, 90, 80, 70, 60, 50})) << "graph order, not sorted";
    EXPECT_DOUBLE_EQ(low.pacingScore, 0.1);
    g.quality.pacingScore = 1.3;
    EXPECT_DOUBLE_EQ(ClipLabsStore::compute(g).pacingScore, 1.0);

    PerceptionGraph two;
    two.quality.pacingScore = 0.5;
    two.scenes = {scene(QStringLiteral("one")), scene(QStringLiteral("two"))};
    EXPECT_NEAR(ClipLabsStore::compute(two).engagementDecay, 0.46, 1e-12);
    two.scenes.append(scene(QStringLiteral("three")));
    EXPECT_NEAR(ClipLabsStore::compute(two).engagementDecay, 0.56, 1e-12);
}

TEST(ClipLabs, TheReportCoversOnlyWhatOverlapsTheClip)
{
    PerceptionGraph g;
    g.quality.pacingScore = 0.8;
    g.scenes = {scene(QStringLiteral("before the clip"), QStringLiteral("happy"), 0, 100),
                scene(QStringLiteral("inside the clip"), QStringLiteral("tense"), 100, 200),
                scene(QStringLiteral("after everything"), QStringLiteral("calm"), 200, 300)};
    g.shots = {shot(0, 100, 0.9, 0.9), shot(100, 200, 0.1, 0.2), shot(200, 300, 0.5, 0.5)};
    g.beats = {beat(50, 0.9), beat(100, 0.9), beat(150, 0.95), beat(250, 0.9)};
    PerceptionSubject dog;
    dog.label = QStringLiteral("dog");
    dog.startFrame = 0;
    dog.endFrame = 90;
    PerceptionSubject cat = dog;
    cat.label = QStringLiteral("cat");
    cat.startFrame = 120;
    cat.endFrame = 130;
    g.subjects = {dog, cat};
    PerceptionSpeaker host;
    host.label = QStringLiteral("Host");
    SpeakerSegment talk;
    talk.startFrame = 190;
    talk.endFrame = 260;
    host.segments = {talk};
    g.speakers = {host};

    ClipLabsTarget target;
    target.clip = clip(QStringLiteral("c"), 100, 100);
    ClipLabsStore store;
    int notices = 0;
    QObject::connect(&store, &ClipLabsStore::changed, [&] { ++notices; });
    store.analyze(target, g);
    ASSERT_TRUE(store.result());
    EXPECT_FALSE(store.isAnalyzing());
    EXPECT_EQ(notices, 2);
    const ClipLabResult& r = *store.result();
    EXPECT_DOUBLE_EQ(emotion(r, "Tension"), 1.0);
    EXPECT_DOUBLE_EQ(emotion(r, "Joy"), 0.0);
    EXPECT_EQ(r.scenicTags, (QStringList{QStringLiteral("Clip"), QStringLiteral("Inside")}));
    EXPECT_EQ(r.objectsDetected, (QStringList{QStringLiteral("Host"), QStringLiteral("cat")}));
    EXPECT_EQ(r.suggestedCuts, QList<qint64>{150}) << "a cut at the clip's first frame cuts nothing";
    EXPECT_DOUBLE_EQ(r.hookScore, 0.15) << "the hook is the clip's own first shot";
}

class ClipLabsTargets : public StoreTest { };

TEST_F(ClipLabsTargets, TheSelectedClipResolvesToItsOwnAsset)
{
    Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("c1"), 0, 30), clip(QStringLiteral("c2"), 30, 30)});
    t.primaryStoryline[0].assetId = QStringLiteral("a2");
    Project p = project({t});
    MediaAsset a1;
    a1.id = QStringLiteral("c2"); // an asset whose id happens to be a clip's id
    a1.name = QStringLiteral("Wrong");
    MediaAsset a2;
    a2.id = QStringLiteral("a2");
    a2.name = QStringLiteral("Interview");
    p.mediaAssets = {a1, a2};
    auto store = makeStore(p);
    const auto target = ClipLabsTarget::resolve(*store, QStringLiteral("c1"));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->asset.name, QStringLiteral("Interview"));
    EXPECT_EQ(target->clip.id, QStringLiteral("c1"));
    EXPECT_FALSE(ClipLabsTarget::resolve(*store, QStringLiteral("c2"))) << "no asset of its own";
    EXPECT_FALSE(ClipLabsTarget::resolve(*store, QString()));
}

} // namespace
} // namespace oryn::test
