// The video audit's rules on small timelines: edges, titles, order, and a run that
// measures off the GUI thread and publishes only its newest snapshot.
#include "Core/Store/StoreFixtures.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Video/VideoAuditStore.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

using namespace Qt::Literals::StringLiterals;

Clip silent(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
{
    Clip c = clip(id, start, duration, type);
    c.editDetails().audio.volume = 0;
    return c;
}

QStringList titles(const QList<AuditIssue>& issues)
{
    QStringList out;
    for (const AuditIssue& i : issues)
        out.append(i.title);
    return out;
}

PerceptionGraph graphOf(const QString& timelineID, double audio, double pacing)
{
    PerceptionGraph g;
    g.timelineID = timelineID;
    g.quality.audioScore = audio;
    g.quality.pacingScore = pacing;
    return g;
}

// Findings name frames as the toolbar does: 30 frames a timecode second at 29.97.
TEST(VideoAuditRules, TimecodesCountAsTheToolbarDoes)
{
    const struct {
        qint64 frame;
        double fps;
        const char* text;
    } cases[] = {{1800, 30, "00:01:00:00"},       {1800, 29.97, "00:01:00:00"},      {0, 29.97, "00:00:00:00"},
                 {0, 0.5, "00:00:00:00"},         {47, 23.976, "00:00:01:23"},       {3, 1.5, "00:00:01:01"},
                 {90000 * 30, 30, "25:00:00:00"}, {100, std::nan(""), "00:01:40:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoAuditStore::framesToTC(c.frame, c.fps), QString::fromLatin1(c.text)) << c.frame << " " << c.fps;
}

TEST(VideoAuditRules, EdgesOfEachRule)
{
    const struct {
        const char* name;
        double fps;
        QList<Clip> storyline;
        QList<Clip> connectedClips;
        QStringList expected;
    } cases[] = {
        {"empty storyline", 30, {}, {}, {}},
        {"hold of exactly the limit", 30, {clip(u"a"_s, 0, 600)}, {}, {}},
        {"hold one frame over", 30, {clip(u"a"_s, 0, 601)}, {}, {u"Long hold: a (20s)"_s}},
        {"29.97 limit is 599", 29.97, {clip(u"a"_s, 0, 600)}, {}, {u"Long hold: a (20s)"_s}},
        {"audio clip is no hold", 30, {clip(u"a"_s, 0, 900, NLEClipType::audio)}, {}, {}},
        {"sliver at 30", 30, {clip(u"a"_s, 0, 5), clip(u"b"_s, 5, 6)}, {}, {u"Very short clip: a"_s}},
        {"sliver at 24", 24, {clip(u"a"_s, 0, 3), clip(u"b"_s, 3, 4)}, {}, {u"Very short clip: a"_s}},
        {"below 10 fps only zero length", 9, {clip(u"a"_s, 0, 0), clip(u"b"_s, 0, 1)}, {}, {u"Very short clip: a"_s}},
        {"one gap",
         30,
         {clip(u"a"_s, 0, 30), clip(u"g"_s, 30, 2, NLEClipType::gap)},
         {},
         {u"1 gap clip in primary storyline"_s}},
        {"three gaps",
         30,
         {clip(u"g1"_s, 0, 30, NLEClipType::gap), clip(u"g2"_s, 30, 30, NLEClipType::gap),
          clip(u"g3"_s, 60, 30, NLEClipType::gap)},
         {},
         {u"3 gap clips in primary storyline"_s, u"No audio in timeline"_s}},
        {"silent video", 30, {silent(u"a"_s, 0, 30), silent(u"b"_s, 30, 30)}, {}, {u"No audio in timeline"_s}},
        {"quiet video counts",
         30,
         {silent(u"a"_s, 0, 30),
          [] {
              Clip c = clip(u"b"_s, 30, 30);
              c.editDetails().audio.volume = 0.01;
              return c;
          }()},
         {},
         {}},
        {"muted audio clip counts", 30, {silent(u"a"_s, 0, 30), silent(u"m"_s, 30, 30, NLEClipType::audio)}, {}, {}},
        {"connected audio counts", 30, {silent(u"a"_s, 0, 30)}, {silent(u"m"_s, 0, 30, NLEClipType::audio)}, {}},
        {"one disabled",
         30,
         {[] {
             Clip c = clip(u"a"_s, 0, 30);
             c.disabled = true;
             return c;
         }()},
         {},
         {u"1 disabled clip"_s}},
        {"disabled gap is no finding",
         30,
         {clip(u"a"_s, 0, 30),
          [] {
              Clip c = clip(u"g"_s, 30, 2, NLEClipType::gap);
              c.disabled = true;
              return c;
          }()},
         {},
         {u"1 gap clip in primary storyline"_s}},
    };
    for (const auto& c : cases) {
        const QList<AuditIssue> issues =
            VideoAuditStore::buildIssues(timeline(u"T"_s, c.storyline, c.connectedClips), {}, c.fps, std::nullopt);
        EXPECT_EQ(titles(issues), c.expected) << c.name;
    }
}

TEST(VideoAuditRules, FindingsCarryTheirCategorySeverityDetailAndTimecode)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(u"present.mov"_s);
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    MediaAsset gone;
    gone.id = u"gone"_s;
    gone.name = u"Harbour.mov"_s;
    gone.filePath = dir.filePath(u"moved-away.mov"_s);
    MediaAsset here;
    here.id = u"here"_s;
    here.name = u"Gulls.mov"_s;
    here.filePath = present;
    MediaAsset blank;
    blank.id = u"blank"_s;
    blank.name = u"Unnamed"_s;

    Clip a = clip(u"shot a"_s, 0, 30);
    a.assetId = u"gone"_s;
    Clip g = clip(u"g"_s, 30, 60, NLEClipType::gap);
    g.assetId = u"gone"_s; // a gap never reports its asset
    Clip b = clip(u"shot b"_s, 90, 700);
    b.assetId = u"here"_s;
    Clip c = clip(u"shot c"_s, 1800, 30);
    c.assetId = u"gone"_s;
    Clip d = clip(u"shot d"_s, 1830, 30);
    d.assetId = u"blank"_s;
    Clip e = clip(u"shot e"_s, 1860, 30);
    e.assetId = u"unknown"_s;
    const Timeline t = timeline(u"T"_s, {a, g, b, c, d, e});

    const QList<AuditIssue> issues = VideoAuditStore::buildIssues(t, {gone, here, blank}, 30, std::nullopt);
    ASSERT_EQ(issues.size(), 5);
    const struct {
        AuditCategory category;
        AuditSeverity severity;
        const char* title;
        const char* detail;
        const char* timecode;
    } expected[] = {
        {AuditCategory::media, AuditSeverity::error, "Missing media: Harbour.mov",
         "File not found at recorded path. Use Relink to locate the original.", "00:00:00:00"},
        {AuditCategory::media, AuditSeverity::error, "Missing media: Harbour.mov",
         "File not found at recorded path. Use Relink to locate the original.", "00:01:00:00"},
        {AuditCategory::media, AuditSeverity::error, "Missing media: Unnamed",
         "File not found at recorded path. Use Relink to locate the original.", "00:01:01:00"},
        {AuditCategory::media, AuditSeverity::warning, "1 gap clip in primary storyline",
         "Gaps produce black frames. Fill before final export.", "00:00:01:00"},
        {AuditCategory::pacing, AuditSeverity::info, "Long hold: shot b (23s)",
         "Single video clip exceeds 20 seconds. Consider adding a cut or B-roll.", "00:00:03:00"},
    };
    for (qsizetype i = 0; i < issues.size(); ++i) {
        EXPECT_EQ(issues[i].category, expected[i].category) << i;
        EXPECT_EQ(issues[i].severity, expected[i].severity) << i;
        EXPECT_EQ(issues[i].title, QString::fromUtf8(expected[i].title)) << i;
        EXPECT_EQ(issues[i].detail, QString::fromUtf8(expected[i].detail)) << i;
        EXPECT_EQ(issues[i].timecode, QString::fromUtf8(expected[i].timecode)) << i;
        EXPECT_FALSE(issues[i].resolved);
        EXPECT_FALSE(issues[i].id.isEmpty());
    }
    EXPECT_NE(issues[0].id, issues[1].id);
}

TEST(VideoAuditRules, PerceptionScoresCountOnlyFromTheAuditedTimelinesGraph)
{
    const Timeline t = timeline(u"T1"_s, {clip(u"a"_s, 0, 30)});
    const struct {
        const char* name;
        std::optional<PerceptionGraph> graph;
        QStringList expected;
    } cases[] = {
        {"no graph", std::nullopt, {}},
        {"at the thresholds", graphOf(u"T1"_s, 0.4, 0.35), {}},
        {"just below",
         graphOf(u"T1"_s, 0.399, 0.349),
         {u"Low audio quality (AI score: 39%)"_s, u"Low pacing score (AI score: 34%)"_s}},
        {"another timeline's graph", graphOf(u"T2"_s, 0.1, 0.1), {}},
        {"a graph of no timeline", graphOf(QString(), 0.1, 0.1), {}},
        {"not a number", graphOf(u"T1"_s, std::nan(""), -std::numeric_limits<double>::infinity()), {}},
    };
    for (const auto& c : cases) {
        const QList<AuditIssue> issues = VideoAuditStore::buildIssues(t, {}, 30, c.graph);
        EXPECT_EQ(titles(issues), c.expected) << c.name;
        for (const AuditIssue& i : issues)
            EXPECT_TRUE(i.timecode.isEmpty()) << c.name;
    }
    const auto both = VideoAuditStore::buildIssues(t, {}, 30, graphOf(u"T1"_s, 0.2, 0.2));
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].category, AuditCategory::audio);
    EXPECT_EQ(both[0].severity, AuditSeverity::warning);
    EXPECT_EQ(both[1].category, AuditCategory::pacing);
    EXPECT_EQ(both[1].severity, AuditSeverity::info);
}

