// The keyframe buttons, broadcast safe and the out transition through the video
// tab's models and the real store: each control's undo step and name, one step per
// duration drag, Reduce White reaching the effect, keyframes at the clip-relative
// frame, and refusals that change nothing.

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoCompositingModel.h"
#include "Core/Store/Inspector/VideoKeyframeQueries.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

// Checks the keyframe, broadcast and transition controls in two ways: plain queries on hand-built
// clips, and edits sent from a model through the store actions into a real store. The two helpers
// build the keyframes and effects for the queries. In the store tests a model is made from the
// clip's present state, an edit goes through it, and the clip is read from the store again. The
// model is given that new state through clipChanged before it is asked about it, and the fake
// clock is moved on between edits that must stay separate undo steps.
Keyframe keyframe(const char* parameter, qint64 frame)
{
    return Keyframe{QUuid::createUuid().toString(), QString::fromLatin1(parameter), frame, CodableValue(1.0),
                    KeyframeInterpolation::linear};
}

// The type text is also used as the id, so two effects of one type made here would share an id.
Effect effect(const char* type, QList<Keyframe> keyframes, bool enabled = true)
{
    Effect e;
    e.id = QString::fromLatin1(type);
    e.type = test::storedEffectType(QString::fromLatin1(type));
    e.enabled = enabled;
    e.keyframes = std::move(keyframes);
    return e;
}

TEST(VideoInspectorMotion, KeyframeButtonsAskAboutTheClipRelativePlayhead)
{
    // The clip covers timeline frames 100 to 149, so a playhead at 120 stands for keyframe frame
    // 20.
    Clip c = clip(QStringLiteral("k"), 100, 50);
    // The disabled motion effect still counts, which gives two position keyframes. The one on
    // color_grade at 21 must be ignored, so that playhead 121 finds nothing.
    c.editDetails().effects = {effect("transform", {keyframe("position", 20), keyframe("scale", 5)}),
                               effect("motion", {keyframe("position", 30)}, false),
                               effect("color_grade", {keyframe("position", 21)})};
    const struct {
        const char* parameter;
        // This is a timeline frame, not a clip frame. Playhead 20 therefore gives -80 and misses
        // the keyframe stored at 20, while 130 gives 30 and finds the one in the disabled effect.
        qint64 playhead;
        bool exists;
        int count;
    } table[] = {
        {"position", 120, true, 2}, {"position", 20, false, 2}, {"position", 121, false, 2},
        {"position", 130, true, 2}, {"scale", 105, true, 1},    {"rotation", 120, false, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.parameter);
        SCOPED_TRACE(row.playhead);
        EXPECT_EQ(VideoKeyframeQueries::keyframeExists(c, QString::fromLatin1(row.parameter), row.playhead),
                  row.exists);
        EXPECT_EQ(VideoKeyframeQueries::keyframeCount(c, QString::fromLatin1(row.parameter)), row.count);
    }
    // Without a clip the queries answer false and zero instead of failing.
    EXPECT_FALSE(VideoKeyframeQueries::keyframeExists(std::nullopt, QStringLiteral("position"), 0));
    EXPECT_EQ(VideoKeyframeQueries::keyframeCount(std::nullopt, QStringLiteral("position")), 0);
    // The end is exclusive: 100 + 50 = 150 is the first frame after the clip.
    EXPECT_TRUE(VideoKeyframeQueries::playheadOnClip(c, 149));
    EXPECT_FALSE(VideoKeyframeQueries::playheadOnClip(c, 150));
    EXPECT_FALSE(VideoKeyframeQueries::playheadOnClip(clip(QStringLiteral("z"), 0, 0), 0)) << "a 0-frame clip";
}

TEST(VideoInspectorTreatments, TheTransitionMenuHasItsFiftyOneTypesAndNames)
{
    const auto& types = VideoCompositingModel::transitionTypes();
    // Stops the test on a wrong size, because first() and last() below need a list that is not
    // empty.
    ASSERT_EQ(types.size(), 51);
    EXPECT_EQ(types.first(), std::pair(QStringLiteral("crossfade"), QStringLiteral("Cross Dissolve")));
    EXPECT_EQ(types.last().first, QStringLiteral("puzzle"));
    // The id and the menu name are looked up as a pair, so a name attached to the wrong id fails
    // too.
    const std::pair<QString, QString> named[] = {{QStringLiteral("fade_black"), QStringLiteral("Fade to Black")},
                                                 {QStringLiteral("additive"), QStringLiteral("Additive Dissolve")},
                                                 {QStringLiteral("push_left"), QStringLiteral("Push Left")},
                                                 {QStringLiteral("iris_in"), QStringLiteral("Iris In")}};
    for (const auto& pair : named)
        EXPECT_TRUE(types.contains(pair)) << pair.first.toStdString();
}

