/*
 * Inserts generators, titles and transitions at the playhead and checks the timeline that results.
 * Tests lay out a storyline with openTimeline, move the playhead with seek, call the insertion and
 * read the clips back from the store. Clips are named c0, c1 and so on by position, which is how
 * expectations refer to them. Refused insertions are checked too: with a timeline open they leave
 * a message, without one they stay silent.
 */
#include "App/Editor/GeneratorInsertions.h"
#include "Core/Store/TimelineViewState.h"
#include "SessionHandlerFixture.h"

namespace oryn {
namespace {

class GeneratorInsertionsTest : public test::SessionHandlerTest {
protected:
    // Built from the base class's session, so that session must exist before this member is
    // initialised.
    GeneratorInsertions insertions{*session};

    /// Storyline clips given as (start, length, gap?) at `rate`.
    void openTimeline(QList<std::tuple<qint64, qint64, bool>> clips, double rate = 30)
    {
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.frameRate = rate;
        // A gap takes a number like any other clip, so in a layout of clip, gap, clip the second
        // real clip is c2.
        for (qsizetype i = 0; i < clips.size(); ++i) {
            const auto [start, length, gap] = clips[i];
            Clip c;
            c.id = QStringLiteral("c%1").arg(i);
            c.type = gap ? NLEClipType::gap : NLEClipType::video;
            c.timelineStartFrame = start;
            c.durationFrames = length;
            c.sourceOutFrame = length;
            timeline.primaryStoryline.append(c);
        }
        Project project;
        project.id = QStringLiteral("p1");
        project.timelines = {timeline};
        // The project goes in first, so that the timeline chosen by id on the next line is there
        // to be found.
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
        store().viewState().setEditMode(TimelineEditMode::position);
    }

    // The timeline is copied into m_timeline so that the returned pointer outlives the call; the
    // next call replaces the copy and ends earlier pointers. A timeline must be open. An unknown
    // id gives null, which most callers here don't check.
    const Clip* clip(const QString& id) const
    {
        m_timeline = session->store().currentTimeline();
        for (const Clip& c : m_timeline->primaryStoryline)
            if (c.id == id)
                return &c;
        return nullptr;
    }
    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }

private:
    mutable std::optional<Timeline> m_timeline;
};

TEST_F(GeneratorInsertionsTest, LengthsFollowTheFrameRateWithTheirMinimums)
{
    // An inserted clip lasts five seconds and a transition one second, each with a minimum of 30
    // frames. At 5 fps five seconds would be 25 frames, so 30 is used. At 29.97 fps they are
    // 149.85 frames, cut down to 149, while one second falls just short of 30 and is raised to it.
    struct Case {
        double rate;
        qint64 clipFrames;
        qint64 transitionFrames;
    } cases[] = {{30, 150, 30}, {24, 120, 30}, {60, 300, 60}, {5, 30, 30}, {29.97, 149, 30}};
    for (const Case& c : cases) {
        openTimeline({{0, 1000, false}, {1000, 1000, false}}, c.rate);
        // Frame 2000 is where c1 ends, so the new clip comes last in the storyline and can be read
        // with last().
        store().seek(2000);
        insertions.insertItem(ORYNSidebarSection::generators, QStringLiteral("Solids"));
        const Timeline t = *store().currentTimeline();
        ASSERT_EQ(t.primaryStoryline.size(), 3);
        EXPECT_EQ(t.primaryStoryline.last().durationFrames, c.clipFrames) << c.rate;
        // Frame 990 is closest to the cut at 1000, where c0 ends, so the transition lands on c0.
        store().seek(990);
        insertions.insertTransitionAtPlayhead(QStringLiteral("Cross Dissolve"));
        ASSERT_TRUE(clip("c0")->details().transitionOut) << c.rate;
        EXPECT_EQ(clip("c0")->details().transitionOut->durationFrames, c.transitionFrames) << c.rate;
    }
}

TEST_F(GeneratorInsertionsTest, AGeneratorOrTitleIsInsertedAtThePlayheadAndPushesLaterClips)
{
    // Clips that start at or after the playhead move right by the new clip's 150 frames, so c1
    // goes from 100 to 250. With the playhead at 101, c1 has already started and stays at 100.
    struct Case {
        NLEClipType type;
        QString name;
        qint64 playhead;
        qint64 lane;
        std::optional<QString> role;
        qint64 secondStartAfter; // c1 starts at 100
    } cases[] = {
        {NLEClipType::generated, "Checkerboard", 100, 1, "video", 250}, // a clip starting at P moves
        {NLEClipType::title, "Lower Third", 100, 2, "title", 250},
        {NLEClipType::generated, "Noise", 50, 1, "video", 250}, // c0 spans P: it stays
        {NLEClipType::generated, "Grid", 101, 1, "video", 100},
    };
    for (const Case& c : cases) {
        openTimeline({{0, 100, false}, {100, 100, false}});
        store().seek(c.playhead);
        insertions.insertItem(c.type == NLEClipType::title ? ORYNSidebarSection::titles : ORYNSidebarSection::generators,
                              c.name);
        const Timeline t = *store().currentTimeline();
        ASSERT_EQ(t.primaryStoryline.size(), 3) << c.name.toStdString();
        // The new clip is found by name, because its id is not known beforehand.
        const auto added = std::find_if(t.primaryStoryline.cbegin(), t.primaryStoryline.cend(),
                                        [&](const Clip& k) { return k.name == c.name; });
        ASSERT_NE(added, t.primaryStoryline.cend());
        EXPECT_EQ(added->type, c.type);
        EXPECT_EQ(added->timelineStartFrame, c.playhead);
        EXPECT_EQ(added->durationFrames, 150);
        EXPECT_EQ(added->sourceInFrame, 0);
        EXPECT_EQ(added->sourceOutFrame, 150);
        // Titles go on lane 2 and generators on lane 1, so the new clip can overlap a storyline
        // clip that spans the playhead.
        EXPECT_EQ(added->layerIndex, c.lane);
        EXPECT_EQ(added->details().semanticRole, c.role);
        EXPECT_EQ(added->details().titleText, c.type == NLEClipType::title ? std::optional(c.name) : std::nullopt);
        EXPECT_FALSE(added->assetId);
        EXPECT_EQ(clip("c0")->timelineStartFrame, 0);
        EXPECT_EQ(clip("c1")->timelineStartFrame, c.secondStartAfter) << c.name.toStdString();
        // The new clip replaces the selection, so it is the one selected afterwards.
        EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{added->id});
        EXPECT_EQ(status(), c.name + QStringLiteral(" inserted at playhead."));
        // Inserting the clip and moving the later ones form one step: the single undo below
        // removes the clip and brings c1 back to 100.
        ASSERT_EQ(store().undoStack().size(), 1);
        EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Insert ") + c.name);
        store().undo();
        EXPECT_EQ(store().currentTimeline()->primaryStoryline.size(), 2);
        EXPECT_EQ(clip("c1")->timelineStartFrame, 100);
    }
}

