// The window's inspector clip edits, the automatic analysis of the selected clip
// with the asset queries, and the project's orientation word.

#include "App/Editor/AICommands/InspectorClipHandlers.h"
#include "../SessionHandlerFixture.h"
#include "App/Editor/ClipAutoAnalysis.h"
#include "App/Editor/ProjectAspect.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/RecordedCommand.h"
#include "Media/ClipAudioAnalysisCache.h"
#include "Platform/Foundation/StandardLocations.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class InspectorClipHandlersTest : public test::SessionHandlerTest {
protected:
    // The undo journal and the other application files stay in this test's folder.
    InspectorClipHandlersTest() { StandardLocations::setOverrideRoot(dir->path()); }
    ~InspectorClipHandlersTest() override { StandardLocations::setOverrideRoot({}); }

    void openTimeline(const QString& mediaPath = {})
    {
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.frameRate = 25;
        Project project;
        project.id = u"p1"_s;
        MediaAsset asset;
        asset.id = u"asset"_s;
        asset.filePath = mediaPath;
        project.mediaAssets = {asset};
        for (const char* id : {"a", "b"}) {
            Clip c;
            c.id = QString::fromLatin1(id);
            c.type = NLEClipType::video;
            c.assetId = u"asset"_s;
            c.timelineStartFrame = timeline.primaryStoryline.size() * 50;
            c.durationFrames = 50;
            c.sourceOutFrame = 50;
            timeline.primaryStoryline.append(c);
        }
        timeline.durationFrames = 100;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
    }

    Clip clipA() const { return session->store().currentTimeline()->primaryStoryline.first(); }
};

TEST_F(InspectorClipHandlersTest, KeywordsRoleAndRatingAreOneNamedStepEachWithTheirBanner)
{
    openTimeline();
    const qsizetype steps = store().undoStack().size();
    InspectorClipHandlers::handleClipKeywordsChange(*session, u"a"_s, {u"beach"_s});
    EXPECT_EQ(clipA().details().keywords, QList<QString>{u"beach"_s});
    EXPECT_EQ(store().undoStack().last()->name(), u"Update Keywords"_s);
    InspectorClipHandlers::handleClipKeywordsChange(*session, u"a"_s, {});
    EXPECT_FALSE(clipA().details().keywords.has_value()) << "cleared keywords are absent, not an empty list";
    EXPECT_EQ(store().undoStack().last()->name(), u"Clear Keywords"_s);

    InspectorClipHandlers::handleClipRoleChange(*session, u"a"_s, u"voice over"_s);
    EXPECT_EQ(store().undoStack().last()->name(), u"Assign Role: Voice Over"_s);
    EXPECT_EQ(session->workspaceStatus()->message, u"Assign Role: Voice Over"_s);
    InspectorClipHandlers::handleClipRoleChange(*session, u"a"_s, std::nullopt);
    EXPECT_EQ(session->workspaceStatus()->message, u"Clear Role"_s);

    InspectorClipHandlers::handleClipRatingChange(*session, u"a"_s, 3);
    EXPECT_EQ(store().undoStack().last()->name(), u"Rate Clip: 3 Stars"_s);
    EXPECT_EQ(session->workspaceStatus()->message, u"3 Stars rated."_s);
    InspectorClipHandlers::handleClipRatingChange(*session, u"a"_s, 0);
    EXPECT_EQ(session->workspaceStatus()->message, u"Rating cleared."_s);
    EXPECT_EQ(store().undoStack().size(), steps + 6);
    for (const RecordedCommand* step : {store().undoStack().last().get()})
        EXPECT_FALSE(step->isAIGenerated());

    const qsizetype before = store().undoStack().size();
    InspectorClipHandlers::handleClipKeywordsChange(*session, QString(), {u"x"_s});
    InspectorClipHandlers::handleClipRoleChange(*session, QString(), u"music"_s);
    InspectorClipHandlers::handleClipRatingChange(*session, QString(), 2);
    EXPECT_EQ(store().undoStack().size(), before) << "no clip, no step";
}

