#include "AgentFixtures.h"
#include "FakeChannelAnalytics.h"

#include "AI/Agent/AgentGraphSource.h"

using namespace oryn;
using namespace oryn::test;

namespace {

Clip media(const QString& id, qint64 start, qint64 duration)
{
    Clip c = clip(id, start, duration);
    c.assetId = QStringLiteral("asset-") + id;
    return c;
}

ChapterSuggestion chapter(qint64 frame, const QString& title)
{
    ChapterSuggestion c;
    c.frame = frame;
    c.suggestedTitle = title;
    return c;
}

ThumbnailCandidate thumbnail(qint64 frame, const QString& reason)
{
    ThumbnailCandidate c;
    c.frame = frame;
    c.reason = reason;
    return c;
}

ShortSegment segment(qint64 start, qint64 seconds, const QString& hook)
{
    ShortSegment s;
    s.startFrame = start;
    s.durationSecs = seconds;
    s.hook = hook;
    return s;
}

class AgentPublishingMarkers : public AgentTest {
protected:
    void openAt(double rate, QList<Clip> clips = {clip(QStringLiteral("A"), 0, 3000)})
    {
        Timeline t = timeline(QStringLiteral("T"), std::move(clips));
        t.frameRate = rate;
        open({t});
        agent->setChannelAnalytics(fake);
    }
    AIEditResult marked(AIEditType::Payload payload)
    {
        return run(intentOf(QStringLiteral("Publishing Markers"), std::move(payload)));
    }
    /// One undo step named after the intent; undo gives back `before`.
    void expectOneStep(const Timeline& before)
    {
        ASSERT_EQ(store->undoStack().size(), 1);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Publishing Markers"));
        EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
        expectUndoRedo(before, current());
    }

    std::shared_ptr<FakeChannelAnalytics> fake = std::make_shared<FakeChannelAnalytics>();
};

TEST_F(AgentPublishingMarkers, ChaptersBecomeGoldenChapterMarkersInOneStep)
{
    openAt(12);
    fake->chapters = {chapter(900, QStringLiteral("Setup")), chapter(100, QStringLiteral("Intro"))};
    const Timeline before = current();
    const AIEditResult result = marked(AIEditKinds::AutoChapters{});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Added 2 chapter markers: Setup, Intro"));
    EXPECT_EQ(fake->rates, QList<double>{24.0}); // 12 fps searches at 24
    EXPECT_EQ(fake->minimumChapter, 30);
    const QList<Marker> markers = current().markers;
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers.at(0).frame, 100); // sorted by frame
    EXPECT_EQ(markers.at(0).name, QStringLiteral("Intro"));
    for (const Marker& m : markers) {
        EXPECT_EQ(m.color, QStringLiteral("#d6c071"));
        EXPECT_EQ(m.kind, MarkerKind::chapter);
        EXPECT_FALSE(m.note.has_value());
        EXPECT_FALSE(m.chapterTitle.has_value());
    }
    expectOneStep(before);
}

TEST_F(AgentPublishingMarkers, ThumbnailsAreLabelledByTheirTime)
{
    openAt(30);
    fake->thumbnails = {thumbnail(1500, QStringLiteral("Peak")), thumbnail(4000, QStringLiteral("Face"))};
    const Timeline before = current();
    const AIEditResult result = marked(AIEditKinds::ExtractThumbnails{2});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Found 2 best thumbnail frames at 0:50, 2:13. Markers placed."));
    EXPECT_EQ(fake->askedTopN, 2);
    ASSERT_EQ(current().markers.size(), 2);
    EXPECT_EQ(current().markers.at(0).name, QStringLiteral("Thumbnail: Peak"));
    EXPECT_EQ(current().markers.at(0).color, QStringLiteral("#6ba0e0"));
    EXPECT_EQ(current().markers.at(0).kind, MarkerKind::standard);
    expectOneStep(before);
}

TEST_F(AgentPublishingMarkers, ShortsMarkTheirStart)
{
    openAt(30);
    fake->segments = {segment(300, 30, QStringLiteral("Cold open")), segment(900, 15, QStringLiteral("Twist"))};
    const Timeline before = current();
    const AIEditResult result = marked(AIEditKinds::FindShortsSegments{});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Found 2 Shorts segments. Best: 30s — Cold open. Markers placed."));
    EXPECT_EQ(fake->durations, (QList<qint64>{15, 30, 60}));
    ASSERT_EQ(current().markers.size(), 2);
    EXPECT_EQ(current().markers.at(0).name, QStringLiteral("30s Short: Cold open"));
    EXPECT_EQ(current().markers.at(0).frame, 300);
    expectOneStep(before);
}