TEST_F(GeneratorInsertionsTest, ATransitionGoesOnTheNearestCutBetweenRealClips)
{
    // Distance is measured from the playhead to the clips' ends, and the transition goes on the
    // clip that ends there. Frame 150 is 50 away from both 100 and 200, and the earlier cut wins;
    // at 151 the distances are 51 and 49, so c1 takes it. At 5000 the nearest end is that of the
    // last clip, which has nothing after it, so the request is refused and doesn't fall back to
    // the cut at 100.
    struct Case {
        QList<std::tuple<qint64, qint64, bool>> clips;
        qint64 playhead;
        QString name;
        QString clip; // empty: refused
        QString type;
    } cases[] = {
        {{{0, 100, false}, {100, 100, false}, {200, 100, false}}, 120, "Cross Dissolve", "c0", "crossfade"},
        {{{0, 100, false}, {100, 100, false}, {200, 100, false}}, 150, "Wipe Left", "c0", "wipe_left"}, // tie
        {{{0, 100, false}, {100, 100, false}, {200, 100, false}}, 151, "Slide Left", "c1", "slide_left"},
        {{{0, 100, false}, {100, 50, true}, {150, 100, false}}, 140, "Fade to Black", "c0", "fade_black"}, // gap skipped
        {{{0, 100, false}, {100, 100, false}}, 5000, "Zoom", "", ""}, // nearest is the last clip's end
        {{{0, 100, false}}, 50, "Zoom", "", ""},
        {{}, 0, "Zoom", "", ""},
        {{{0, 100, false}, {100, 50, true}}, 100, "Zoom", "", ""},
    };
    for (const Case& c : cases) {
        openTimeline(c.clips);
        store().seek(c.playhead);
        // Comparing the whole timeline with this copy catches any change, both after a refusal and
        // after an undo.
        const Timeline before = *store().currentTimeline();
        insertions.insertTransitionAtPlayhead(c.name);
        if (c.clip.isEmpty()) {
            EXPECT_EQ(*store().currentTimeline(), before) << c.playhead;
            EXPECT_EQ(status(), QStringLiteral("Place playhead near a cut between two clips."));
            EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
            EXPECT_TRUE(store().undoStack().isEmpty());
            // A refused case names no clip, so the lookups below would have nothing to find.
            continue;
        }
        const auto transition = clip(c.clip)->details().transitionOut;
        ASSERT_TRUE(transition) << c.name.toStdString();
        EXPECT_EQ(transition->type, c.type);
        EXPECT_EQ(transition->durationFrames, 30);
        EXPECT_EQ(transition->alignment, QStringLiteral("centered"));
        EXPECT_EQ(status(), c.name + QStringLiteral(" transition applied."));
        ASSERT_EQ(store().undoStack().size(), 1);
        EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Insert Transition: ") + c.name);
        store().undo();
        EXPECT_EQ(*store().currentTimeline(), before);
    }
}

// The cut keeps one transition, the later one, but both insertions stay on the undo stack as
// separate steps.
TEST_F(GeneratorInsertionsTest, ASecondTransitionAtTheSameCutReplacesTheFirst)
{
    openTimeline({{0, 100, false}, {100, 100, false}});
    store().seek(100);
    insertions.insertTransitionAtPlayhead(QStringLiteral("Cross Dissolve"));
    insertions.insertTransitionAtPlayhead(QStringLiteral("Wipe Right"));
    EXPECT_EQ(clip("c0")->details().transitionOut->type, QStringLiteral("wipe_right"));
    EXPECT_EQ(store().undoStack().size(), 2);
}

// No timeline is opened here, so the store has no project. Unlike a refused cut, this leaves no
// status at all.
TEST_F(GeneratorInsertionsTest, WithoutATimelineNothingHappensAndNothingIsSaid)
{
    insertions.insertItem(ORYNSidebarSection::generators, QStringLiteral("Solids"));
    insertions.insertTransitionAtPlayhead(QStringLiteral("Cross Dissolve"));
    EXPECT_FALSE(store().project());
    EXPECT_FALSE(session->workspaceStatus());
}

} // namespace
} // namespace oryn
