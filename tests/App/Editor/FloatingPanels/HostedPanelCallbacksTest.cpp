/*
 * Runs the callbacks of three hosted panels, beat grid import, gain staging and countdown leader,
 * against an EditorStore and checks the timeline, the undo step, the message and the closing of
 * the panel. The callbacks receive a PanelApplyContext with the store, the selected clip id and
 * two functions for status and closing, which the fixture points at its own lists. A change goes
 * into the store as one undo step; without a timeline or without beats there is no step and the
 * panel stays open.
 */
#include "Actions/Handlers/HostedPanelCallbacks.h"
#include "Actions/Apply/PanelApply.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Store/StoreFixtures.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class HostedPanelCallbacksTest : public StoreTest {
protected:
    // Also called by test bodies to start over, since it replaces the store. It does not clear
    // statuses and closed; a caller that loops does that itself. The clip c1 covers frames 0 to
    // 30, c2 covers 30 to 60, and k1 starts at frame 10, attached to c1.
    void SetUp() override
    {
        StoreTest::SetUp();
        Timeline t =
            timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30)}, {connected(u"k1"_s, 10, 20, u"c1"_s)});
        Marker existing;
        existing.id = u"M0"_s;
        existing.frame = 5;
        existing.name = u"Old"_s;
        existing.color = u"blue"_s;
        t.markers.append(existing);
        store = makeStore(project({t}));
    }
    // Tied to the store that exists at the time of the call, so a new context is needed after
    // SetUp or another makeStore; an older one would still refer to the replaced store.
    PanelApplyContext context(const QString& selected = {})
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone t) {
                                     statuses.append({m, t});
                                 },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    // Copies the timeline into m_kept so that the returned reference has something to live in. The
    // next call overwrites that copy, so a caller takes what it needs by value first. The id has
    // to exist, since the result of findClip is dereferenced.
    const Clip& clipOf(const QString& id)
    {
        m_kept = *store->currentTimeline();
        return *PanelApply::findClip(std::as_const(m_kept), id);
    }
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    std::unique_ptr<EditorStore> store;
    QList<std::pair<QString, WorkspaceActionTone>> statuses;
    QStringList closed;
    Timeline m_kept;
};