TEST_F(AgentPublishingMarkers, NothingFoundChangesNothing)
{
    const std::pair<AIEditType::Payload, QString> rows[] = {
        {AIEditKinds::AutoChapters{}, QStringLiteral("Could not detect clear chapter boundaries in this timeline.")},
        {AIEditKinds::ExtractThumbnails{3}, QStringLiteral("No suitable thumbnail frames found.")},
        {AIEditKinds::FindShortsSegments{},
         QStringLiteral("Could not identify engaging Short segments in this timeline.")},
        {AIEditKinds::ExtractThumbnails{1'000'000'000'000},
         QStringLiteral("The number of thumbnails must be from 0 to 1000.")},
        {AIEditKinds::ExtractThumbnails{-1}, QStringLiteral("The number of thumbnails must be from 0 to 1000.")},
    };
    openAt(30);
    const Timeline before = current();
    for (const auto& [payload, message] : rows) {
        SCOPED_TRACE(message.toStdString());
        const AIEditResult result = marked(payload);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, message);
        EXPECT_EQ(current(), before);
        EXPECT_TRUE(store->undoStack().isEmpty());
    }
}

TEST_F(AgentPublishingMarkers, TheMarkerGraphHasNoTranscriptAndIsReused)
{
    openAt(30);
    TranscriptWord word;
    word.id = QStringLiteral("w");
    word.word = QStringLiteral("hello");
    word.endFrame = 10;
    store->analysis().setTranscriptWords({word});
    PerceptionGraph published;
    published.timelineID = QStringLiteral("T");
    published.generatedAtISO8601 = QStringLiteral("published");
    published.transcriptWords = {word};
    store->analysis().setPerceptionGraph(published, store->mutationCount());
    marked(AIEditKinds::AutoChapters{});
    marked(AIEditKinds::FindShortsSegments{});
    EXPECT_EQ(agent->graphSource().buildCount(), 1);
    ASSERT_EQ(fake->graphs.size(), 2);
    EXPECT_NE(fake->graphs.first(), QStringLiteral("published"));

    // The store's graph is still taken by a report, and a graph without the
    // transcript stays kept beside it.
    run(AIEditKinds::PredictEngagement{});
    marked(AIEditKinds::AutoChapters{});
    EXPECT_EQ(agent->graphSource().buildCount(), 1);
    ASSERT_EQ(fake->graphs.size(), 4);
    EXPECT_EQ(fake->graphs.at(2), QStringLiteral("published"));
}

TEST_F(AgentPublishingMarkers, ThumbnailFramesFavourShortEarlyFilmedClips)
{
    Clip generated = media(QStringLiteral("Gen"), 600, 30);
    generated.editDetails().aiGenerated = true;
    Clip tiny = media(QStringLiteral("Tiny"), 630, 16); // just over half a second at 30 fps
    Clip tooShort = media(QStringLiteral("Blip"), 646, 15);
    Clip noMedia = clip(QStringLiteral("Bare"), 661, 30);
    openAt(30,
           {media(QStringLiteral("Long"), 0, 600), generated, tiny, tooShort, noMedia,
            media(QStringLiteral("Same"), 691, 30)});
    const Timeline before = current();
    const AIEditResult result =
        awaited(agent->applyThumbnailFrameExtraction(intentOf(QStringLiteral("Publishing Markers"), {})));
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.message,
              QStringLiteral("Marked 3 thumbnail candidate frames — look for ◐ markers on the "
                             "timeline. Export the best as a .jpg for YouTube."));
    QList<QString> notes;
    for (const Marker& m : current().markers) {
        notes.append(m.note.value_or(QString()));
        EXPECT_EQ(m.name, QStringLiteral("Thumbnail Candidate"));
        EXPECT_EQ(m.color, QStringLiteral("#b07ad8"));
        EXPECT_EQ(m.kind, MarkerKind::chapter);
    }
    // Tiny (brevity 1.875), then Same over Gen (filmed: +0.1); Long is left out.
    EXPECT_EQ(notes,
              (QList<QString>{QStringLiteral("AI-selected thumbnail frame from clip \"Gen\""),
                              QStringLiteral("AI-selected thumbnail frame from clip \"Tiny\""),
                              QStringLiteral("AI-selected thumbnail frame from clip \"Same\"")}));
    EXPECT_EQ(result.affectedClipIDs.size(), 3);
    for (const Marker& m : current().markers)
        EXPECT_TRUE(result.affectedClipIDs.contains(m.id));
    expectOneStep(before);

    openAt(30, {noMedia, tooShort});
    const AIEditResult none =
        awaited(agent->applyThumbnailFrameExtraction(intentOf(QStringLiteral("Publishing Markers"), {})));
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.appliedCommandName, QStringLiteral("Publishing Markers"));
    EXPECT_EQ(none.message,
              QStringLiteral("No video clips with media assets found — add clips before extracting thumbnails."));
}

TEST_F(AgentPublishingMarkers, OneLongClipIsMarkedAtItsMiddle)
{
    openAt(30, {media(QStringLiteral("Only"), 0, 1800)});
    ASSERT_TRUE(
        awaited(agent->applyThumbnailFrameExtraction(intentOf(QStringLiteral("Publishing Markers"), {}))).success);
    ASSERT_EQ(current().markers.size(), 1);
    EXPECT_EQ(current().markers.first().frame, 900);
}

} // namespace
