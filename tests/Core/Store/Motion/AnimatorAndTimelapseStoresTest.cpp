// The keyframe animator's and the timelapse panel's stores: curve operations,
// loading per clip, the timelapse readouts and the record's JSON form.
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"

#include "Core/Models/Video/TimelapseSettings.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Motion/KeyframeAnimatorStore.h"
#include "Core/Store/Motion/KeyframeListStore.h"
#include "Core/Store/Motion/TimelapseStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

// One store runs through the whole test, so each step starts from what the step before left behind
// and the order of the steps matters.
TEST(KeyframeCurves, AnimatorOperationsKeepAtLeastTwoKeyframesAndAddAtThePlayhead)
{
    // A new store points at scale but holds no curve for it, so the value shown is the parameter's
    // default and not a sampled one.
    KeyframeAnimatorStore store;
    EXPECT_EQ(store.selectedParam(), AnimatableParam::scale);
    EXPECT_FALSE(store.selectedCurve());
    EXPECT_DOUBLE_EQ(store.activeParamValue(), 100.0) << "scale's default without a curve";

    // Adding without a curve makes the two default keyframes first.
    store.setCurrentTime(0.25);
    // The new keyframe lands at index 2 although its time, 0.25, comes before the end of the clip:
    // keyframes are stored in the order they were added, and sortedKeyframes() gives the order in
    // time. Its value is the 100.0 that the parameter showed before.
    store.addKeyframe();
    ASSERT_EQ(store.curves().size(), 1);
    // This is a copy, so its ids stay usable as handles after the store's own list has changed.
    const AnimCurve scale = *store.selectedCurve();
    ASSERT_EQ(scale.keyframes.size(), 3);
    EXPECT_EQ(scale.keyframes[2].normalizedTime, 0.25);
    EXPECT_EQ(scale.keyframes[2].value, 100.0);
    EXPECT_EQ(scale.keyframes[2].interpolation, InterpolationType::ease);

    // Asking again for a parameter that already has a curve must not append a second one.
    store.ensureCurve(AnimatableParam::scale);
    EXPECT_EQ(store.curves().size(), 1) << "one curve per parameter";

    // Deleting leaves no fewer than two.
    store.deleteKeyframe(scale.keyframes[2].id);
    EXPECT_EQ(store.selectedCurve()->keyframes.size(), 2);
    // Only two keyframes are left by now, so the call is refused even though the id is a real one.
    store.deleteKeyframe(scale.keyframes[0].id);
    EXPECT_EQ(store.selectedCurve()->keyframes.size(), 2) << "two keyframes stay";
    store.deleteKeyframe(u"no such id"_s);
    EXPECT_EQ(store.selectedCurve()->keyframes.size(), 2);

    // Two adds at one time give two keyframes there.
    store.setCurrentTime(0);
    store.addKeyframe();
    EXPECT_EQ(store.selectedCurve()->keyframes.size(), 3);
    // Index 1 in time order is still at 0.0, which shows that the added keyframe did not replace
    // the one already there.
    EXPECT_EQ(store.selectedCurve()->sortedKeyframes()[1].normalizedTime, 0.0);

    // The id taken earlier still names index 1: the deletion took the entry behind it, and the
    // later add went to the end.
    store.setKeyframeInterpolation(scale.keyframes[1].id, InterpolationType::hold);
    EXPECT_EQ(store.selectedCurve()->keyframes[1].interpolation, InterpolationType::hold);

    // The playhead stays within the clip and ignores what is not a number.
    for (const auto& [given, kept] :
         {std::pair{1.7, 1.0}, std::pair{-3.0, 0.0}, std::pair{std::numeric_limits<double>::quiet_NaN(), 0.0}}) {
        // The passes share the store. NaN expects 0.0 because the pass with -3.0 left the playhead
        // there; placed straight after 1.7 it would have to expect 1.0.
        store.setCurrentTime(given);
        EXPECT_EQ(store.currentTime(), kept) << given;
    }

    // Curves that are switched off are not applied.
    store.setSelectedParam(AnimatableParam::rotation);
    // The scale curve exists by now, yet rotation reads its own default, since the value belongs
    // to the selected parameter only.
    EXPECT_DOUBLE_EQ(store.activeParamValue(), 0.0);
    store.ensureCurve(AnimatableParam::rotation);
    // Both curves, scale and rotation, count here because a curve made by the store starts
    // switched on.
    EXPECT_EQ(store.enabledCurves().size(), 2);
}

