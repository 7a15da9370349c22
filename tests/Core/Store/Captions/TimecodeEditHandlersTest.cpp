/*
 * Drives the TimecodeEditHandlers on a small timeline and checks the edited clips, the returned
 * status and the undo history. Burn-in and overlay act on the selected clip and replace their own
 * earlier effect there, while the countdown leader goes in at the front and pushes everything else
 * later. A handler returns no status when there is no timeline, and a blocked status when no clip
 * matches. Beat markers are kept on the store and not in the timeline, so several tests follow
 * them through undo, redo and transactions.
 */
#include "../StoreFixtures.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/TimelineViewState.h"

#include "Core/Engine/Timeline/TimecodeEffectEdits.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Core/Store/Captions/TimecodeEditHandlers.h"

using namespace oryn;
using namespace oryn::test;

namespace {

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");
const QString K = QStringLiteral("K");

class TimecodeHandlersTest : public StoreTest {
protected:
    // Lays out A at 0 to 60 and B at 60 to 90, with K attached to A at frame 20 and a marker at
    // 70, inside B. The frame numbers expected in the leader tests are these positions plus the
    // leader's length.
    void open(double frameRate = 30)
    {
        Timeline t = timeline(QStringLiteral("T1"), {clip(A, 0, 60), clip(B, 60, 30)}, {connected(K, 20, 10, A)});
        t.frameRate = frameRate;
        Marker m;
        m.id = QStringLiteral("M1");
        m.name = QStringLiteral("beat");
        m.color = QStringLiteral("#dc7a6d");
        m.frame = 70;
        t.markers = {m};
        store = makeStore(project({t}));
        // Even in position mode the leader has to shift the later clips.
        store->viewState().setEditMode(TimelineEditMode::position);
    }
    Timeline now() { return *store->currentTimeline(); }
    // The result points into the timeline passed in, so the caller must keep that timeline alive
    // while using it. Null means that neither the storyline nor the connected clips hold the id.
    const Clip* find(const Timeline& t, const QString& id)
    {
        for (const auto* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return &c;
        return nullptr;
    }
    // Returns pointers into the clip's own effects, valid only as long as the clip is.
    QList<const Effect*> effectsOf(const Clip& c, EffectType type)
    {
        QList<const Effect*> found;
        for (const Effect& e : c.details().effects)
            if (e.type == type)
                found.append(&e);
        return found;
    }

    std::unique_ptr<EditorStore> store;
};

TEST_F(TimecodeHandlersTest, BurnInIsOneUndoStepAndReplacesAnEarlierOne)
{
    open();
    store->setSelectedClipIDs({K});
    TimecodeBurnInSettings s;
    s.enabled = true;
    s.startOffset = -25;
    s.format = TimecodeFormat::feetFrames;
    const auto status = TimecodeEditHandlers::applyBurnIn(*store, s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, (TimecodeEditStatus{QStringLiteral("Timecode burn-in applied."), false}));
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Timecode Burn-In"));

    // The second application changes only the position. The effect's id is derived from the clip's
    // id, and there must still be one effect afterwards.
    s.position = BurnInPosition::topRight;
    ASSERT_TRUE(TimecodeEditHandlers::applyBurnIn(*store, s));
    const Timeline t = now();
    const auto effects = effectsOf(*find(t, K), TimecodeEffectEdits::kBurnInType);
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects[0]->id, QStringLiteral("timecode_burnin_K"));
    EXPECT_TRUE(effects[0]->enabled);
    // Integers are stored as doubles, text as strings; the settings read back whole.
    EXPECT_EQ(effects[0]->parameters.value(QStringLiteral("startOffset")), CodableValue(-25.0));
    EXPECT_EQ(effects[0]->parameters.value(QStringLiteral("format")),
              CodableValue(QStringLiteral("Feet+Frames (35mm)")));
    EXPECT_EQ(TimecodeEffectEdits::burnInSettings(*effects[0]), s);

