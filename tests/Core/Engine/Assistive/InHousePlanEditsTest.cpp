// What an in-house plan does to a timeline, and the clip list of a local draft.

#include "Core/Engine/Assistive/InHousePlanEdits.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// The name repeats the id because draft clips receive new ids, and the name is then what tells a
// test which clip it is looking at.
Clip clip(const QString& id, qint64 start, qint64 duration)
{
    Clip c;
    c.id = id;
    c.name = id;
    c.type = NLEClipType::video;
    c.assetId = u"asset-"_s + id;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceOutFrame = duration;
    return c;
}

// A covers frames 0 to 99 and B 100 to 199, so they meet at a cut with no gap. The length of 200
// is set by hand and matters to the marker cases: 150 is accepted and 201 refused.
Timeline twoClips(double fps = 30)
{
    Timeline t;
    t.id = u"t"_s;
    t.frameRate = fps;
    t.primaryStoryline = {clip(u"A"_s, 0, 100), clip(u"B"_s, 100, 100)};
    t.durationFrames = 200;
    return t;
}

AIEditPlan planOf(QList<AIEditOperation> operations)
{
    AIEditPlan plan;
    plan.id = u"plan"_s;
    plan.title = u"Quick Fix"_s;
    plan.operations = std::move(operations);
    return plan;
}

// Returns the first effect of that type on the clip, or null when either the clip or the effect is
// absent. The pointer leads into the timeline passed in, so callers keep the outcome in a variable
// while they use it.
const Effect* effectOf(const Timeline& t, const QString& id, const QString& type)
{
    // Both lists are searched, so a record is found whether its clip is on the storyline or
    // connected to it.
    for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
        for (const Clip& c : *list)
            if (c.id == id)
                for (const Effect& e : c.details().effects)
                    if (e.type.name() == type)
                        return &e;
    return nullptr;
}

TEST(InHouseWorkflowPlanEdits, CutsTrimsAndMovesAreNamedAndNothingIsApplied)
{
    const Timeline before = twoClips();
    const InHousePlanOutcome out =
        InHousePlanEdits::apply(planOf({TrimOperation{u"1"_s, u"A"_s, 0, 10}, BladeOperation{u"2"_s, u"A"_s, 5},
                                        MoveOperation{u"3"_s, u"B"_s, 0, 1}, TrimOperation{u"4"_s, u"B"_s, 0, 10}}),
                                before);
    EXPECT_EQ(out.applied, 0);
    // Each kind is named once, in order of first appearance, although the plan holds two trims.
    EXPECT_EQ(out.ignoredKinds, (QStringList{u"trim"_s, u"blade"_s, u"move"_s}));
    // An outcome with no applied operation counts as unsuccessful, and its message lists what was
    // left out.
    EXPECT_FALSE(out.result.success);
    EXPECT_EQ(out.result.message, u"Nothing to apply. Not carried out here: trim, blade, move."_s);
    EXPECT_EQ(out.after.primaryStoryline, before.primaryStoryline);
}