TEST(VideoAuditRules, CategoriesAndSeveritiesReadOnlyTheirExactNames)
{
    EXPECT_EQ(enumFromRaw<AuditCategory>(std::string_view("Pacing")), AuditCategory::pacing);
    EXPECT_EQ(enumFromRaw<AuditCategory>(std::string_view("pacing")), std::nullopt);
    EXPECT_EQ(enumFromRaw<AuditSeverity>(std::string_view("Warning")), AuditSeverity::warning);
    EXPECT_EQ(enumFromRaw<AuditSeverity>(std::string_view("WARNING")), std::nullopt);
}

class VideoAuditRun : public StoreTest {
protected:
    void TearDown() override
    {
        jobs.shutdown();
        StoreTest::TearDown();
    }
    void waitForRun(VideoAuditStore& s)
    {
        QSignalSpy changed(&s, &VideoAuditStore::changed);
        while (s.isRunning())
            ASSERT_TRUE(changed.wait(600'000));
    }
    JobRegistry jobs{1};
};

TEST_F(VideoAuditRun, PublishesTheNewestSnapshotAndCountsItsFindings)
{
    VideoAuditStore s(jobs);
    const Timeline older = timeline(u"T"_s, {clip(u"a"_s, 0, 2)});
    const Timeline newer =
        timeline(u"T"_s, {clip(u"a"_s, 0, 30), clip(u"g"_s, 30, 30, NLEClipType::gap), clip(u"b"_s, 60, 700)});
    s.runAudit(older, {}, 30, std::nullopt);
    EXPECT_TRUE(s.isRunning());
    EXPECT_EQ(s.status(), u"Running audit…"_s);
    s.runAudit(newer, {}, 30, graphOf(u"T"_s, 0.1, 0.9));
    EXPECT_TRUE(s.issues().isEmpty());
    waitForRun(s);
    EXPECT_EQ(titles(s.issues()),
              QStringList({u"1 gap clip in primary storyline"_s, u"Long hold: b (23s)"_s,
                           u"Low audio quality (AI score: 10%)"_s}));
    EXPECT_EQ(s.status(), u"Audit complete — 0 errors, 2 warnings"_s);
    EXPECT_EQ(s.summary(), (VideoAuditStore::AuditSummary{0, 2, 1}));
    EXPECT_TRUE(s.lastRunDate().has_value());
    EXPECT_EQ(s.auditProgress(), 0.0);

    // Resolving, filtering and resolving everything.
    s.setFilterCategory(AuditCategory::pacing);
    ASSERT_EQ(s.filtered().size(), 1);
    s.resolveIssue(s.filtered()[0].id);
    EXPECT_EQ(s.status(), u"Issue resolved"_s);
    EXPECT_TRUE(s.filtered().isEmpty());
    s.setShowResolved(true);
    EXPECT_EQ(s.filtered().size(), 1);
    s.resolveIssue(u"no such id"_s);
    EXPECT_EQ(s.status(), u"Issue resolved"_s);
    s.setFilterCategory(AuditCategory::color);
    EXPECT_TRUE(s.filtered().isEmpty());
    s.resolveAll();
    EXPECT_EQ(s.summary(), (VideoAuditStore::AuditSummary{0, 0, 0}));
    s.setShowResolved(false);
    s.setFilterCategory(AuditCategory::all);
    EXPECT_TRUE(s.filtered().isEmpty());
    const QString oldId = s.issues()[0].id;

    // A new run brings every finding back unresolved with fresh ids; the filters stay.
    s.runAudit(newer, {}, 30, std::nullopt);
    waitForRun(s);
    ASSERT_EQ(s.issues().size(), 2);
    EXPECT_NE(s.issues()[0].id, oldId);
    EXPECT_EQ(s.filtered().size(), 2);
}

TEST_F(VideoAuditRun, NoTimelineEndsWithItsOwnStatusAndResolveAllOnNothing)
{
    VideoAuditStore s(jobs);
    s.resolveAll();
    EXPECT_EQ(s.status(), u"All issues resolved"_s);
    s.runAudit(std::nullopt, {}, 30, graphOf(u"T"_s, 0.1, 0.1));
    waitForRun(s);
    EXPECT_TRUE(s.issues().isEmpty());
    EXPECT_TRUE(s.lastRunDate().has_value());
    EXPECT_EQ(s.status(), u"No active timeline — open a project and run again"_s);

    s.runAudit(timeline(u"T"_s, {}), {}, 30, std::nullopt);
    waitForRun(s);
    EXPECT_EQ(s.status(), u"Audit complete — 0 errors, 0 warnings"_s);
}

TEST_F(VideoAuditRun, AStoreGoneBeforeItsRunEndsReceivesNothing)
{
    auto s = std::make_unique<VideoAuditStore>(jobs);
    s->runAudit(timeline(u"T"_s, {clip(u"a"_s, 0, 30)}), {}, 30, std::nullopt);
    s.reset();
    jobs.shutdown();
    QCoreApplication::processEvents();
    SUCCEED();
}

} // namespace
} // namespace oryn::test