    store->undo();
    // Undo restores the first burn-in instead of removing the effect, so each application is its
    // own step. The temporary timeline from now() lives until the end of the full expression,
    // which keeps the nested pointers valid.
    EXPECT_EQ(
        TimecodeEffectEdits::burnInSettings(*effectsOf(*find(now(), K), TimecodeEffectEdits::kBurnInType)[0])->position,
        BurnInPosition::bottomCenter);
}

TEST_F(TimecodeHandlersTest, NoMatchingClipRefusesWithoutAnUndoStep)
{
    open();
    const Timeline before = now();
    // An empty selection and a selection naming a clip that doesn't exist must be treated alike.
    for (const QSet<QString>& selection : {QSet<QString>{}, QSet<QString>{QStringLiteral("GONE")}}) {
        store->setSelectedClipIDs(selection);
        const auto burnIn = TimecodeEditHandlers::applyBurnIn(*store, TimecodeBurnInSettings{});
        // A status is present but blocked, unlike the case without a timeline, where there is none
        // at all.
        ASSERT_TRUE(burnIn);
        EXPECT_TRUE(burnIn->blocked);
        EXPECT_NE(burnIn->message, QStringLiteral("Timecode burn-in applied."));
        const auto overlay = TimecodeEditHandlers::applyOverlay(*store, TimecodeOverlayConfig{});
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(overlay->blocked);
        EXPECT_NE(overlay->message, QStringLiteral("Timecode overlay applied."));
    }
    // A refusal must leave no trace: no undo step, no counted mutation and an equal timeline.
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(store->mutationCount(), 0);
    EXPECT_EQ(now(), before);
}

TEST_F(TimecodeHandlersTest, WithoutATimelineNothingHappens)
{
    // Without a project the store has no current timeline, and each handler answers with an empty
    // optional.
    store = makeStore(std::nullopt);
    EXPECT_EQ(TimecodeEditHandlers::applyBurnIn(*store, {}), std::nullopt);
    EXPECT_EQ(TimecodeEditHandlers::applyOverlay(*store, {}), std::nullopt);
    EXPECT_EQ(TimecodeEditHandlers::insertCountdownLeader(*store, {}), std::nullopt);
}

TEST_F(TimecodeHandlersTest, OverlayAppliedTwiceLeavesOneEffectWithTheSecondConfig)
{
    open();
    store->setSelectedClipIDs({A});
    TimecodeOverlayConfig first;
    ASSERT_FALSE(TimecodeEditHandlers::applyOverlay(*store, first)->blocked);
    // Differs from the default in both modes and in showing the second line, so equality with it
    // proves that nothing of the first configuration survived.
    TimecodeOverlayConfig second;
    second.primaryMode = TimecodeDisplayMode::clipName;
    second.secondaryMode = TimecodeDisplayMode::elapsed;
    second.showSecondary = true;
    const auto status = TimecodeEditHandlers::applyOverlay(*store, second);
    EXPECT_EQ(status->message, QStringLiteral("Timecode overlay applied."));
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Timecode Generator Overlay"));
    const Timeline t = now();
    const auto effects = effectsOf(*find(t, A), TimecodeEffectEdits::kOverlayType);
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(TimecodeEffectEdits::overlayConfig(*effects[0]), second);
    // The default's parameters carry no absent optionals.
    EXPECT_FALSE(TimecodeEffectEdits::parameters(first).contains(QStringLiteral("secondaryMode")));
    EXPECT_FALSE(TimecodeEffectEdits::parameters(first).contains(QStringLiteral("frameRateOverride")));
}

TEST_F(TimecodeHandlersTest, LeaderMovesClipsMarkersAndBeatsInOneStep)
{
    open(29.97);
    // One beat lies in A and one in B, and both must move by the full leader length.
    store->setBeatMarkerFrames({15, 75});
    CountdownLeaderSettings s;
    s.durationSeconds = 10;
    s.style = CountdownLeaderSettings::LeaderStyle::minimal;
    const auto status = TimecodeEditHandlers::insertCountdownLeader(*store, s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, (TimecodeEditStatus{QStringLiteral("10s countdown leader inserted."), false}));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Insert Countdown Leader"));

    // 10 s at 30000/1001 is 299.7 frames: 299 whole frames.
    const qint64 length = 299;
    const Timeline t = now();
    ASSERT_EQ(t.primaryStoryline.size(), 3);
    const Clip& leader = t.primaryStoryline.first();
    EXPECT_EQ(leader.name, QStringLiteral("Minimal Countdown"));
    EXPECT_EQ(leader.type, NLEClipType::generated);
    EXPECT_EQ(leader.durationFrames, length);
    EXPECT_EQ(leader.sourceOutFrame, length);
    EXPECT_EQ(leader.details().semanticRole, QStringLiteral("leader"));
    EXPECT_FALSE(leader.assetId.has_value());
    ASSERT_EQ(leader.details().effects.size(), 1);
    EXPECT_EQ(leader.details().effects[0].type, EffectTypeName::countdownLeader);
    EXPECT_EQ(leader.details().effects[0].parameters.value(QStringLiteral("durationSeconds")), CodableValue(10.0));
    // A moves from 0 to 299 and B from 60 to 359. K moves along with A, and its connection frame
    // must move by the same amount as its start, to 319, or it would lose its place on A.
    EXPECT_EQ(starts(*store), (QList<qint64>{0, length, length + 60}));
    EXPECT_EQ(find(t, K)->timelineStartFrame, length + 20);
    EXPECT_EQ(find(t, K)->connectionFrame, length + 20);
    ASSERT_EQ(t.markers.size(), 1);
    EXPECT_EQ(t.markers[0].frame, length + 70);
    EXPECT_EQ(t.durationFrames, length + 90);
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{length + 15, length + 75}));

    store->undo();
    EXPECT_EQ(starts(*store), (QList<qint64>{0, 60}));
    EXPECT_EQ(now().markers[0].frame, 70);
    // The beats go back with the music, and forward again on redo.
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{15, 75}));
    store->redo();
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{length + 15, length + 75}));
    // Undoing a second time checks that redo left the beats in a state that can be undone again.
    store->undo();
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{15, 75}));
}

