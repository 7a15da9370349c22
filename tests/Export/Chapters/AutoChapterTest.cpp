// Both chapter tools' analyses as tables: the legacy tool's scene and clip paths
// with its intro chapter, and the auto chapters store's sources with the opening
// chapter its methods add.

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/Chapters/AutoChapterStore.h"
#include "Export/Chapters/AutoChaptersStore.h"
#include "Export/Chapters/ChapterDetection.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

PerceptionScene scene(qint64 start, qint64 end, const QString& summary = {}, std::optional<QString> mood = {})
{
    PerceptionScene s;
    s.startFrame = start;
    s.endFrame = end;
    s.summary = summary;
    s.mood = std::move(mood);
    return s;
}

PerceptionGraph graphOf(QList<PerceptionScene> scenes)
{
    PerceptionGraph g;
    g.scenes = std::move(scenes);
    return g;
}

Timeline timelineOf(double rate, const QList<std::pair<QString, qint64>>& clips, qint64 duration = 0)
{
    Timeline t;
    t.frameRate = rate;
    qint64 at = 0;
    for (const auto& [name, frames] : clips) {
        Clip c;
        c.id = name;
        c.name = name;
        c.type = name.startsWith(QLatin1String("gap")) ? NLEClipType::gap : NLEClipType::video;
        c.timelineStartFrame = at;
        c.durationFrames = frames;
        t.primaryStoryline.append(c);
        at += frames;
    }
    t.durationFrames = duration ? duration : at;
    return t;
}

using Row = std::tuple<QString, double, double, double, QString>; // title, start, end, confidence, trigger

QList<Row> rowsOf(const QList<LegacyAutoChapter>& chapters)
{
    QList<Row> rows;
    for (const LegacyAutoChapter& c : chapters)
        rows.append({c.title, c.startSeconds, c.endSeconds, c.confidence, rawValue(c.trigger)});
    return rows;
}

TEST(AutoChapter, TheLegacyAnalysisFollowsItsPaths)
{
    const QString longSummary = QString(60, QLatin1Char('s'));
    struct Case {
        const char* what;
        std::optional<Timeline> timeline;
        std::optional<PerceptionGraph> graph;
        double threshold;
        bool intro;
        QList<Row> rows;
    } cases[] = {
        {"nothing, intro on", std::nullopt, std::nullopt, 0.6, true, {{"Intro", 0, 0, 1.0, "Manual"}}},
        {"nothing, intro off", std::nullopt, std::nullopt, 0.6, false, {}},
        {"short scenes: intro spans the timeline",
         timelineOf(30, {{"a", 900}}),
         graphOf({scene(0, 300)}),
         0.6,
         true,
         {{"Intro", 0, 30, 1.0, "Manual"}}},
        {"threshold above 0.85 drops scenes",
         timelineOf(30, {{"a", 3000}}),
         graphOf({scene(300, 1500, "S")}),
         0.9,
         true,
         {{"Intro", 0, 100, 1.0, "Manual"}}},
        {"a scene exactly the minimum, after an intro",
         timelineOf(30, {{"a", 3000}}),
         graphOf({scene(300, 1200, longSummary)}),
         0.6,
         true,
         {{"Intro", 0, 10, 1.0, "Manual"}, {QString(50, QLatin1Char('s')), 10, 40, 0.85, "Scene Change"}}},
        {"mood and no summary, from 0",
         timelineOf(30, {{"a", 3000}}),
         graphOf({scene(0, 900, {}, QStringLiteral("calm ENERGY")), scene(900, 1800)}),
         0.6,
         true,
         {{"Calm Energy", 0, 30, 0.85, "Scene Change"}, {"Scene", 30, 60, 0.85, "Scene Change"}}},
        {"clips 20 + 20 + 20 s",
         timelineOf(30, {{"first", 600}, {"second", 600}, {"third", 600}}),
         std::nullopt,
         0.95,
         true,
         {{"first", 0, 40, 0.6, "Scene Change"}}},
        {"gaps count toward the chapter",
         timelineOf(30, {{"gap1", 600}, {"b", 300}, {"c", 900}}),
         graphOf({}),
         0.6,
         true,
         {{"b", 0, 30, 0.6, "Scene Change"}, {"c", 30, 60, 0.6, "Scene Change"}}},
    };
    for (const Case& c : cases) {
        AutoChapterStore store;
        store.setConfidenceThreshold(c.threshold);
        store.setIncludeIntro(c.intro);
        store.analyze(c.timeline, c.graph);
        EXPECT_EQ(rowsOf(store.chapters()), c.rows) << c.what;
        EXPECT_FALSE(store.isAnalyzing());
        for (const LegacyAutoChapter& chapter : store.chapters())
            EXPECT_TRUE(chapter.selected && !chapter.edited && !chapter.id.isEmpty()) << c.what;
    }
}