// Takes a curve through storedForm and back, then damages one part of the stored object at a time
// to separate what is skipped from what rejects the whole curve.
TEST(KeyframeCurves, StoredFormReadsBackAndBadEntriesAreLeftOut)
{
    AnimCurve curve;
    curve.param = AnimatableParam::cropTop;
    // The values set here are distinctive, switched off and with two different interpolations, so
    // that a reader falling back to fixed values would be noticed.
    curve.isEnabled = false;
    curve.keyframes = {AnimKeyframe{u"a"_s, 0.0, 5.0, InterpolationType::easeOut},
                       AnimKeyframe{u"b"_s, 1.0, 40.0, InterpolationType::custom}};
    const std::optional<AnimCurve> back = curveFromStoredForm(storedForm(curve));
    ASSERT_TRUE(back);
    // The id is only required to be present; unlike the other fields it is not compared with the
    // one on the original curve.
    EXPECT_EQ(back->id.isEmpty(), false);
    EXPECT_EQ(back->param, curve.param);
    EXPECT_EQ(back->isEnabled, false);
    EXPECT_EQ(back->keyframes, curve.keyframes);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Starting from a valid object and replacing one key makes sure that the result is due to that
    // key alone.
    CodableValue::Object bad = *storedForm(curve).asObject();
    // Three entries: a time that is not a number, a value that is no object, and a keyframe with
    // usable numbers but an unknown interpolation name and no id.
    bad[u"keyframes"_s] = CodableValue(CodableValue::Array{
        CodableValue(CodableValue::Object{{u"t"_s, CodableValue(nan)}, {u"v"_s, CodableValue(1.0)}}),
        CodableValue(u"not a keyframe"_s),
        CodableValue(CodableValue::Object{
            {u"t"_s, CodableValue(0.5)}, {u"v"_s, CodableValue(2.0)}, {u"interp"_s, CodableValue(u"Wobble"_s)}})});
    const std::optional<AnimCurve> partial = curveFromStoredForm(CodableValue(bad));
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->keyframes.size(), 1) << "only the readable keyframe";
    // An unknown interpolation name does not cost the keyframe: it falls back to linear, and the
    // missing id is filled in.
    EXPECT_EQ(partial->keyframes[0].interpolation, InterpolationType::linear);
    EXPECT_FALSE(partial->keyframes[0].id.isEmpty());

    // A bad keyframe is dropped on its own, but a curve whose parameter is unknown is refused as a
    // whole, as is a stored value that is not an object.
    CodableValue::Object unknown = *storedForm(curve).asObject();
    unknown[u"param"_s] = CodableValue(u"Position Z"_s);
    EXPECT_FALSE(curveFromStoredForm(CodableValue(unknown)));
    EXPECT_FALSE(curveFromStoredForm(CodableValue(1.0)));
}

// Adds nothing to StoreTest; TEST_F needs a fixture class, and its name becomes the name of the
// suite.
class KeyframeAnimatorOpening : public StoreTest { };