TEST_F(HostedPanelCallbacksTest, BeatImportAppendsOrangeBeatMarkersAsOneStep)
{
    struct Case {
        QList<qint64> frames;
        QString message;
    };
    // The last row has two beats on one frame: they are kept as two markers, not merged.
    const Case cases[] = {
        {{0, 12, 24}, u"3 beat markers imported."_s},
        {{12}, u"1 beat marker imported."_s},
        {{7, 7}, u"2 beat markers imported."_s},
    };
    for (const Case& c : cases) {
        SetUp();
        statuses.clear();
        closed.clear();
        HostedPanelCallbacks::importBeatGrid(context(), c.frames);
        const Timeline t = *store->currentTimeline();
        // M0 plus one marker per beat, so four for the beats 0, 12 and 24. The test stops on a
        // mismatch because the loop below indexes by that count.
        ASSERT_EQ(t.markers.size(), 1 + c.frames.size());
        EXPECT_EQ(t.markers.first().id, u"M0"_s) << "existing markers stay first";
        for (qsizetype i = 0; i < c.frames.size(); ++i) {
            const Marker& m = t.markers.at(i + 1);
            EXPECT_EQ(m.frame, c.frames.at(i));
            EXPECT_EQ(m.name, u"Beat"_s);
            EXPECT_EQ(m.color, u"orange"_s);
            EXPECT_FALSE(m.note || m.kind || m.targetClipId);
        }
        EXPECT_EQ(lastStep(), u"Import Beat Grid"_s);
        EXPECT_FALSE(store->undoStack().last()->isAIGenerated());
        ASSERT_EQ(statuses.size(), 1);
        EXPECT_EQ(statuses.first(), std::make_pair(c.message, WorkspaceActionTone::success));
        EXPECT_EQ(closed, QStringList{u"showBeatGridPanel"_s});
        // One undo takes away all imported beats together and leaves M0.
        store->undo();
        EXPECT_EQ(store->currentTimeline()->markers.size(), 1);
    }
    // A grid without beats imports nothing: no step, the panel stays open and says why.
    SetUp();
    statuses.clear();
    closed.clear();
    const qsizetype steps = store->undoStack().size();
    HostedPanelCallbacks::importBeatGrid(context(), {});
    EXPECT_EQ(store->undoStack().size(), steps);
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(
        statuses.first(),
        std::make_pair(u"Nothing was changed: the beat grid has no beats to import."_s, WorkspaceActionTone::info));
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(HostedPanelCallbacksTest, GainStagingReplacesTheWholeEffectAndCountsWhatItWasGiven)
{
    // The id "nowhere" is no clip of the timeline. It is still counted in the step name and the
    // message, which therefore say 3 clips while two change.
    const QMap<QString, double> gains{{u"c1"_s, -3.0}, {u"k1"_s, 2.5}, {u"nowhere"_s, 1.0}};
    HostedPanelCallbacks::applyGainStaging(context(), gains);
    // Names c1 alone: its gain goes from -3 to -6 within one effect, and k1 keeps the effect of
    // the first call.
    HostedPanelCallbacks::applyGainStaging(context(), {{u"c1"_s, -6.0}});

    const QList<Effect> c1 = clipOf(u"c1"_s).details().effects;
    ASSERT_EQ(c1.size(), 1) << "applied twice, one effect";
    EXPECT_EQ(c1.first().type, EffectTypeName::gainStaging);
    EXPECT_EQ(c1.first().parameters, (PanelApply::Parameters{{u"gainAdjustDB"_s, CodableValue(-6.0)}}));
    ASSERT_EQ(clipOf(u"k1"_s).details().effects.size(), 1);
    EXPECT_TRUE(clipOf(u"c2"_s).details().effects.isEmpty());
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(store->undoStack().at(0)->name(), u"Gain Staging (3 clips)"_s);
    EXPECT_EQ(store->undoStack().at(1)->name(), u"Gain Staging (1 clip)"_s);
    EXPECT_EQ(statuses.first().first, u"Gain staging applied to 3 clips."_s);
    EXPECT_EQ(closed, (QStringList{u"showGainStagingPanel"_s, u"showGainStagingPanel"_s}));
}

TEST_F(HostedPanelCallbacksTest, CountdownLeaderGoesFirstAndPushesTheStorylineLater)
{
    Timeline t = *store->currentTimeline();
    // Fixes the frame rate the length is worked out from: 5 seconds at 25 frames per second give
    // 125 frames.
    t.frameRate = 25;
    store->replaceTimeline(t);
    CountdownLeaderSettings settings;
    settings.durationSeconds = 5;
    // One list for both functions, so that the order between closing and message can be checked;
    // the fixture's separate lists could not show it.
    QStringList order;
    PanelApplyContext ctx = context();
    ctx.showStatus = [&](const QString& m, WorkspaceActionTone) { order.append(m); };
    ctx.closePanel = [&](const QString& flag) { order.append(u"close "_s + flag); };
    HostedPanelCallbacks::insertCountdownLeader(ctx, settings);

    const Timeline after = *store->currentTimeline();
    ASSERT_EQ(after.primaryStoryline.size(), 3);
    const Clip& leader = after.primaryStoryline.at(0);
    EXPECT_EQ(leader.name, u"Classic Academy"_s);
    EXPECT_EQ(leader.type, NLEClipType::generated);
    EXPECT_EQ(leader.timelineStartFrame, 0);
    EXPECT_EQ(leader.durationFrames, 125);
    EXPECT_EQ(leader.sourceOutFrame, 125);
    EXPECT_EQ(leader.details().semanticRole, u"leader"_s);
    ASSERT_EQ(leader.details().effects.size(), 1);
    EXPECT_EQ(leader.details().effects.first().type, EffectTypeName::countdownLeader);
    EXPECT_EQ(leader.details().effects.first().parameters.value(u"durationSeconds"_s), CodableValue(5.0));
    // Both clips move by the leader's 125 frames: c1 from 0 to 125 and c2 from 30 to 155.
    EXPECT_EQ(after.primaryStoryline.at(1).timelineStartFrame, 125);
    EXPECT_EQ(after.primaryStoryline.at(2).timelineStartFrame, 155);
    // The handler leaves connected clips alone; the store's constraints then keep k1
    // attached to c1, so it moves with its parent.
    EXPECT_EQ(after.connectedClips.at(0).timelineStartFrame, 135);
    EXPECT_EQ(lastStep(), u"Insert Countdown Leader"_s);
    EXPECT_EQ(order, (QStringList{u"close showTimecodePanel"_s, u"5s countdown leader inserted."_s}));
    store->undo();
    // Compares the whole timeline, so the undo has to restore the shifted starts as well as remove
    // the leader.
    EXPECT_EQ(*store->currentTimeline(), t);
}

TEST_F(HostedPanelCallbacksTest, WithoutATimelineNothingHappensAndThePanelStaysOpen)
{
    // This store has no current timeline to edit; the three callbacks have to notice that before
    // they report or close.
    store = makeStore(std::nullopt);
    HostedPanelCallbacks::importBeatGrid(context(), {1, 2});
    HostedPanelCallbacks::applyGainStaging(context(), {{u"c1"_s, 1.0}});
    HostedPanelCallbacks::insertCountdownLeader(context(), CountdownLeaderSettings{});
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(store->undoStack().isEmpty());
}

} // namespace
} // namespace oryn::test
