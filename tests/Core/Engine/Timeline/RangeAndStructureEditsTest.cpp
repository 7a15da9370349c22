// The per-list In/Out range steps and the storyline structure rules, on small
// lists where every frame can be checked by hand.

#include "Core/Engine/Timeline/ClipMenuEdits.h"
#include "Core/Engine/Timeline/IORangeEdits.h"
#include "Core/Engine/Timeline/StorylineStructureEdits.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip clip(const char* id, qint64 start, qint64 duration, qint64 sourceIn = 0)
{
    Clip c;
    c.id = QString::fromLatin1(id);
    c.name = c.id;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + duration;
    return c;
}

/// start, duration, source in, source out of each clip.
using Frames = QList<std::array<qint64, 4>>;
Frames framesOf(const ClipList& clips)
{
    Frames result;
    for (const Clip& c : clips)
        result.append({c.timelineStartFrame, c.durationFrames, c.sourceInFrame, c.sourceOutFrame});
    return result;
}

// The range is [40, 60) throughout. deleteStep and extractStep remove its frames and close the
// hole, so what follows moves 20 frames earlier; liftStep leaves the hole and the later clips in
// place. For "headInside", a clip over [50, 150) from source frame 7 loses 10 frames and continues
// from source frame 17 with 90 left, at 40 after a delete and at 60 after a lift.
TEST(IORangeEdits, EachCaseOfTheThreeSteps)
{
    struct Case {
        const char* name;
        Clip input;
        Frames deleted, extracted, lifted;
    };
    const Case cases[] = {
        {"before", clip("x", 0, 40), {{0, 40, 0, 40}}, {{0, 40, 0, 40}}, {{0, 40, 0, 40}}},
        {"endsAtIn", clip("x", 10, 30), {{10, 30, 0, 30}}, {{10, 30, 0, 30}}, {{10, 30, 0, 30}}},
        {"startsAtOut", clip("x", 60, 10), {{40, 10, 0, 10}}, {{40, 10, 0, 10}}, {{60, 10, 0, 10}}},
        {"inside", clip("x", 40, 20), {}, {}, {}},
        {"tailInside", clip("x", 20, 30, 5), {{20, 20, 5, 25}}, {{20, 20, 5, 25}}, {{20, 20, 5, 25}}},
        {"headInside", clip("x", 50, 100, 7), {{40, 90, 17, 107}}, {{40, 90, 17, 107}}, {{60, 90, 17, 107}}},
        {"straddle",
         clip("x", 0, 100),
         {{0, 40, 0, 40}, {40, 40, 60, 100}},
         {{0, 40, 0, 40}, {40, 40, 60, 100}},
         {{0, 40, 0, 40}, {60, 40, 60, 100}}},
    };
    for (const Case& c : cases) {
        const ClipList list{c.input};
        EXPECT_EQ(framesOf(IORangeEdits::deleteStep(list, 40, 60)), c.deleted) << c.name;
        EXPECT_EQ(framesOf(IORangeEdits::extractStep(list, 40, 60)), c.extracted) << c.name;
        // The flag asks for a gap clip in the hole; with false the hole stays empty, so all three
        // steps can be compared on the same input.
        EXPECT_EQ(framesOf(IORangeEdits::liftStep(list, false, 40, 60)), c.lifted) << c.name;
    }
}

TEST(IORangeEdits, StraddlePiecesAndTheExtractSourceOut)
{
    const ClipList list{clip("x", 0, 100)};
    const ClipList pieces = IORangeEdits::deleteStep(list, 40, 60);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].id, QStringLiteral("x"));
    // The left piece keeps the id and the right one gets another, or the list would hold one id
    // twice.
    EXPECT_NE(pieces[1].id, QStringLiteral("x"));

    // A head cut whose source out had drifted from in + duration: extract resets it.
    Clip drifted = clip("h", 50, 100, 7);
    // The head cut leaves 90 frames from source frame 17. extractStep sets the source out to 17 +
    // 90 = 107, while deleteStep carries the stored 500 through.
    drifted.sourceOutFrame = 500;
    EXPECT_EQ(IORangeEdits::deleteStep({drifted}, 40, 60)[0].sourceOutFrame, 500);
    EXPECT_EQ(IORangeEdits::extractStep({drifted}, 40, 60)[0].sourceOutFrame, 107);
}