// Follows one animator store across no selection, a first clip, the same clip again and a second
// clip, to show when openOn loads and when it leaves the curves alone.
TEST_F(KeyframeAnimatorOpening, EachClipShowsItsOwnCurves)
{
    Clip animated = clip(u"c1"_s, 0, 90);
    AnimCurve x;
    x.param = AnimatableParam::positionX;
    x.keyframes = {AnimKeyframe{u"k1"_s, 0, -200, InterpolationType::linear},
                   AnimKeyframe{u"k2"_s, 1, 200, InterpolationType::linear}};
    Effect effect;
    effect.id = u"anim_1"_s;
    effect.type = EffectTypeName::videoAnimation;
    // The curves travel inside the effect as an array under the key "curves", each entry in the
    // form that storedForm writes.
    effect.parameters.insert(u"curves"_s, CodableValue(CodableValue::Array{storedForm(x)}));
    // The effect has to be attached before the project is built, because the timeline's list takes
    // a copy of the clip.
    animated.editDetails().effects.append(effect);
    std::unique_ptr<EditorStore> editor = makeStore(project({timeline(u"T1"_s, {animated, clip(u"c2"_s, 90, 60)})}));

    KeyframeAnimatorStore store;
    store.openOn(*editor);
    EXPECT_TRUE(store.curves().isEmpty()) << "without a selection nothing changes";

    editor->setSelectedClipIDs({u"c1"_s});
    store.openOn(*editor);
    EXPECT_EQ(store.clipID(), u"c1"_s);
    // The clip is 90 frames long and 3.0 seconds come out, so the project runs at 30 frames a
    // second; the second clip's 60 frames give 2.0.
    EXPECT_DOUBLE_EQ(store.clipDurationSeconds(), 3.0);
    // The effect holds just the position curve. Opening adds an opacity curve behind it, so loaded
    // curves keep the front places.
    ASSERT_EQ(store.curves().size(), 2) << "the clip's curve, then opacity";
    EXPECT_EQ(store.curves()[0].param, AnimatableParam::positionX);
    EXPECT_EQ(store.curves()[0].keyframes[1].value, 200);
    EXPECT_EQ(store.curves()[1].param, AnimatableParam::opacity);

    // Edits stay while the animator is reopened on the same clip …
    store.setSelectedParam(AnimatableParam::positionX);
    store.setCurrentTime(0.5);
    store.addKeyframe();
    // The clip's effect was built with two keyframes, so a count of three afterwards proves that
    // reopening did not load them again over the edit.
    store.openOn(*editor);
    EXPECT_EQ(store.selectedCurve()->keyframes.size(), 3);

    // … and another clip brings its own (here none but opacity), never the last clip's.
    editor->setSelectedClipIDs({u"c2"_s});
    store.openOn(*editor);
    EXPECT_EQ(store.clipID(), u"c2"_s);
    ASSERT_EQ(store.curves().size(), 1);
    EXPECT_EQ(store.curves()[0].param, AnimatableParam::opacity);
    // The playhead stood at 0.5 for the first clip; changing clips takes it back to the start.
    EXPECT_EQ(store.currentTime(), 0.0);
    EXPECT_DOUBLE_EQ(store.clipDurationSeconds(), 2.0);
}

TEST(Timelapse, SpeedLabelsAndReadouts)
{
    // One row gives the speed set, the label expected for it and the expected length of the
    // output.
    struct Case {
        double speed;
        QString label;
        QString output;
    };
    // The output is the 60 second source divided by the speed, to one decimal: 60 / 3.5 = 17.14
    // gives 17.1s. Labels round to a whole number, with 2.5 going to 2 and 3.5 to 4. The text in
    // brackets depends on the exact speed: 59.6 is shown as 60x but without it.
    const Case cases[] = {
        {10, u"10x"_s, u"6.0s"_s},
        {59.6, u"60x"_s, u"1.0s"_s},
        {59.4, u"59x"_s, u"1.0s"_s},
        {60, u"60x (1min→1.0s)"_s, u"1.0s"_s},
        {120, u"120x (1min→0.5s)"_s, u"0.5s"_s},
        {240, u"240x (1min→0.2s)"_s, u"0.2s"_s},
        {1800, u"1800x (1min→0.0s)"_s, u"0.0s"_s},
        {3600, u"3600x (1hr→1s)"_s, u"0.0s"_s},
        {2.5, u"2x"_s, u"24.0s"_s},
        {3.5, u"4x"_s, u"17.1s"_s},
        {16, u"16x"_s, u"3.8s"_s},
        {30, u"30x"_s, u"2.0s"_s},
    };
    for (const Case& c : cases) {
        // A fresh store for each row keeps the source length and frame rate at their defaults,
        // which the last two checks rely on.
        TimelapseStore store;
        store.edit([&](TimelapseSettings& s) { s.speedMultiplier = c.speed; });
        EXPECT_EQ(store.speedLabel(), c.label) << c.speed;
        EXPECT_EQ(store.outputText(), c.output) << c.speed;
        EXPECT_EQ(store.sourceText(), u"60s"_s);
        EXPECT_EQ(store.fpsText(), u"24"_s);
    }

    // At most one chip is lit, and none exactly half a step away.
    for (const auto& [speed, lit] : {std::pair{10.4, u"10×"_s}, std::pair{9.5, QString()}, std::pair{2.0, u"2×"_s}}) {
        TimelapseStore store;
        store.edit([&](TimelapseSettings& s) { s.speedMultiplier = speed; });
        // Collecting every lit label, and not just looking for the expected one, makes a second
        // lit chip fail the test too. With 10.4 the distance to 10 is 0.4 and the chip lights;
        // with 9.5 it is exactly 0.5 and does not.
        QStringList active;
        for (const TimelapseSpeedPreset& p : TimelapseStore::speedPresets())
            if (store.presetActive(p))
                active << p.label;
        EXPECT_EQ(active, lit.isEmpty() ? QStringList() : QStringList{lit}) << speed;
    }
    EXPECT_EQ(TimelapseStore::speedPresets().size(), 12);
    EXPECT_EQ(TimelapseStore::speedPresets().last().label, u"3600×"_s);

    // Values that are not numbers change nothing; the source follows a real clip length.
    TimelapseStore store;
    // The spy has to be connected before the first edit, or a wrongly sent signal would go
    // uncounted.
    QSignalSpy changes(&store, &TimelapseStore::changed);
    // The callback really writes infinity into the settings it is handed, so the store has to
    // check the result before it keeps it.
    store.edit([](TimelapseSettings& s) { s.speedMultiplier = std::numeric_limits<double>::infinity(); });
    store.setOriginalDurationSeconds(std::numeric_limits<double>::quiet_NaN());
    // A negative length is a number but is turned away just as quietly.
    store.setOriginalDurationSeconds(-4);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(store.settings(), TimelapseSettings{});
    store.setOriginalDurationSeconds(95.9);
    // The readout cuts the fraction off and does not round: 95.9 shows as 95s, not 96s.
    EXPECT_EQ(store.sourceText(), u"95s"_s);
}