TEST_F(InspectorClipHandlersTest, TheSelectedClipIsAnalysedOnceAndAClipWithoutMediaGetsNothing)
{
    openTimeline();
    ClipAutoAnalysis& analysis = ClipAutoAnalysis::of(*session);
    store().setSelectedClipIDs({u"a"_s});
    EXPECT_TRUE(analysis.clipAnalysisInFlight().isEmpty());
    EXPECT_TRUE(analysis.clipAnalysisCache().isEmpty()) << "no canned results for a clip without media";
    EXPECT_FALSE(ClipAudioAnalysisCache::of(store()).analysis(u"a"_s).has_value());
    ClipAudioAnalysisCache::of(store()).request(u"a"_s, QString());
    EXPECT_FALSE(ClipAudioAnalysisCache::of(store()).analysis(u"a"_s).has_value())
        << "the inspector's own request for a clip without media stores nothing either";
    EXPECT_TRUE(store().analysis().clipQualityReports().isEmpty());

    openTimeline(fixtures.colourToneMp4(u"green"_s, 440, 2));
    QSignalSpy changed(&analysis, &ClipAutoAnalysis::changed);
    analysis.trigger(u"a"_s);
    analysis.trigger(u"a"_s);
    EXPECT_EQ(analysis.clipAnalysisInFlight(), QSet<QString>{u"a"_s});
    EXPECT_EQ(analysis.qualityInFlight(), QSet<QString>{u"a"_s}) << "the quality analysis runs once too";
    while (!analysis.clipAnalysisInFlight().isEmpty() || !analysis.qualityInFlight().isEmpty())
        ASSERT_TRUE(changed.wait(kWaitMs));
    EXPECT_TRUE(analysis.clipAnalysisCache().contains(u"a"_s));
    EXPECT_TRUE(store().analysis().clipQualityReports().contains(u"a"_s));
    analysis.trigger(u"a"_s);
    EXPECT_TRUE(analysis.clipAnalysisInFlight().isEmpty()) << "analysed once per window";
    EXPECT_TRUE(analysis.qualityInFlight().isEmpty());
}

TEST_F(InspectorClipHandlersTest, AssetQueriesFollowTheTimelineOrder)
{
    Timeline timeline;
    const auto add = [&](const char* id, const char* asset, const char* label, bool connected) {
        Clip c;
        c.id = QString::fromLatin1(id);
        if (asset)
            c.assetId = QString::fromLatin1(asset);
        if (label)
            c.editDetails().colorLabel = QString::fromLatin1(label);
        (connected ? timeline.connectedClips : timeline.primaryStoryline).append(c);
    };
    add("a", "x", nullptr, false);
    add("b", "x", "red", false);
    add("c", nullptr, "green", false);
    add("d", "x", "blue", true);
    add("e", "y", nullptr, true);
    EXPECT_EQ(ClipAutoAnalysis::usedTimelineAssetIDs(timeline), (QSet<QString>{u"x"_s, u"y"_s}));
    EXPECT_EQ(ClipAutoAnalysis::usedTimelineAssetCounts(timeline).value(u"x"_s), 3);
    EXPECT_EQ(ClipAutoAnalysis::usedTimelineAssetColorLabels(timeline), (QHash<QString, QString>{{u"x"_s, u"red"_s}}));
    QMap<QString, ClipQualityReport> reports;
    reports.insert(u"b"_s, ClipQualityReport{.id = u"rb"_s});
    reports.insert(u"d"_s, ClipQualityReport{.id = u"rd"_s});
    EXPECT_EQ(ClipAutoAnalysis::assetKeyedQualityReports(timeline, reports).value(u"x"_s).id, u"rd"_s)
        << "the last clip of the asset wins";
    EXPECT_TRUE(ClipAutoAnalysis::usedTimelineAssetIDs(std::nullopt).isEmpty());
    EXPECT_TRUE(ClipAutoAnalysis::assetKeyedQualityReports(timeline, {}).isEmpty());
}

TEST_F(InspectorClipHandlersTest, AspectKeyTable)
{
    const auto project = [](qint64 w, qint64 h) {
        Project p;
        p.width = w;
        p.height = h;
        return std::optional<Project>(p);
    };
    EXPECT_EQ(ProjectAspect::aspectKey(project(1080, 1920)), u"vertical"_s);
    EXPECT_EQ(ProjectAspect::aspectKey(project(1920, 1080)), u"horizontal"_s);
    EXPECT_EQ(ProjectAspect::aspectKey(project(1080, 1080)), u"square"_s);
    EXPECT_EQ(ProjectAspect::aspectKey(std::nullopt), u"unknown"_s);
}

} // namespace
} // namespace oryn