TEST(AutoChapter, TheAutoChaptersDetectionFollowsItsSourcesAndMethods)
{
    using M = ChapterDetectionMethod;
    using Mark = std::tuple<QString, double, QString>; // title, seconds, description
    struct Case {
        const char* what;
        std::optional<PerceptionGraph> graph;
        std::optional<Timeline> timeline;
        M method;
        QList<Mark> marks;
    } cases[] = {
        {"nothing, AI content",
         std::nullopt,
         std::nullopt,
         M::aiContent,
         {{"Introduction", 0, "No scene boundaries detected"}}},
        {"nothing, speech topics",
         std::nullopt,
         std::nullopt,
         M::speechTopics,
         {{"Introduction", 0, "No scene boundaries detected"}}},
        {"nothing, markers", std::nullopt, std::nullopt, M::markers, {}},
        {"short scenes do not fall back to clips",
         graphOf({scene(0, 30)}),
         timelineOf(30, {{"a", 9000}}),
         M::manual,
         {}},
        {"25 fps scene at 10 s",
         graphOf({scene(250, 1250, {}, QStringLiteral("tense"))}),
         timelineOf(25, {{"a", 2000}}),
         M::aiContent,
         {{"Introduction", 0, "Opening of the video"}, {"Tense", 10, "Mood: tense"}}},
        {"the same with markers",
         graphOf({scene(250, 1250, "Talk")}),
         timelineOf(25, {{"a", 2000}}),
         M::markers,
         {{"Talk", 10, ""}}},
        {"a first chapter at exactly 1 s",
         graphOf({scene(30, 1230, "One")}),
         timelineOf(30, {{"a", 2000}}),
         M::sceneChanges,
         {{"One", 1, ""}}},
        {"rate 0 counts as 1 fps",
         graphOf({scene(40, 80, "Slow")}),
         timelineOf(0, {{"a", 100}}),
         M::markers,
         {{"Slow", 40, ""}}},
        {"clips 20, 15 and 40 s",
         std::nullopt,
         timelineOf(30, {{"one", 600}, {"two", 450}, {"three", 1200}}),
         M::aiContent,
         {{"one", 0, ""}, {"three", 35, ""}}},
    };
    for (const Case& c : cases) {
        QList<Mark> marks;
        for (const AutoChapter& a : AutoChaptersStore::detected(c.graph, c.timeline, c.method, 30))
            marks.append({a.title, a.timecodeSeconds, a.description});
        EXPECT_EQ(marks, c.marks) << c.what;
    }
}

TEST(AutoChapter, DetectPublishesOnTheNextTurnAndManualMarksFollowTheLast)
{
    AutoChaptersStore store;
    store.addChapter();
    ASSERT_EQ(store.chapters().size(), 1);
    EXPECT_EQ(store.chapters()[0].title, QStringLiteral("Chapter 1"));
    EXPECT_EQ(store.chapters()[0].timecodeFormatted(), QStringLiteral("00:00:30"));
    EXPECT_EQ(store.chapters()[0].id, store.chapters()[0].id.toUpper());
    EXPECT_TRUE(store.status().isEmpty());

    store.detect(std::nullopt, std::nullopt);
    EXPECT_TRUE(store.isDetecting());
    EXPECT_TRUE(store.chapters().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isDetecting(); }, 600'000));
    EXPECT_EQ(store.status(), QStringLiteral("1 chapter detected"));
    store.addChapter();
    EXPECT_EQ(store.chapters().last().title, QStringLiteral("Chapter 2"));
    EXPECT_EQ(store.chapters().last().timecodeSeconds, 30);
}

TEST(AutoChapter, JumpFramesUseTheTimelinesRate)
{
    EXPECT_EQ(ChapterDetection::frameAt(10, 25), 250);
    EXPECT_EQ(ChapterDetection::frameAt(10, 30), 300);
    EXPECT_EQ(ChapterDetection::frameAt(0.5 / 30, 30), 1); // halves away from zero
    EXPECT_EQ(ChapterDetection::frameAt(std::nan(""), 30), 0);
    EXPECT_EQ(ChapterDetection::rateOf(std::nullopt), 30);
    EXPECT_EQ(ChapterDetection::rateOf(timelineOf(std::nan(""), {})), 30);
}

} // namespace
} // namespace oryn