TEST(IORangeEdits, LiftFillsTheStorylineHoleWithAGap)
{
    const ClipList lifted = IORangeEdits::liftStep({clip("x", 0, 100)}, true, 40, 60);
    EXPECT_EQ(framesOf(lifted), (Frames{{0, 40, 0, 40}, {40, 20, 0, 20}, {60, 40, 60, 100}}));
    EXPECT_EQ(lifted[1].type, NLEClipType::gap);
    EXPECT_EQ(lifted[1].details().semanticRole, QStringLiteral("gap"));
    // With the flag set even an empty list gets its gap clip; without it the list stays empty.
    const ClipList empty = IORangeEdits::liftStep({}, true, 40, 60);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].name, QStringLiteral("Gap"));
    EXPECT_TRUE(IORangeEdits::liftStep({}, false, 40, 60).isEmpty());
}

TEST(IORangeEdits, ExtractRangeMovesMarkersAndShortensTheTimeline)
{
    Timeline t;
    t.durationFrames = 100;
    for (const qint64 frame : {10, 40, 59, 60, 90}) {
        Marker m;
        m.id = QString::number(frame);
        m.frame = frame;
        t.markers.append(m);
    }
    const Timeline after = IORangeEdits::extractRange(t, 40, 60);
    QList<qint64> frames;
    for (const Marker& m : after.markers)
        frames.append(m.frame);
    // The marker at 10 lies before the range, and 90 moves back by 20 to 70. One marker stands at
    // 40, where the one at 60 lands when moved by the same 20 frames.
    EXPECT_EQ(frames, (QList<qint64>{10, 40, 70}));
    EXPECT_EQ(after.durationFrames, 80);
    // A range longer than the timeline must not give a negative duration: 100 - 500 is held at 0.
    EXPECT_EQ(IORangeEdits::extractRange(t, 0, 500).durationFrames, 0);
}

TEST(StorylineStructureEdits, CloseGapsPromoteAndOverwrite)
{
    Timeline t;
    Clip gap = clip("g", 130, 20);
    gap.type = NLEClipType::gap;
    // The clips start at 100, so closing up also removes the lead: a moves to 0 and b to 30, right
    // after a, once the gap clip is gone. Source ranges stay as they were.
    t.primaryStoryline = {clip("a", 100, 30), gap, clip("b", 150, 50)};
    EXPECT_EQ(framesOf(StorylineStructureEdits::closeAllGaps(t).primaryStoryline),
              (Frames{{0, 30, 0, 30}, {30, 50, 0, 50}}));

    // Promote at the connection frame: clips at or after it move by the length,
    // a clip overlapping the frame stays.
    Timeline p;
    p.primaryStoryline = {clip("s1", 0, 250), clip("s2", 250, 100), clip("s3", 350, 10)};
    // k starts at 320 but is connected at 300, so the two frames can be told apart below:
    // promotion puts it at 300. Its 50 frames move s3 from 350 to 400, and s2 over [250, 350)
    // stays although k now overlaps it.
    Clip k = clip("k", 320, 50);
    k.layerIndex = 3;
    k.parentClipId = QStringLiteral("s2");
    k.connectionFrame = 300;
    k.editDetails().relationshipType = ClipRelationshipType::anchored;
    p.connectedClips = {k};
    const auto promoted = StorylineStructureEdits::promoteConnectedClip(p, QStringLiteral("k"));
    ASSERT_TRUE(promoted);
    EXPECT_TRUE(promoted->connectedClips.isEmpty());
    const Clip* moved = findClip(*promoted, u"k");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->timelineStartFrame, 300);
    EXPECT_EQ(moved->layerIndex, 3);
    // All three links to the parent are cleared, but the layer index 3 survives a promotion;
    // overwriteToSpine below sets it to 0.
    EXPECT_FALSE(moved->parentClipId || moved->connectionFrame || moved->details().relationshipType);
    EXPECT_EQ(findClip(*promoted, u"s2")->timelineStartFrame, 250);
    EXPECT_EQ(findClip(*promoted, u"s3")->timelineStartFrame, 400);
    // s1 is on the storyline already, so there is no connected clip to promote and the result is
    // empty.
    EXPECT_FALSE(StorylineStructureEdits::promoteConnectedClip(p, QStringLiteral("s1")));

    const auto spine = StorylineStructureEdits::overwriteToSpine(p, QStringLiteral("k"));
    ASSERT_TRUE(spine);
    QList<QString> order;
    for (const Clip& c : spine->primaryStoryline)
        order.append(c.id);
    EXPECT_EQ(order, (QList<QString>{"s1", "s2", "k", "s3"}));
    EXPECT_EQ(findClip(*spine, u"k")->layerIndex, 0);
    EXPECT_FALSE(StorylineStructureEdits::overwriteToSpine(p, QStringLiteral("ghost")));
}