// Reading needs every known key with the right kind and the exact mode text, but tolerates keys it
// does not know.
TEST(Timelapse, SettingsJsonIsStrict)
{
    TimelapseSettings s;
    s.mode = TimelapseSettings::TimelapseMode::freezeFrame;
    s.rampInSeconds = 1.5;
    const Json j = toJson(s);
    // The count pins the record's shape: a field added to the JSON form has to be accounted for
    // here.
    EXPECT_EQ(j.size(), 11u);
    // The mode is stored as its own text, which differs from the enumerator's name, so renaming
    // the enumerator need not touch saved data.
    EXPECT_EQ(j["mode"], "Freeze + Speed");
    TimelapseSettings back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, s);

    Json missing = j;
    missing.erase("preserveAudio");
    Json lower = j;
    lower["mode"] = "timelapse";
    Json wrongKind = j;
    // The number 1 must not pass for true.
    wrongKind["deflickerEnabled"] = 1;
    for (const Json& bad : {missing, lower, wrongKind}) {
        TimelapseSettings out;
        EXPECT_FALSE(fromJson(bad, out)) << bad.dump();
    }
    Json extra = j;
    extra["future"] = true;
    EXPECT_TRUE(fromJson(extra, back));
}

TEST(KeyframeCurves, KeyframeListHoldsItsGroupsSelectionAndRate)
{
    KeyframeListStore list;
    EXPECT_TRUE(list.groups().isEmpty());
    EXPECT_FALSE(list.selectedKeyframeID());
    QSignalSpy changes(&list, &KeyframeListStore::changed);
    // Besides zero, a negative rate and NaN, 1e9 is refused too, so the rate is also bounded from
    // above. The starting 30.0 survives all four.
    for (const double bad : {0.0, -24.0, std::numeric_limits<double>::quiet_NaN(), 1e9})
        list.setFps(bad);
    EXPECT_EQ(list.fps(), 30.0);
    EXPECT_EQ(changes.count(), 0) << "a rate that is not a positive number changes nothing";
    list.setFps(23.976);
    ParameterGroup group;
    group.name = u"Opacity"_s;
    group.keyframes = {ClipKeyframe{}};
    list.setGroups({group});
    list.setSelectedKeyframeID(group.keyframes[0].id);
    // One signal each for the rate, the groups and the selection.
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(list.fps(), 23.976);
    EXPECT_EQ(list.groups().first().keyframes.first().id, *list.selectedKeyframeID());
}

} // namespace
} // namespace oryn