TEST_F(TimecodeHandlersTest, LeaderInsideATransactionKeepsBeatsWithTheStep)
{
    open(30);
    store->setBeatMarkerFrames({15, 75});
    CountdownLeaderSettings s;
    // Two seconds at 30 frames per second is 60 frames, so the beats go from 15 and 75 to 75 and
    // 135.
    s.durationSeconds = 2;
    store->beginTransaction();
    ASSERT_TRUE(TimecodeEditHandlers::insertCountdownLeader(*store, s));
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{75, 135}));
    // Rolling back must restore the beats too, although they are not part of the timeline.
    store->rollbackTransaction();
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{15, 75}));

    store->beginTransaction();
    ASSERT_TRUE(TimecodeEditHandlers::insertCountdownLeader(*store, s));
    // After a commit the beats belong to the committed step and follow its undo and redo.
    store->commitTransaction(QStringLiteral("Leader"), false);
    store->undo();
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{15, 75}));
    store->redo();
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{75, 135}));
}

TEST_F(TimecodeHandlersTest, LeaderLengthNeverOverflows)
{
    Timeline t;
    // The plain product of rate and seconds is about 9.2e318, beyond the range of a double, and
    // the result must still be a positive frame count.
    t.frameRate = 1e300;
    EXPECT_GT(TimecodeEffectEdits::leaderLengthFrames(t, std::numeric_limits<qint64>::max()), 0);
    t.frameRate = std::nan("");
    // A rate that isn't a number is treated as 30, so 10 seconds give 300 frames. A negative
    // duration gives no frames.
    EXPECT_EQ(TimecodeEffectEdits::leaderLengthFrames(t, 10), 300);
    EXPECT_EQ(TimecodeEffectEdits::leaderLengthFrames(t, -5), 0);
}

} // namespace