// Gives each test a fresh store with three clips in a row, x at 0 to 99, a at 100 to 159 and b at
// 160 to 219, plus c connected to a.
class VideoCompositingEdits : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 100, 60);
        // A value other than the 1.0 used by the keyframe helper, so the toggle test can tell that
        // the keyframe took its value from the clip.
        a.editDetails().transform.opacity = 0.5;
        Clip b = clip(QStringLiteral("b"), 160, 60);
        b.editDetails().transitionOut = TransitionEffect{QStringLiteral("dip_black"),
                                                         20,
                                                         {{QStringLiteral("k"), CodableValue(1.0)}},
                                                         QStringLiteral("start_on_cut")};
        store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("x"), 0, 100), a, b},
                                            {connected(QStringLiteral("c"), 110, 20, QStringLiteral("a"))})}));
        // From here on time passes for the store only when a test advances the clock.
        store->setScheduler(clock);
    }

    // Returns a copy, so a state taken before an edit can be compared with the one after it. The
    // clip must exist, since the result of findClip is dereferenced unchecked.
    Clip current(const QString& id) const { return *findClip(*store->currentTimeline(), id); }
    std::unique_ptr<VideoCompositingModel> inspect(const QString& id)
    {
        return std::make_unique<VideoCompositingModel>(current(id), InspectorStoreActions::video(*store, id));
    }
    // An empty stack gives an empty name, because last() must not be called on an empty list.
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    // Declared before the store so that it is destroyed after it, as the store is given a
    // reference to this clock.
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

TEST_F(VideoCompositingEdits, AKeyframeToggleAddsThenRemovesAtTheClipRelativeFrame)
{
    const Clip before = current(QStringLiteral("a"));
    // The connected clip is kept for comparison, to show that an edit of its parent leaves it
    // alone.
    const Clip other = current(QStringLiteral("c"));
    auto model = inspect(QStringLiteral("a"));
    // Clip a starts at 100, so this playhead is its frame 20.
    model->setPlayheadFrame(120);
    model->toggleKeyframe(QStringLiteral("opacity"));
    EXPECT_EQ(lastStep(), QStringLiteral("Toggle Keyframe: opacity"));
    const Clip keyed = current(QStringLiteral("a"));
    ASSERT_EQ(VideoKeyframeQueries::keyframeCount(keyed, QStringLiteral("opacity")), 1);
    // The clip had no effect of its own, so the toggle had to create the transform effect that
    // carries the keyframe.
    const Effect& motion = keyed.details().effects.last();
    EXPECT_EQ(motion.type, EffectTypeName::transform);
    EXPECT_EQ(motion.keyframes.first().frame, 20);
    EXPECT_EQ(motion.keyframes.first().value, CodableValue(0.5)) << "the keyframe holds the clip's opacity";
    // The model learns of the new keyframe here; the second toggle must see it to remove it
    // instead of adding another.
    model->clipChanged(keyed);
    EXPECT_TRUE(model->keyframeExists(QStringLiteral("opacity")));
    EXPECT_EQ(current(QStringLiteral("c")), other);

    // Both toggles have the same step name. The pause keeps them from merging, so two steps are
    // expected and two undos lead back to the start.
    clock.advance(1000);
    model->toggleKeyframe(QStringLiteral("opacity"));
    EXPECT_EQ(VideoKeyframeQueries::keyframeCount(current(QStringLiteral("a")), QStringLiteral("opacity")), 0);
    EXPECT_EQ(store->undoStack().size(), 2);
    store->undo();
    store->undo();
    EXPECT_EQ(current(QStringLiteral("a")), before);

    // The playhead off the clip: no button acts, and the store edit refuses it too.
    model->clipChanged(current(QStringLiteral("a")));
    // Frame 20 would be valid as a clip-relative frame, but on the timeline it lies before the
    // clip's start at 100.
    model->setPlayheadFrame(20);
    EXPECT_FALSE(model->canToggleKeyframe());
    model->toggleKeyframe(QStringLiteral("rotation"));
    // Calls the store action directly, past the model's own check, to show that the edit itself
    // refuses a playhead off the clip.
    InspectorStoreActions::video(*store, QStringLiteral("a")).onKeyframeToggle(QStringLiteral("rotation"), 20);
    // Here the playhead is on the clip, at frame 20, and it is the parameter name that is refused.
    InspectorStoreActions::video(*store, QStringLiteral("a")).onKeyframeToggle(QStringLiteral("anchor"), 120);
    EXPECT_EQ(current(QStringLiteral("a")), before);
}

