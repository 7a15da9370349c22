/*
 * Tests keyframe toggling, speed ramps, transitions and the audition buttons on clip a, which
 * starts at timeline frame 100. Callers pass timeline frames, but keyframes are stored relative to
 * the clip start inside its transform effect, which acts as their container. A toggle adds a
 * keyframe holding the value the parameter shows at that moment, or removes the one already there.
 * Ramps and transitions replace the stored value as a whole. The audition buttons differ from the
 * rest in that they use the selection instead of the inspector clip.
 */
#include "Actions/Handlers/KeyframeTransitionHandlers.h"
#include "Actions/HandlerTableFixture.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using H = oryn::KeyframeTransitionHandlers;

class KeyframeTransitionHandlers : public HandlerTableTest {
public:
    void SetUp() override
    {
        HandlerTableTest::SetUp();
        reset();
    }
    // Clip a starts at 100 so that timeline and local frames cannot be confused. Opacity 0.8 and
    // scale 1.5 differ from the 0.0 given to an unknown parameter, and the old dissolve gives the
    // transition test something to replace.
    void reset()
    {
        Clip a = clip(u"a"_s, 100, 200);
        a.editDetails().transform.opacity = 0.8;
        a.editDetails().transform.scale = 1.5;
        TransitionEffect old;
        old.type = u"dissolve"_s;
        old.durationFrames = 10;
        a.editDetails().transitionOut = old;
        open(timeline(u"T"_s, {clip(u"lead"_s, 0, 100), a}));
        statuses.clear();
    }
    // Returns a pointer into m_clip, a copy refreshed on each call. The pointer is therefore good
    // only until the next call, and it shows the clip as it was when the call was made.
    const Effect* transform() const
    {
        m_clip = clipNow(u"a"_s);
        for (const Effect& e : m_clip.details().effects)
            if (e.type == EffectTypeName::transform)
                return &e;
        return nullptr;
    }
    // Keeps the copied clip alive for the pointer from transform(); mutable because that method is
    // const.
    mutable Clip m_clip;
};

TEST_F(KeyframeTransitionHandlers, ToggleStoresTheValueTheParameterShowsThere)
{
    struct Toggle {
        QString parameter;
        qint64 frame;
    };
    struct Case {
        const char* name;
        QList<Toggle> toggles;
        /// (parameter, local frame, value) of the container's keyframes after
        QList<std::tuple<QString, qint64, double>> keyframes;
    };
    // Local frame is timeline frame minus 100: 130 gives 30, and 90 gives -10, which is kept
    // rather than clamped. Without other keyframes the value comes from the clip's transform, such
    // as 0.8 for opacity, so adding a keyframe does not change the picture.
    const Case cases[] = {
        {"position at 130 is local 30", {{u"positionX"_s, 130}}, {{u"positionX"_s, 30, 0.0}}},
        {"second toggle removes and keeps the container", {{u"positionX"_s, 130}, {u"positionX"_s, 130}}, {}},
        {"before the start is negative", {{u"scale"_s, 90}}, {{u"scale"_s, -10, 1.5}}},
        {"opacity keeps the clip visible", {{u"opacity"_s, 150}}, {{u"opacity"_s, 50, 0.8}}},
        {"another parameter at the same frame sits beside",
         {{u"opacity"_s, 150}, {u"scale"_s, 150}},
         {{u"opacity"_s, 50, 0.8}, {u"scale"_s, 50, 1.5}}},
        {"an unknown parameter starts at 0", {{u"glowAmount"_s, 110}}, {{u"glowAmount"_s, 10, 0.0}}},
    };
    for (const Case& c : cases) {
        reset();
        const Timeline before = now();
        for (const Toggle& t : c.toggles)
            H::toggleKeyframe(context(u"a"_s), t.parameter, t.frame);
        // Removing a keyframe is a step of its own, so two toggles count as two.
        EXPECT_EQ(steps(), c.toggles.size()) << c.name;
        EXPECT_EQ(lastStep(), u"Toggle Keyframe: "_s + c.toggles.last().parameter) << c.name;
        const Effect* container = transform();
        // The container must survive even when the second toggle has emptied it.
        ASSERT_NE(container, nullptr) << c.name;
        ASSERT_EQ(container->keyframes.size(), c.keyframes.size()) << c.name;
        for (qsizetype i = 0; i < c.keyframes.size(); ++i) {
            const Keyframe& k = container->keyframes[i];
            EXPECT_EQ(k.parameter, std::get<0>(c.keyframes[i])) << c.name;
            EXPECT_EQ(k.frame, std::get<1>(c.keyframes[i])) << c.name;
            EXPECT_EQ(k.value, CodableValue(std::get<2>(c.keyframes[i]))) << c.name;
            EXPECT_EQ(k.interpolation, KeyframeInterpolation::linear) << c.name;
            // 36 characters is the length of a UUID written with hyphens and without braces.
            EXPECT_EQ(k.id.size(), 36) << c.name;
        }
        // The snapshot lies one step back only when a single toggle was made.
        if (c.toggles.size() == 1)
            expectRoundTrip(before, c.name);
    }
}

