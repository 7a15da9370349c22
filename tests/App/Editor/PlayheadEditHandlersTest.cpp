#include "App/Editor/PlayheadEditHandlers.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "SessionHandlerFixture.h"

namespace oryn {
namespace {

class PlayheadEditHandlersTest : public test::SessionHandlerTest {
protected:
    PlayheadEditHandlers handlers{*session};

    static Clip clip(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
    {
        Clip c;
        c.id = id;
        c.name = id.toUpper();
        c.type = type;
        c.assetId = QStringLiteral("asset-") + id;
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceOutFrame = duration;
        return c;
    }

    void openTimeline(QList<Clip> storyline, QList<Clip> connected = {})
    {
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.frameRate = 25;
        for (const Clip& c : storyline)
            timeline.primaryStoryline.append(c);
        for (const Clip& c : connected)
            timeline.connectedClips.append(c);
        Project project;
        project.id = QStringLiteral("p1");
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    void expectStatus(const QString& message)
    {
        ASSERT_TRUE(session->workspaceStatus());
        EXPECT_EQ(session->workspaceStatus()->message, message);
    }

    Clip clipNamed(const QString& id)
    {
        const std::optional<Timeline> timeline = store().currentTimeline();
        for (const Clip& c : timeline->primaryStoryline)
            if (c.id == id)
                return c;
        return {};
    }
};

TEST_F(PlayheadEditHandlersTest, ExtendEditMovesTheNearerEdgeToThePlayhead)
{
    struct Case {
        QString selected;
        qint64 playhead;
        QString movedClip;
        qint64 start, duration;
        QString status;
    } cases[] = {
        {{}, 130, "a", 0, 130, "Edit extended to playhead."},
        {"b", 120, "b", 100, 80, "Edit trimmed to playhead."},
        {"b", 170, "b", 100, 70, "Edit trimmed to playhead."},
        {"connected", 130, "a", 0, 130, "Edit extended to playhead."},
    };
    for (const Case& c : cases) {
        openTimeline({clip("a", 0, 100), clip("b", 100, 100)}, {clip("connected", 0, 300)});
        store().setSelectedClipIDs(c.selected.isEmpty() ? QSet<QString>{} : QSet<QString>{c.selected});
        store().seek(c.playhead);
        handlers.performExtendEdit();
        expectStatus(c.status);
        const Clip moved = clipNamed(c.movedClip);
        EXPECT_EQ(moved.timelineStartFrame, c.start) << c.playhead;
        EXPECT_EQ(moved.durationFrames, c.duration) << c.playhead;
        EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Trim Clip"));
        store().undo();
        EXPECT_EQ(clipNamed(c.movedClip).durationFrames, 100);
    }
}

TEST_F(PlayheadEditHandlersTest, ExtendEditAtTheEdgeOrOverGapsChangesNothing)
{
    for (qint64 playhead : {100, 200}) {
        openTimeline({clip("a", 0, 100), clip("b", 100, 100)});
        store().setSelectedClipIDs({QStringLiteral("b")});
        store().seek(playhead);
        handlers.performExtendEdit();
        expectStatus(QStringLiteral("Edit point already at playhead."));
        EXPECT_TRUE(store().undoStack().isEmpty());
    }
    openTimeline({clip("g", 0, 100, NLEClipType::gap)});
    session->showStatus(QStringLiteral("before"), WorkspaceActionTone::info);
    handlers.performExtendEdit();
    expectStatus(QStringLiteral("before"));
    EXPECT_TRUE(store().undoStack().isEmpty());
}

TEST_F(PlayheadEditHandlersTest, MatchFrameTakesTheTopEnabledMediaClipUnderThePlayhead)
{
    Clip title = clip("title", 0, 100, NLEClipType::title);
    Clip above = clip("above", 0, 100);
    above.layerIndex = 1;
    Clip disabled = clip("off", 0, 100);
    disabled.layerIndex = 2;
    disabled.disabled = true;
    Clip voice = clip("voice", 0, 100, NLEClipType::audio);
    voice.layerIndex = -1;
    voice.assetId.reset();
    voice.name = QStringLiteral("Voiceover");

    openTimeline({title}, {above, disabled, voice});
    store().seek(50);
    handlers.performMatchFrame();
    expectStatus(QStringLiteral("Match frame: ABOVE"));
    EXPECT_EQ(session->windowState().selectedBrowserAssetID, QStringLiteral("asset-above"));

    openTimeline({title}, {voice});
    session->updateWindowState([](EditorWindowState& w) { w.selectedBrowserAssetID = QStringLiteral("kept"); });
    store().seek(50);
    handlers.performMatchFrame();
    expectStatus(QStringLiteral("Match frame: Voiceover"));
    EXPECT_EQ(session->windowState().selectedBrowserAssetID, QStringLiteral("kept"));

    store().seek(150);
    handlers.performMatchFrame();
    expectStatus(QStringLiteral("No clip at playhead."));
}

TEST_F(PlayheadEditHandlersTest, RevealOpensTheSidebarOnTheClipsAsset)
{
    openTimeline({clip("a", 0, 100), clip("t", 100, 50, NLEClipType::title)});
    store().setSelectedClipIDs({QStringLiteral("t")});
    session->updateWindowState([](EditorWindowState& w) { w.showSidebar = false; });
    // A title clip has no media.
    store().commitProjectChange([](Project& p) { p.timelines[0].primaryStoryline[1].assetId.reset(); });
    handlers.revealSelectionInBrowser();
    expectStatus(QStringLiteral("Select a clip to reveal its source in the browser."));
    EXPECT_FALSE(session->windowState().showSidebar);

    store().setSelectedClipIDs({QStringLiteral("a")});
    session->updateWindowState([](EditorWindowState& w) { w.sidebarSection = ORYNSidebarSection(1); });
    handlers.revealSelectionInBrowser();
    expectStatus(QStringLiteral("Source revealed in browser."));
    EXPECT_TRUE(session->windowState().showSidebar);
    EXPECT_EQ(session->windowState().sidebarSection, ORYNSidebarSection::libraries);
    EXPECT_EQ(session->windowState().selectedBrowserAssetID, QStringLiteral("asset-a"));
}

TEST_F(PlayheadEditHandlersTest, GoToEndStopsAndUsesTheStoredDuration)
{
    openTimeline({clip("a", 0, 100)});
    store().commitProjectChange([](Project& p) { p.timelines[0].durationFrames = 900; });
    PlaybackEngine& engine = session->playbackEngine();
    engine.configure(25, 600);
    engine.togglePlayPause();
    ASSERT_TRUE(engine.isPlaying());
    handlers.goToEnd();
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(store().playheadFrame(), 900);
    EXPECT_EQ(engine.playheadFrame(), 600);
}

} // namespace
} // namespace oryn