TEST(StorylineStructureEdits, SoloThenUnsolo)
{
    Timeline t;
    t.primaryStoryline = {clip("a", 0, 10), clip("b", 10, 10)};
    t.connectedClips = {clip("k", 0, 10)};
    t.connectedClips[0].disabled = true;
    const QSet<QString> selected{QStringLiteral("b")};
    EXPECT_FALSE(StorylineStructureEdits::isSoloed(t, selected));
    // The bool is the new disabled state. k is disabled already and therefore needs no change.
    EXPECT_EQ(StorylineStructureEdits::soloChanges(t, selected, false), (QList<std::pair<QString, bool>>{{"a", true}}));
    t.primaryStoryline[0].disabled = true;
    EXPECT_TRUE(StorylineStructureEdits::isSoloed(t, selected));
    // Unsolo works from the timeline as it stands: k was disabled before a was, yet it is enabled
    // along with it.
    EXPECT_EQ(StorylineStructureEdits::soloChanges(t, selected, true),
              (QList<std::pair<QString, bool>>{{"a", false}, {"k", false}}));
    // A selection whose first clip is disabled is never soloed.
    t.primaryStoryline[1].disabled = true;
    EXPECT_FALSE(StorylineStructureEdits::isSoloed(t, selected));
    EXPECT_FALSE(StorylineStructureEdits::isSoloed(t, {QStringLiteral("ghost")}));
}

TEST(ClipMenuEdits, TransitionsAndPastedAttributes)
{
    TransitionEffect old;
    old.type = QStringLiteral("dip_black");
    old.durationFrames = 12;
    old.alignment = QStringLiteral("end_on_cut");
    old.parameters.insert(QStringLiteral("color"), CodableValue(QStringLiteral("#000")));
    // Duration and alignment carry over to the new type; the parameters do not, so the colour of
    // the dip is gone.
    const TransitionEffect changed = ClipMenuEdits::transitionOfType(old, QStringLiteral("crossfade"));
    EXPECT_EQ(changed.durationFrames, 12);
    EXPECT_EQ(changed.alignment, QStringLiteral("end_on_cut"));
    EXPECT_TRUE(changed.parameters.isEmpty());

    // The length is about one second of frames at the given rate, with a floor of 30: 60 gives 60,
    // while 24 and 0.5 both give 30.
    for (const auto& [rate, frames] :
         {std::pair{24.0, 30}, {25.0, 30}, {29.97, 30}, {30.0, 30}, {50.0, 50}, {60.0, 60}, {0.5, 30}})
        EXPECT_EQ(ClipMenuEdits::defaultTransition(rate).durationFrames, frames) << rate;

    Effect grade;
    grade.id = QStringLiteral("e1");
    grade.type = EffectTypeName::colorGrade;
    Clip target = clip("X", 0, 10);
    target.editDetails().speed = 2.0;
    // The pasted effect's id is made from its type and the target's id, not taken from e1. That
    // lets a second paste give the same effects again instead of adding another. With no speed
    // passed, the clip keeps its own 2.0.
    const Clip once = ClipMenuEdits::withPastedAttributes(target, {grade}, AudioSettings{}, std::nullopt);
    EXPECT_EQ(once.details().effects[0].id, QStringLiteral("color_grade_X"));
    EXPECT_EQ(once.details().speed, 2.0);
    EXPECT_EQ(ClipMenuEdits::withPastedAttributes(once, {grade}, AudioSettings{}, 0.5).details().effects,
              once.details().effects);
}

} // namespace
} // namespace oryn