TEST_F(KeyframeTransitionHandlers, ANewKeyframeBetweenTwoTakesTheInterpolatedValue)
{
    // Creates the container with one keyframe at local frame 0, which is then edited by hand into
    // a ramp.
    H::toggleKeyframe(context(u"a"_s), u"opacity"_s, 100);
    Timeline t = now();
    Clip* a = PanelApply::findClip(t, u"a"_s);
    for (Effect& e : a->editDetails().effects) {
        if (e.type == EffectTypeName::transform) {
            e.keyframes[0].value = CodableValue(0.0);
            // A copy rather than a reference, since the append below may move the list's storage.
            Keyframe end = e.keyframes[0];
            end.id = u"end"_s;
            end.frame = 100;
            end.value = CodableValue(1.0);
            e.keyframes.append(end);
        }
    }
    // Puts the edited timeline into the store so that the next toggle sees both keyframes: opacity
    // 0.0 at local 0 and 1.0 at local 100.
    store->execute(snapshot(u"set up"_s, now(), t));
    H::toggleKeyframe(context(u"a"_s), u"opacity"_s, 125);
    const Effect* container = transform();
    ASSERT_EQ(container->keyframes.size(), 3);
    // Timeline frame 125 is local 25, a quarter of the way from 0.0 to 1.0, hence 0.25. New
    // keyframes go to the end of the list, so this one is at index 2 although its frame lies
    // between the other two.
    EXPECT_DOUBLE_EQ(*CodableNumber::of(container->keyframes[2].value), 0.25);
}

TEST_F(KeyframeTransitionHandlers, RampAndTransitionReplaceWhole)
{
    SpeedKeyframe k;
    k.id = u"s1"_s;
    k.timelineOffset = 12;
    k.velocity = 2.0;
    H::setSpeedKeyframes(context(u"a"_s), {k}, RetimerQuality::opticalFlow);
    EXPECT_EQ(lastStep(), u"Variable Speed"_s);
    EXPECT_EQ(clipNow(u"a"_s).details().speedKeyframes, QList<SpeedKeyframe>{k});
    // Read with the ramp in place, to show that removing the ramp leaves the clip's length as it
    // is.
    const qint64 duration = clipNow(u"a"_s).durationFrames;

    // An empty list clears the ramp, and the retimer quality is still taken from the same call.
    H::setSpeedKeyframes(context(u"a"_s), {}, RetimerQuality::frameBlend);
    EXPECT_TRUE(clipNow(u"a"_s).details().speedKeyframes.isEmpty());
    EXPECT_EQ(clipNow(u"a"_s).details().retimerQuality, RetimerQuality::frameBlend);
    EXPECT_EQ(clipNow(u"a"_s).durationFrames, duration);

    // Compared as a difference because the earlier calls in this test have already recorded steps.
    const qsizetype before = steps();
    k.velocity = std::numeric_limits<double>::infinity();
    H::setSpeedKeyframes(context(u"a"_s), {k}, RetimerQuality::none);
    EXPECT_EQ(steps(), before) << "a ramp with an infinite velocity is not taken";

    TransitionEffect crossfade;
    crossfade.type = u"crossfade"_s;
    crossfade.durationFrames = 24;
    crossfade.alignment = u"start_on_cut"_s;
    H::setTransition(context(u"a"_s), crossfade);
    EXPECT_EQ(lastStep(), u"Update Transition"_s);
    EXPECT_EQ(clipNow(u"a"_s).details().transitionOut, crossfade);

    TransitionEffect remove;
    // This type is a marker rather than a transition: it clears the outgoing transition and gives
    // the step another name.
    remove.type = u"__remove__"_s;
    H::setTransition(context(u"a"_s), remove);
    EXPECT_EQ(lastStep(), u"Remove Transition"_s);
    EXPECT_FALSE(clipNow(u"a"_s).details().transitionOut);
    EXPECT_TRUE(statuses.isEmpty()) << "these controls report nothing";
}

// No inspector clip means nothing to act on and no step; an id without a clip also records no step
// but is reported as blocked.
TEST_F(KeyframeTransitionHandlers, NoClipNoStepAndAGoneClipSaysSo)
{
    H::toggleKeyframe(context(), u"opacity"_s, 100);
    EXPECT_EQ(steps(), 0);
    H::toggleKeyframe(context(u"gone"_s), u"opacity"_s, 100);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(lastStatus(), (Status{u"That clip is no longer in the timeline."_s, WorkspaceActionTone::blocked}));
}

TEST_F(KeyframeTransitionHandlers, AuditionButtonsNeedAClipOfTheSelection)
{
    QStringList ran;
    const auto run = [&](const QString& id) { ran.append(id); };
    // Nothing is selected yet, so the callback must not run even though the context names clip a.
    H::auditionAction(context(u"a"_s), run);
    EXPECT_TRUE(ran.isEmpty()) << "the inspector clip does not count";
    EXPECT_EQ(lastStatus(), (Status{u"Select a clip first."_s, WorkspaceActionTone::blocked}));
    store->setSelectedClipIDs({u"lead"_s});
    H::auditionAction(context(u"a"_s), run);
    // The callback receives the selected clip lead, not a from the context.
    EXPECT_EQ(ran, QStringList{u"lead"_s});
}

} // namespace
} // namespace oryn::test
