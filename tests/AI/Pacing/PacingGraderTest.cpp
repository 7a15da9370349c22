#include "AI/Pacing/PacingGrade.h"
#include "AI/Pacing/PacingGraderStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/StoreFixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Rating = PacingZone::ZoneRating;
using Cut = PacingBeat::CutType;

Timeline storylineAt(const QList<std::pair<qint64, qint64>>& spans, NLEClipType type = NLEClipType::video)
{
    QList<Clip> clips;
    int i = 0;
    for (const auto& [start, length] : spans)
        clips.append(test::clip(QStringLiteral("c%1").arg(i++), start, length, type));
    return test::timeline(QStringLiteral("T"), clips);
}

// Twelve clips at 30 fps, the last ending at frame 2850 (95 s) after starting at 90 s:
// zones 0–30, 30–60, 60–90 and 90–96 s with 5, 2, 1 and ... beats.
TEST(PacingGrader, TheWorkedExample)
{
    const qint64 starts[] = {0, 5, 10, 15, 20, 35, 50, 70, 90, 91, 92, 93};
    QList<std::pair<qint64, qint64>> spans;
    for (qsizetype i = 0; i < 12; ++i) {
        const qint64 start = starts[i] * 30;
        const qint64 end = i + 1 < 12 ? starts[i + 1] * 30 : 2850;
        spans.append({start, end - start});
    }
    const PacingGrade g = PacingGrade::of(storylineAt(spans), std::nullopt, 6.0);
    ASSERT_EQ(g.beats.size(), 12);
    EXPECT_EQ(g.beats.first().timeSeconds, 0.0);
    ASSERT_EQ(g.zones.size(), 4);
    struct Zone {
        double start, end, rate;
        Rating rating;
    };
    const Zone expected[] = {{0, 30, 10, Rating::tooFast},
                             {30, 60, 4, Rating::onTarget},
                             {60, 90, 2, Rating::tooSlow},
                             {90, 96, 8, Rating::onTarget}};
    for (qsizetype i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(g.zones.at(i).startSeconds, expected[i].start);
        EXPECT_DOUBLE_EQ(g.zones.at(i).endSeconds, expected[i].end);
        EXPECT_DOUBLE_EQ(g.zones.at(i).cutsPerMinute, expected[i].rate);
        EXPECT_EQ(g.zones.at(i).rating, expected[i].rating);
    }
    EXPECT_DOUBLE_EQ(g.overallCPM, 7.5);
    EXPECT_DOUBLE_EQ(g.peakCPM, 10);
    EXPECT_DOUBLE_EQ(g.rhythmScore, 0.5);
    EXPECT_NE(g.beats.at(0).id, g.beats.at(1).id);
}

TEST(PacingGrader, BeatsComeFromTheGraphWhenItHasThem)
{
    PerceptionGraph graph;
    graph.beats = {{QStringLiteral("b1"), 0, QStringLiteral("cut"), 1.7},
                   {QStringLiteral("b2"), 30, QStringLiteral("dissolve"), 0.02},
                   {QStringLiteral("b3"), 60, QStringLiteral("wipe"), 0.5},
                   {QStringLiteral("b4"), 90, QStringLiteral("Cut"), 0.5}};
    graph.quality.pacingScore = 0.83;
    const Timeline t = storylineAt({{0, 300}});
    const PacingGrade g = PacingGrade::of(t, graph, 6.0);
    ASSERT_EQ(g.beats.size(), 4);
    EXPECT_EQ(g.beats.at(0).cutType, Cut::hard);
    EXPECT_EQ(g.beats.at(1).cutType, Cut::dissolve);
    EXPECT_EQ(g.beats.at(2).cutType, Cut::wipe);
    EXPECT_EQ(g.beats.at(3).cutType, Cut::aiSuggested);
    EXPECT_EQ(g.beats.at(0).barHeight, 1.0);
    EXPECT_EQ(g.beats.at(1).barHeight, 0.1);
    EXPECT_DOUBLE_EQ(g.beats.at(2).timeSeconds, 2.0);
    EXPECT_DOUBLE_EQ(g.rhythmScore, 0.83);

    // Without a timeline a graph's beats count for nothing; an empty beat list falls
    // back to the storyline's clips.
    EXPECT_TRUE(PacingGrade::of(std::nullopt, graph, 6.0).beats.isEmpty());
    graph.beats.clear();
    EXPECT_EQ(PacingGrade::of(t, graph, 6.0).beats.size(), 1);
}