TEST(InHouseWorkflowPlanEdits, EachKindWritesItsRecord)
{
    // Each row applies one operation and reads one stored parameter. The strength 0.35 is stored
    // as 35, a missing loudness target is stored as -16, and the target count is 1 because B is
    // the one clip listed.
    const struct {
        const char* name;
        AIEditOperation operation;
        double fps;
        const char* clipID;
        const char* type;
        const char* key;
        double value;
    } cases[] = {
        {"audio clean", AudioCleanOperation{u"1"_s, u"A"_s, 0.35, std::nullopt}, 30, "A", "ai_audio_enhance",
         "noise_removal", 35.0},
        {"audio clean target", AudioCleanOperation{u"1"_s, u"A"_s, 0.35, std::nullopt}, 30, "A", "ai_audio_enhance",
         "loudness_target_lufs", -16.0},
        {"colour source", ColorMatchOperation{u"1"_s, u"A"_s, {u"B"_s}}, 30, "A", "ai_color_match_source",
         "target_count", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InHousePlanOutcome out = InHousePlanEdits::apply(planOf({c.operation}), twoClips(c.fps));
        const Effect* e = effectOf(out.after, QString::fromLatin1(c.clipID), QString::fromLatin1(c.type));
        ASSERT_TRUE(e);
        // The value is kept in a variable because asDouble returns a pointer, which must not
        // outlive what it points to.
        const CodableValue stored = e->parameters.value(QString::fromLatin1(c.key));
        const double* value = stored.asDouble();
        // Null here means that the key is missing or holds something other than a double.
        ASSERT_TRUE(value);
        EXPECT_DOUBLE_EQ(*value, c.value);
        EXPECT_EQ(out.applied, 1);
    }
}

// A transition is the clip's own out transition, of a type the picture path
// draws; a type it has none for is refused, never replaced by another.
TEST(InHouseWorkflowPlanEdits, TransitionsAreTheClipsOwnAndDrawn)
{
    // Names are translated before they are stored: "wipe" becomes wipe_left and "Dip to Black"
    // becomes dip_black. An unknown name counts as refused, while a missing clip is listed as
    // skipped, so the two failures can be told apart.
    const struct {
        const char* name;
        AddTransitionOperation operation;
        const char* type; ///< A's out transition, or null: refused
        qint64 frames;
        int refused;
        QList<QString> skipped;
    } cases[] = {
        {"a wipe", {u"1"_s, u"A"_s, u"B"_s, u"wipe"_s, 12}, "wipe_left", 12, 0, {}},
        {"a cross dissolve of one frame", {u"1"_s, u"A"_s, u"B"_s, u"crossfade"_s, 1}, "crossfade", 1, 0, {}},
        {"a catalogue name", {u"1"_s, u"A"_s, u"B"_s, u"Dip to Black"_s, 20}, "dip_black", 20, 0, {}},
        {"no transition drawn by that name", {u"1"_s, u"A"_s, u"B"_s, u"sparkle_burst"_s, 12}, nullptr, 0, 1, {}},
        {"a clip that is not there", {u"1"_s, u"GONE"_s, u"B"_s, u"wipe"_s, 12}, nullptr, 0, 0, {u"GONE"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InHousePlanOutcome out = InHousePlanEdits::apply(planOf({c.operation}), twoClips());
        // A transition must not also leave an effect record on either clip.
        for (const Clip& clip : out.after.primaryStoryline)
            EXPECT_TRUE(clip.details().effects.isEmpty());
        // Index 0 is A, the outgoing clip, which owns the transition at its cut to B.
        const std::optional<TransitionEffect>& t = out.after.primaryStoryline.at(0).details().transitionOut;
        EXPECT_EQ(out.refused, c.refused);
        EXPECT_EQ(out.result.skippedClipIDs, c.skipped);
        // Both failures leave A without a transition and count nothing as applied. The loop moves
        // on because there is no transition to examine.
        if (!c.type) {
            EXPECT_FALSE(t);
            EXPECT_EQ(out.applied, 0);
            continue;
        }
        ASSERT_TRUE(t);
        EXPECT_EQ(t->type, QString::fromLatin1(c.type));
        EXPECT_EQ(t->durationFrames, c.frames);
        EXPECT_EQ(t->alignment, u"centered"_s);
        EXPECT_EQ(out.applied, 1);
        // B is named in the operation but is neither changed nor reported as affected.
        EXPECT_EQ(out.result.affectedClipIDs, QList<QString>{u"A"_s});
        EXPECT_FALSE(out.after.primaryStoryline.at(1).details().transitionOut);
    }
}

TEST(InHouseWorkflowPlanEdits, MissingClipsAreSkippedAndTargetsStillMatched)
{
    // The clip to match from is missing, but both targets exist.
    const InHousePlanOutcome out =
        InHousePlanEdits::apply(planOf({ColorMatchOperation{u"1"_s, u"GONE"_s, {u"A"_s, u"B"_s}}}), twoClips());
    EXPECT_EQ(out.result.skippedClipIDs, (QList<QString>{u"GONE"_s}));
    EXPECT_EQ(out.result.affectedClipIDs, (QList<QString>{u"A"_s, u"B"_s}));
    for (const char* id : {"A", "B"}) {
        const Effect* e = effectOf(out.after, QString::fromLatin1(id), u"ai_color_match_target"_s);
        ASSERT_TRUE(e) << id;
        // The target record keeps the id it was given, even though no clip with that id is in the
        // timeline.
        EXPECT_EQ(e->parameters.value(u"source_clip_id"_s), CodableValue(u"GONE"_s));
    }
    // One operation can be applied and have a skipped clip at the same time, so the two counts do
    // not add up to the size of the plan.
    EXPECT_EQ(out.result.message, u"Applied 1 of 1 in-house AI operation. 1 skipped for missing clips."_s);
}

TEST(InHouseWorkflowPlanEdits, CaptionsTitlesAndMarkersLandWhereTheySay)
{
    // The operations are given out of frame order and with values at the edge, a caption of no
    // length and a marker before frame 0, to show what is adjusted and not refused.
    const InHousePlanOutcome out = InHousePlanEdits::apply(
        planOf({AddCaptionOperation{u"cap"_s, u"Hello"_s, 10, 0}, AddMarkerOperation{u"m1"_s, 150, u"Later"_s, {}},
                AddMarkerOperation{u"m2"_s, -10, u"Early"_s, u"note"_s},
                AddTitleOperation{u"title"_s, u"Intro"_s, 0, 60, u"bold"_s}}),
        twoClips());
    ASSERT_EQ(out.after.connectedClips.size(), 2);
    const Clip& caption = out.after.connectedClips.at(0);
    EXPECT_EQ(caption.id, u"cap"_s);
    EXPECT_EQ(caption.type, NLEClipType::title);
    // A duration of 0 is raised to one frame, so the caption still occupies the timeline.
    EXPECT_EQ(caption.durationFrames, 1);
    EXPECT_EQ(caption.connectionFrame, 10);
    // Captions and titles share the clip type title, and the semantic role marks this one as a
    // caption.
    EXPECT_EQ(caption.details().semanticRole, u"caption"_s);
    EXPECT_TRUE(caption.details().effects.isEmpty());
    const Clip& title = out.after.connectedClips.at(1);
    // The style of a title travels as an effect on its clip. The caption above carries none.
    EXPECT_EQ(title.details().effects.at(0).type, EffectTypeName::aiTitleStyle);
    ASSERT_EQ(out.after.markers.size(), 2);
    // Markers end up in frame order, not plan order: "Early" was added second but comes first, its
    // frame -10 raised to 0.
    EXPECT_EQ(out.after.markers.at(0).name, u"Early"_s);
    EXPECT_EQ(out.after.markers.at(0).frame, 0);
    EXPECT_EQ(out.after.markers.at(0).color, u"purple"_s);
    EXPECT_EQ(out.after.markers.at(1).frame, 150);
    EXPECT_EQ(out.applied, 4);
}

TEST(InHouseWorkflowPlanEdits, ValuesNoTimelineCanHoldAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const qint64 huge = std::numeric_limits<qint64>::max();
    // Eight of the nine operations hold a value that cannot be stored: NaN or infinite numbers, a
    // caption starting at -5, frames at the top of the 64-bit range, and a marker one frame past
    // the end at 200. Unlike the marker at -10 in the test above, the caption's negative start is
    // refused and not moved to 0.
    const InHousePlanOutcome out = InHousePlanEdits::apply(
        planOf(
            {ApplyEffectOperation{u"1"_s, u"A"_s, EffectTypeName::gaussianBlur, {{u"radius"_s, CodableValue(nan)}}},
             AudioCleanOperation{u"2"_s, u"A"_s, nan, std::nullopt},
             AudioCleanOperation{u"3"_s, u"A"_s, 0.2, std::numeric_limits<double>::infinity()},
             AddCaptionOperation{u"4"_s, u"x"_s, -5, 10}, AddTitleOperation{u"5"_s, u"x"_s, huge, 10, u"s"_s},
             AddMarkerOperation{u"6"_s, huge, u"far"_s, {}}, AddMarkerOperation{u"6b"_s, 201, u"past the end"_s, {}},
             AddTransitionOperation{u"7"_s, u"A"_s, u"B"_s, u"w"_s, huge},
             ApplyEffectOperation{u"8"_s, u"A"_s, EffectTypeName::gaussianBlur, {{u"radius"_s, CodableValue(2.0)}}}}),
        twoClips());
    EXPECT_EQ(out.refused, 8);
    // The one valid blur still applies, so a refusal does not stop the operations that follow it.
    EXPECT_EQ(out.applied, 1);
    EXPECT_TRUE(out.after.markers.isEmpty());
    EXPECT_TRUE(out.after.connectedClips.isEmpty());
    EXPECT_TRUE(std::isfinite(double(out.after.durationFrames)));
}

// A plan's effect of a type this build does not know (a newer build's, a misspelt
// one) is refused; nothing takes its place, and the known one beside it applies.
TEST(InHouseWorkflowPlanEdits, AnEffectOfATypeThisBuildDoesNotKnowIsRefused)
{
    // The four effects are a near miss in spelling, a foreign name, an empty type and a known
    // type. Only the last may reach the clip.
    const InHousePlanOutcome out = InHousePlanEdits::apply(
        planOf({ApplyEffectOperation{u"1"_s, u"A"_s, test::storedEffectType(u"gaussian_blurr"_s), {}},
                ApplyEffectOperation{u"2"_s, u"A"_s, test::storedEffectType(u"com.example.glare"_s), {}},
                ApplyEffectOperation{u"3"_s, u"A"_s, EffectType(), {}},
                ApplyEffectOperation{u"4"_s, u"A"_s, test::storedEffectType(u"gaussian_blur"_s), {}}}),
        twoClips());
    EXPECT_EQ(out.refused, 3);
    EXPECT_EQ(out.applied, 1);
    // Effects are gathered from every storyline clip, so a substitute placed on B would show up as
    // well.
    QList<EffectType> added;
    for (const Clip& clip : out.after.primaryStoryline)
        for (const Effect& effect : clip.details().effects)
            added.append(effect.type);
    EXPECT_EQ(added, QList<EffectType>{EffectTypeName::gaussianBlur});
}

TEST(InHouseWorkflowPlanEdits, DraftClipsAreTheBestEightShortenedEndToEnd)
{
    // Twelve equal clips are four more than a draft takes, so the test covers both the limit of
    // eight and the order among equal scores.
    Timeline t;
    t.frameRate = 25;
    for (int i = 0; i < 12; ++i)
        t.primaryStoryline.append(clip(u"c"_s + QString::number(i), qint64(i) * 250, 250));
    const QList<Clip> draft = InHousePlanEdits::makeDraftClips(t);
    ASSERT_EQ(draft.size(), 8);
    for (qsizetype i = 0; i < draft.size(); ++i) {
        // 250 frames shorten to 220, which is 88 percent.
        EXPECT_EQ(draft.at(i).durationFrames, 220);
        // Starts are worked out anew from the shortened lengths: the third clip starts at 440, not
        // at its storyline position of 500.
        EXPECT_EQ(draft.at(i).timelineStartFrame, i * 220);
        EXPECT_EQ(draft.at(i).name, u"c"_s + QString::number(i)) << "equal scores keep storyline order";
        // A draft clip is a new clip with its own id, so it can be told apart from the one it was
        // made from.
        EXPECT_NE(draft.at(i).id, t.primaryStoryline.at(i).id);
        EXPECT_EQ(draft.at(i).details().aiGenerated, true);
    }

    // The generated clip comes first on the storyline but the dialogue clip scores higher, so the
    // draft reverses them. This shows that the score decides the order and position only breaks
    // ties.
    Timeline scored;
    scored.frameRate = 25;
    Clip made = clip(u"made"_s, 0, 100);
    made.editDetails().aiGenerated = true;
    Clip talk = clip(u"talk"_s, 100, 100);
    talk.editDetails().semanticRole = u"dialogue"_s;
    scored.primaryStoryline = {made, talk};
    const QList<Clip> ordered = InHousePlanEdits::makeDraftClips(scored);
    ASSERT_EQ(ordered.size(), 2);
    EXPECT_EQ(ordered.at(0).name, u"talk"_s);
    // The leading clip is cut from 100 to 88 frames, and the second starts where it ends.
    EXPECT_EQ(ordered.at(1).timelineStartFrame, 88);

    // One clip for each reason to be left out: a gap, a disabled clip and a protected region.
    // Locking and sync are switched off on the last, so the protection alone excludes it.
    Timeline unusable;
    Clip gap = clip(u"g"_s, 0, 100);
    gap.type = NLEClipType::gap;
    Clip off = clip(u"off"_s, 100, 100);
    off.disabled = true;
    Clip kept = clip(u"kept"_s, 200, 100);
    kept.editDetails().constraints = ClipConstraints{.locked = false, .preserveSync = false, .protectedRegion = true};
    unusable.primaryStoryline = {gap, off, kept};
    // With no usable clip the result is an empty list, which callers have to expect.
    EXPECT_TRUE(InHousePlanEdits::makeDraftClips(unusable).isEmpty());
}

} // namespace
} // namespace oryn