TEST_F(VideoCompositingEdits, BroadcastSafeCarriesReduceWhiteIntoTheEffect)
{
    auto model = inspect(QStringLiteral("a"));
    model->setBroadcastSafe(true);
    EXPECT_EQ(lastStep(), QStringLiteral("Enable Broadcast Safe"));
    clock.advance(1000);
    model->setReduceWhite(true);
    const auto effects = current(QStringLiteral("a")).details().effects;
    // Exactly one, so the second control must have updated the existing effect and not added
    // another. The dereferenced find below relies on this check.
    ASSERT_EQ(std::count_if(effects.cbegin(), effects.cend(),
                            [](const Effect& e) { return e.type == EffectTypeName::broadcastSafe; }),
              1);
    const Effect safe = *std::find_if(effects.cbegin(), effects.cend(),
                                      [](const Effect& e) { return e.type == EffectTypeName::broadcastSafe; });
    // The id is built from the clip's id, here a.
    EXPECT_EQ(safe.id, QStringLiteral("broadcast_safe_a"));
    EXPECT_EQ(safe.parameters.value(QStringLiteral("reduceWhite")), CodableValue(true));

    // A new inspector reads both back; switching off removes the effect but the choice stays.
    auto again = inspect(QStringLiteral("a"));
    EXPECT_TRUE(again->broadcastSafe());
    EXPECT_TRUE(again->reduceWhite());
    again->setBroadcastSafe(false);
    EXPECT_EQ(lastStep(), QStringLiteral("Disable Broadcast Safe"));
    // The clip passed in no longer has the effect, so a model that took the choice from the effect
    // alone would lose it here.
    again->clipChanged(current(QStringLiteral("a")));
    EXPECT_TRUE(again->reduceWhite());
    const auto off = current(QStringLiteral("a")).details().effects;
    EXPECT_TRUE(std::none_of(off.cbegin(), off.cend(),
                             [](const Effect& e) { return e.type == EffectTypeName::broadcastSafe; }));
}

TEST_F(VideoCompositingEdits, TransitionControlsBuildTheirSendsFromTheClipOrTheTab)
{
    // No transition yet: a duration drag makes a crossfade, one step however long.
    auto a = inspect(QStringLiteral("a"));
    store->beginGesture();
    // Fifteen sends, each followed by a whole merge window. The drag thus lasts fifteen windows
    // and must still end as a single step, which the gesture around the loop provides.
    for (qint64 f = 31; f <= 45; ++f) {
        a->setTransitionDuration(f);
        a->clipChanged(current(QStringLiteral("a")));
        clock.advance(EditorStore::kMergeWindowMs);
    }
    store->endGesture();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("Update Transition"));
    auto t = current(QStringLiteral("a")).details().transitionOut;
    ASSERT_TRUE(t);
    // The type, the alignment and the empty parameters are the defaults for a clip without a
    // transition; 45 is the last length sent.
    EXPECT_EQ(*t, (TransitionEffect{QStringLiteral("crossfade"), 45, {}, QStringLiteral("centered")}));
    a->setTransitionDuration(500);
    // 500 is above the limit, and the model reports the limit at once, without waiting for
    // clipChanged.
    EXPECT_EQ(a->transitionDurationFrames(), VideoCompositingModel::kMaximumDuration);

    // With one: End keeps the clip's type, length and parameters.
    auto b = inspect(QStringLiteral("b"));
    EXPECT_EQ(b->transitionDurationFrames(), 20);
    clock.advance(1000);
    b->setTransitionAlignment(QStringLiteral("end_on_cut"));
    t = current(QStringLiteral("b")).details().transitionOut;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->type, QStringLiteral("dip_black"));
    EXPECT_EQ(t->durationFrames, 20);
    EXPECT_EQ(t->alignment, QStringLiteral("end_on_cut"));
    // The clip was set up with one parameter, which must survive a change of alignment.
    EXPECT_EQ(t->parameters.size(), 1);
    // Brings the model up to date, so the type change starts from the transition with its new
    // alignment.
    b->clipChanged(current(QStringLiteral("b")));
    b->chooseTransitionType(QStringLiteral("push_left"));
    EXPECT_EQ(current(QStringLiteral("b")).details().transitionOut->type, QStringLiteral("push_left"));
    b->removeTransition();
    EXPECT_EQ(lastStep(), QStringLiteral("Remove Transition"));
    EXPECT_FALSE(current(QStringLiteral("b")).details().transitionOut);

    // A zero-length transition is refused at the store edit.
    const qsizetype steps = store->undoStack().size();
    InspectorStoreActions::video(*store, QStringLiteral("b"))
        .onTransitionChange(TransitionEffect{QStringLiteral("crossfade"), 0, {}, QStringLiteral("centered")}, {});
    EXPECT_EQ(store->undoStack().size(), steps);
}

} // namespace
} // namespace oryn
