#include "App/Editor/PlayheadInsertions.h"
#include "App/Editor/SessionReadouts.h"
#include "Platform/Foundation/CountText.h"
#include "SessionHandlerFixture.h"

namespace oryn {
namespace {

class PlayheadInsertionsTest : public test::SessionHandlerTest {
protected:
    PlayheadInsertions insertions{*session};

    void openTimeline(QList<qint64> lengths, double rate = 30, QList<qint64> connectedLanes = {})
    {
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.frameRate = rate;
        qint64 start = 0;
        for (qsizetype i = 0; i < lengths.size(); ++i) {
            Clip c;
            c.id = QStringLiteral("c%1").arg(i);
            c.timelineStartFrame = start;
            c.durationFrames = lengths[i];
            c.sourceOutFrame = lengths[i];
            timeline.primaryStoryline.append(c);
            start += lengths[i];
        }
        for (qint64 lane : connectedLanes) {
            Clip c;
            c.id = QStringLiteral("k%1").arg(lane);
            c.layerIndex = lane;
            c.timelineStartFrame = 500 + 100 * lane;
            c.durationFrames = 10;
            c.sourceOutFrame = 10;
            timeline.connectedClips.append(c);
        }
        Project project;
        project.id = QStringLiteral("p1");
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    std::optional<TransitionEffect> transitionOf(const QString& id)
    {
        const std::optional<Timeline> t = store().currentTimeline();
        for (const Clip& c : t->primaryStoryline)
            if (c.id == id)
                return c.details().transitionOut;
        return std::nullopt;
    }
};

TEST_F(PlayheadInsertionsTest, TheDissolveGoesOnTheNearestCutAtMostHalfOfEitherClip)
{
    struct Case {
        QList<qint64> lengths;
        double rate;
        qint64 playhead;
        QString clip;
        qint64 frames;
    } cases[] = {
        {{40, 90}, 30, 38, "c0", 20},         {{1, 1}, 30, 1, "c0", 1},
        {{100, 100, 100}, 30, 0, "c0", 30},   {{100, 100}, 25, 100, "c0", 25},
        {{100, 100, 100}, 30, 190, "c1", 30}, {{100, 100}, 29.97, 95, "c0", 30},
    };
    for (const Case& c : cases) {
        openTimeline(c.lengths, c.rate);
        store().seek(c.playhead);
        insertions.addCrossDissolveAtPlayhead();
        const auto transition = transitionOf(c.clip);
        ASSERT_TRUE(transition) << c.playhead;
        EXPECT_EQ(transition->type, QStringLiteral("crossfade"));
        EXPECT_EQ(transition->durationFrames, c.frames) << c.playhead;
        EXPECT_EQ(session->workspaceStatus()->message,
                  QStringLiteral("Cross dissolve added (") + CountText::of(c.frames, u"frame") + QStringLiteral(")."));
        ASSERT_EQ(store().undoStack().size(), 1);
        EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Add Cross Dissolve"));
        store().undo();
        EXPECT_FALSE(transitionOf(c.clip));
    }
}

TEST_F(PlayheadInsertionsTest, WithoutACutAfterTheNearestEndNothingChanges)
{
    for (const QList<qint64>& lengths : {QList<qint64>{}, QList<qint64>{100, 100}}) {
        openTimeline(lengths);
        store().seek(400);
        insertions.addCrossDissolveAtPlayhead();
        EXPECT_EQ(session->workspaceStatus()->message,
                  QStringLiteral("No adjacent cut point found. Position playhead near a cut."));
        EXPECT_TRUE(store().undoStack().isEmpty());
    }
}

TEST_F(PlayheadInsertionsTest, AnAdjustmentLayerLastsFiveSecondsAboveTheConnectedClips)
{
    struct Case {
        double rate;
        QList<qint64> lanes;
        qint64 frames, lane;
    } cases[] = {{30, {}, 150, 1}, {29.97, {1, 2}, 149, 1}, {0, {-4}, 5, 3}, {25, {-1}, 125, 1}};
    for (const Case& c : cases) {
        openTimeline({300}, c.rate, c.lanes);
        store().seek(40);
        insertions.addAdjustmentLayerAtPlayhead();
        const std::optional<Timeline> t = store().currentTimeline();
        const Clip added = t->connectedClips.at(t->connectedClips.size() - 1);
        EXPECT_EQ(added.type, NLEClipType::adjustment);
        EXPECT_EQ(added.durationFrames, c.frames) << c.rate;
        EXPECT_EQ(added.layerIndex, c.lane) << c.rate;
        EXPECT_EQ(added.timelineStartFrame, 40);
        EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{added.id});
        EXPECT_EQ(SessionReadouts::selectedClipID(*session), added.id);
        EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Add Adjustment Layer"));
    }
}

} // namespace
} // namespace oryn
