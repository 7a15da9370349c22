#include "App/Editor/PrecisionEditHandlers.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Wiring/WiringFixture.h"

namespace oryn {
namespace {

class PrecisionEditHandlersTest : public test::WiringTest {
protected:
    EditorHandlers handlers{*session};
    PrecisionEditHandlers& edits = handlers.precisionEdits();

    void SetUp() override
    {
        WiringTest::SetUp();
        handlers.configure(context);
        wire();
    }

    /// Storyline a 0–100 (source 0…100), b 100–250; connected k 0–100 on lane 1, source 20…120.
    void openTimeline()
    {
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.frameRate = 25;
        timeline.primaryStoryline = {makeClip("a", 0, 100), makeClip("b", 100, 150)};
        Clip k = makeClip("k", 0, 100, 1);
        k.sourceInFrame = 20;
        k.sourceOutFrame = 120;
        timeline.connectedClips = {k};
        setTimeline(timeline);
    }
    void mark(std::optional<qint64> in, std::optional<qint64> out) { placeMarks(in, out); }
    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
};

TEST_F(PrecisionEditHandlersTest, ASubclipCopiesTheRangeOfTheClipSpanningIt)
{
    struct Case {
        bool onlyConnected; // remove the storyline so the connected clip is the only candidate
        qint64 in, out;
        QString source;
        qint64 sourceIn, duration;
        bool primary;
    } cases[] = {
        {true, 30, 50, "K", 50, 20, false}, // the connected clip, source 20…120
        {false, 30, 50, "A", 30, 20, true}, // storyline first when both span
        {false, 0, 100, "A", 0, 100, true}, // exactly the whole clip
        {false, 120, 250, "B", 20, 130, true},
    };
    for (const Case& c : cases) {
        openTimeline();
        if (c.onlyConnected) {
            Timeline t = *store().currentTimeline();
            t.primaryStoryline.clear();
            setTimeline(t);
        }
        mark(c.in, c.out);
        edits.createSubclip();
        const Timeline t = *store().currentTimeline();
        const QList<Clip>& lane = c.primary ? t.primaryStoryline : t.connectedClips;
        const auto sub = std::find_if(lane.cbegin(), lane.cend(),
                                      [&](const Clip& k) { return k.name == c.source + QStringLiteral(" (subclip)"); });
        ASSERT_NE(sub, lane.cend()) << c.in << "-" << c.out;
        EXPECT_EQ(sub->sourceInFrame, c.sourceIn);
        EXPECT_EQ(sub->durationFrames, c.duration);
        EXPECT_EQ(sub->sourceOutFrame, c.sourceIn + c.duration);
        EXPECT_EQ(sub->layerIndex, c.primary ? 0 : 1);
        // Ten frames after Out, unless that overlaps the source in its lane: then
        // the store's overlap rules move it on.
        if (!c.primary && c.out + 10 >= 100) {
            EXPECT_EQ(sub->timelineStartFrame, c.out + 10);
        }
        EXPECT_FALSE(store().inPoint());
        EXPECT_FALSE(store().outPoint());
        EXPECT_EQ(status(), QStringLiteral("Subclip '%1' created.").arg(sub->name));
        EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::success);
        ASSERT_EQ(store().undoStack().size(), 1);
        EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Add Clip"));
        store().undo();
        EXPECT_EQ(store().currentTimeline()->primaryStoryline.size() + store().currentTimeline()->connectedClips.size(),
                  t.primaryStoryline.size() + t.connectedClips.size() - 1);
    }
}

TEST_F(PrecisionEditHandlersTest, ASubclipNeedsAForwardRangeInsideOneClip)
{
    struct Case {
        std::optional<qint64> in, out;
    } cases[] = {{std::nullopt, 50}, {30, std::nullopt}, {50, 50}, {60, 40}, {90, 110}};
    for (const Case& c : cases) {
        openTimeline();
        Timeline t = *store().currentTimeline();
        t.connectedClips.clear();
        setTimeline(t);
        mark(c.in, c.out);
        // An Out at or before the In clears the In, as the transport does.
        const auto in = store().inPoint();
        const auto out = store().outPoint();
        edits.createSubclip();
        EXPECT_EQ(*store().currentTimeline(), t);
        EXPECT_EQ(status(), QStringLiteral("Set an I/O range within a clip to create a subclip."));
        EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
        EXPECT_EQ(store().inPoint(), in) << "a refusal keeps the marks";
        EXPECT_EQ(store().outPoint(), out);
        EXPECT_TRUE(store().undoStack().isEmpty());
    }
}

TEST_F(PrecisionEditHandlersTest, ThePrecisionEditorOpensOnlyOnACutWithAnIncomingClip)
{
    openTimeline();
    Timeline t = *store().currentTimeline();
    Clip gap = makeClip("g", 250, 30);
    gap.type = NLEClipType::gap;
    t.primaryStoryline.append(gap);
    setTimeline(t);
    struct Case {
        QString clip;
        std::optional<QString> incoming;
        qint64 frame;
    } cases[] = {{"a", "b", 100}, {"b", "g", 250}, {"g", std::nullopt, 0}, {"k", std::nullopt, 0}};
    for (const Case& c : cases) {
        session->updateWindowState([](EditorWindowState& w) { w = EditorWindowState(); });
        const Timeline now = *store().currentTimeline();
        Clip target;
        for (const Clip& k : now.primaryStoryline + now.connectedClips)
            if (k.id == c.clip)
                target = k;
        edits.openPrecisionEditor(target);
        const EditorWindowState& w = session->windowState();
        EXPECT_EQ(w.showPrecisionEditor, c.incoming.has_value()) << c.clip.toStdString();
        EXPECT_EQ(w.precisionEditorInID, c.incoming);
        if (c.incoming) {
            EXPECT_EQ(w.precisionEditorOutID, c.clip);
            EXPECT_EQ(w.precisionEditorEditFrame, c.frame);
        }
        EXPECT_FALSE(session->workspaceStatus());
    }
}

TEST_F(PrecisionEditHandlersTest, EachRollIsOneUndoStepAndCloseKeepsTheCut)
{
    openTimeline();
    const Timeline before = *store().currentTimeline();
    edits.openPrecisionEditor(before.primaryStoryline.first());
    for (int i = 0; i < 3; ++i)
        edits.rollPrecisionEdit(1);
    EXPECT_EQ(session->windowState().precisionEditorEditFrame, 103);
    ASSERT_EQ(store().undoStack().size(), 3);
    for (const auto& step : store().undoStack())
        EXPECT_EQ(step->name(), QStringLiteral("Roll Trim"));
    const Timeline rolled = *store().currentTimeline();
    EXPECT_EQ(rolled.primaryStoryline.at(0).durationFrames, 103);
    EXPECT_EQ(rolled.primaryStoryline.at(1).timelineStartFrame, 103);
    EXPECT_EQ(rolled.primaryStoryline.at(1).durationFrames, 147);

    edits.closePrecisionEditor();
    EXPECT_FALSE(session->windowState().showPrecisionEditor);
    EXPECT_EQ(session->windowState().precisionEditorOutID, QStringLiteral("a"));
    EXPECT_EQ(session->windowState().precisionEditorEditFrame, 103);
    for (int i = 0; i < 3; ++i)
        store().undo();
    EXPECT_EQ(*store().currentTimeline(), before);
}

TEST_F(PrecisionEditHandlersTest, ARollThatStopsShortLeavesTheEditFrameOnTheRealCut)
{
    openTimeline();
    edits.openPrecisionEditor(store().currentTimeline()->primaryStoryline.first());
    // Past the incoming clip's end: the roll cannot go there.
    edits.rollPrecisionEdit(1000);
    const Timeline t = *store().currentTimeline();
    const Clip& a = t.primaryStoryline.at(0);
    EXPECT_EQ(session->windowState().precisionEditorEditFrame, a.timelineStartFrame + a.durationFrames);
    EXPECT_LT(session->windowState().precisionEditorEditFrame, 1100);
    // The next roll starts from the real cut.
    const qint64 cut = session->windowState().precisionEditorEditFrame;
    edits.rollPrecisionEdit(-1);
    EXPECT_EQ(session->windowState().precisionEditorEditFrame, cut - 1);
    EXPECT_EQ(store().currentTimeline()->primaryStoryline.at(0).durationFrames, cut - 1);
}

TEST_F(PrecisionEditHandlersTest, PlayInToOutPlaysTheRangeOnceThroughItsSlot)
{
    openTimeline();
    PlaybackEngine& engine = session->playbackEngine();
    mark(40, 80);
    ASSERT_TRUE(commands.call(QStringLiteral("playInToOut")));
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_EQ(engine.playheadFrame(), 40);
    EXPECT_EQ(engine.playOnceEnd(), 80);
    engine.pause();

    for (const auto& [in, out] : QList<std::pair<std::optional<qint64>, std::optional<qint64>>>{
             {std::nullopt, 80}, {40, std::nullopt}, {80, 80}, {90, 10}}) {
        session->statusBanner().dismiss();
        mark(in, out);
        commands.call(QStringLiteral("playInToOut"));
        EXPECT_FALSE(engine.isPlaying());
        EXPECT_EQ(status(), QStringLiteral("Set an In point (I) and Out point (O) first."));
        EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    }
}

} // namespace
} // namespace oryn