TEST(PacingGrader, EdgesOfSpansZonesAndBounds)
{
    // Only gaps: no beats, the span plus a second, all too slow, nothing scored.
    const PacingGrade gaps = PacingGrade::of(storylineAt({{0, 1200}, {1200, 900}}, NLEClipType::gap), std::nullopt, 6);
    EXPECT_TRUE(gaps.beats.isEmpty());
    ASSERT_EQ(gaps.zones.size(), 3);
    EXPECT_DOUBLE_EQ(gaps.zones.last().endSeconds, 71.0);
    for (const PacingZone& z : gaps.zones)
        EXPECT_EQ(z.rating, Rating::tooSlow);
    EXPECT_EQ(gaps.overallCPM, 0);
    EXPECT_EQ(gaps.peakCPM, 0);
    EXPECT_EQ(gaps.rhythmScore, 0);

    // 20 s: one zone 0–21 s and the overall rate is the beat count.
    const PacingGrade short20 = PacingGrade::of(storylineAt({{0, 300}, {300, 300}}), std::nullopt, 6);
    ASSERT_EQ(short20.zones.size(), 1);
    EXPECT_DOUBLE_EQ(short20.zones.first().endSeconds, 21.0);
    EXPECT_DOUBLE_EQ(short20.overallCPM, 2.0);

    // A beat on a zone's start is in it, on its end in the next.
    const PacingGrade edges = PacingGrade::of(storylineAt({{0, 900}, {900, 900}}), std::nullopt, 6.0);
    EXPECT_DOUBLE_EQ(edges.zones.at(0).cutsPerMinute, 2.0);
    EXPECT_DOUBLE_EQ(edges.zones.at(1).cutsPerMinute, 2.0);
    // Rates of exactly 1.4 and 0.6 times the target are on target.
    QList<std::pair<qint64, qint64>> seven;
    for (qint64 i = 0; i < 7; ++i)
        seven.append({i * 30, 30});
    EXPECT_EQ(PacingGrade::of(storylineAt(seven), std::nullopt, 10.0).zones.first().rating, Rating::onTarget);
    EXPECT_EQ(PacingGrade::of(storylineAt(seven.mid(0, 3)), std::nullopt, 10.0).zones.first().rating, Rating::onTarget);
    EXPECT_EQ(PacingGrade::of(storylineAt(seven.mid(0, 2)), std::nullopt, 10.0).zones.first().rating, Rating::tooSlow);

    // No timeline: a one-second span and nothing else.
    const PacingGrade none = PacingGrade::of(std::nullopt, std::nullopt, 6);
    ASSERT_EQ(none.zones.size(), 1);
    EXPECT_DOUBLE_EQ(none.zones.first().endSeconds, 1.0);

    // A frame count no timeline reaches keeps the zone list bounded.
    const PacingGrade huge = PacingGrade::of(storylineAt({{0, qint64(1) << 50}}), std::nullopt, 6);
    EXPECT_LE(huge.zones.size(), 2880);
}

TEST(PacingGrader, TheStoreGradesAgainstTheProfileChosenWhenItStarts)
{
    PacingGraderStore store;
    EXPECT_EQ(store.selectedProfile(), QStringLiteral("Clean Tech Review"));
    EXPECT_EQ(PacingGraderStore::targetFor(QStringLiteral("High-Energy Challenge")), 9.0);
    EXPECT_EQ(PacingGraderStore::targetFor(QStringLiteral("Nobody")), 6.0);
    store.setSelectedProfile(QStringLiteral("Creator Tutorial"));
    QSignalSpy spy(&store, &PacingGraderStore::changed);
    store.analyze(storylineAt({{0, 300}, {300, 300}, {600, 300}}), std::nullopt);
    EXPECT_TRUE(store.isAnalyzing());
    EXPECT_TRUE(store.grade().beats.isEmpty());
    while (store.isAnalyzing())
        ASSERT_TRUE(spy.wait(600'000));
    EXPECT_EQ(store.grade().targetCPM, 3.0);
    EXPECT_EQ(store.grade().beats.size(), 3);
    // A new choice waits for the next analysis.
    store.setSelectedProfile(QStringLiteral("High-Energy Challenge"));
    EXPECT_EQ(store.grade().targetCPM, 3.0);
}

} // namespace
} // namespace oryn
