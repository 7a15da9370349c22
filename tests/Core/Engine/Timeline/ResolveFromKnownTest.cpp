// Resolving an edit from what the resolve before it learnt reads only the clips
// the edit changed; the result must be the one a resolve that reads every clip
// gives, whatever the edit did and whatever was learnt.

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ConstraintSolver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace oryn {
namespace {

using namespace test;
using Mode = TimelineEditMode;

// Works on a copy and replaces the clip's whole set of constraints; anything set before is gone.
Clip protectedClip(Clip clip)
{
    clip.editDetails().constraints = ClipConstraints{.locked = false, .preserveSync = false, .protectedRegion = true};
    return clip;
}

Clip withMinimum(Clip clip, qint64 minimum)
{
    clip.editDetails().constraints = ClipConstraints{.minDurationFrames = minimum};
    return clip;
}

// With gaps, a to e start at 0, 35, 60, 105 and 120 instead of 0, 30, 50, 90 and 100. k and m stay
// at 55 and 95 either way, so they start 5 frames after their parents when packed, and 5 and 10
// frames before them with gaps.
Timeline start(bool gaps)
{
    const qint64 gap = gaps ? 5 : 0;
    return timelineOf({clipAt("a", 0, 30), clipAt("b", 30 + gap, 20), clipAt("c", 50 + 2 * gap, 40),
                       clipAt("d", 90 + 3 * gap, 10), clipAt("e", 100 + 4 * gap, 25)},
                      {attachedTo(clipAt("k", 55, 10, 1), "c", 55), attachedTo(clipAt("m", 95, 5, 1), "d", 95),
                       clipAt("free", 10, 8, -1)},
                      20);
}

struct Edit {
    // Also read by the test, which lets the edits named "nothing" and "everything new" run on
    // short storylines; under another name they would be skipped there without a failure.
    const char* name;
    std::function<void(Timeline&)> apply;
};

QList<Edit> edits()
{
    return {
        {"nothing", [](Timeline&) {}},
        {"lengthen b, ripple the rest",
         [](Timeline& t) {
             // b grows from 20 to 27 frames and the clips after it start 7 later, so a packed
             // storyline is still packed before the resolve.
             t.primaryStoryline[1].durationFrames += 7;
             for (qsizetype i = 2; i < t.primaryStoryline.size(); ++i)
                 t.primaryStoryline[i].timelineStartFrame += 7;
         }},
        {"shorten the last clip", [](Timeline& t) { t.primaryStoryline.last().durationFrames -= 5; }},
        {"remove a", [](Timeline& t) { t.primaryStoryline.removeFirst(); }},
        {"remove e", [](Timeline& t) { t.primaryStoryline.removeLast(); }},
        {"a clip of no length in the middle", [](Timeline& t) { t.primaryStoryline[2].durationFrames = 0; }},
        {"protect c", [](Timeline& t) { t.primaryStoryline[2] = protectedClip(t.primaryStoryline.at(2)); }},
        {"a minimum on a lane clip",
         [](Timeline& t) { t.connectedClips[0] = withMinimum(t.connectedClips.at(0), 30); }},
        {"open a gap after b",
         [](Timeline& t) {
             // Here the later clips move while b keeps its length, which opens 3 more frames.
             for (qsizetype i = 2; i < t.primaryStoryline.size(); ++i)
                 t.primaryStoryline[i].timelineStartFrame += 3;
         }},
        {"append a clip", [](Timeline& t) { t.primaryStoryline.append(clipAt("f", 125, 5)); }},
        {"everything new", [](Timeline& t) { t = start(false); }},
        {"empty storyline", [](Timeline& t) { t.primaryStoryline.clear(); }},
    };
}

// The first edit is resolved with nothing known and fills known. The second is applied to that
// result and resolved twice, once with known and once without, and the two timelines have to be
// equal. The edits are paired because the first decides what there is to learn, for example
// whether the storyline is packed.
TEST(ResolveFromKnown, GivesWhatAResolveReadingEveryClipGives)
{
    for (const Mode mode : {Mode::constrained, Mode::position}) {
        for (const bool gaps : {false, true}) {
            for (const Edit& first : edits()) {
                // The state the next edit starts from, and what its resolve learnt.
                Timeline edited = start(gaps);
                first.apply(edited);
                SurveyedLists known;
                const Timeline previous = ConstraintSolver::resolve(edited, mode, start(gaps), false, nullptr, &known);
                // storylineEnd is read only when the storyline was found packed. The expected end
                // comes from a timeline without connected clips, because those could reach past
                // the storyline.
                if (known.storylinePacked) {
                    EXPECT_EQ(known.storylineEnd,
                              TimelineEngine::timelineDurationFrames(timelineOf(previous.primaryStoryline)))
                        << first.name;
                }
                for (const Edit& second : edits()) {
                    SCOPED_TRACE(testing::Message()
                                 << (mode == Mode::constrained ? "constrained" : "position") << (gaps ? ", gaps" : "")
                                 << ": " << first.name << ", then " << second.name);
                    Timeline next = previous;
                    // The edits name clips by place: they need the storyline of five.
                    if (previous.primaryStoryline.size() < 5 && second.apply && std::string(second.name) != "nothing"
                        && std::string(second.name) != "everything new")
                        continue;
                    second.apply(next);
                    SurveyedLists learnt;
                    const Timeline fromKnown = ConstraintSolver::resolve(next, mode, previous, false, &known, &learnt);
                    const Timeline fromScratch = ConstraintSolver::resolve(next, mode, previous);
                    // The spans come first so that a misplaced clip is told apart from a
                    // difference in some other field.
                    EXPECT_EQ(spans(fromKnown.primaryStoryline), spans(fromScratch.primaryStoryline));
                    EXPECT_EQ(spans(fromKnown.connectedClips), spans(fromScratch.connectedClips));
                    EXPECT_EQ(fromKnown, fromScratch);
                    if (learnt.storylinePacked) {
                        EXPECT_EQ(learnt.storylineEnd,
                                  TimelineEngine::timelineDurationFrames(timelineOf(fromKnown.primaryStoryline)));
                    }
                }
            }
        }
    }
}

TEST(ResolveFromKnown, ListsOfAnotherTimelineTellNothingWrong)
{
    // Learnt from a timeline of clean clips; the next timeline shares none of
    // them and holds a protected clip and one to clamp.
    SurveyedLists known;
    ConstraintSolver::resolve(start(false), Mode::constrained, start(false), false, nullptr, &known);
    // Without this the test would prove little: the risk is that "clean", learnt from other clips,
    // is taken to hold for y and z too.
    ASSERT_TRUE(known.clean);
    // y is protected and was cut from 6 frames to 0, so the solver has to compare it with the
    // timeline before to restore the 6. Skipping y as already known would leave it at 0.
    Timeline other = timelineOf({clipAt("x", 0, 10), protectedClip(clipAt("y", 10, 0)), clipAt("z", 10, 4)});
    const Timeline was = timelineOf({clipAt("x", 0, 10), protectedClip(clipAt("y", 10, 6)), clipAt("z", 16, 4)});
    EXPECT_EQ(ConstraintSolver::resolve(other, Mode::constrained, was, false, &known),
              ConstraintSolver::resolve(other, Mode::constrained, was));
    EXPECT_EQ(clipNamed(ConstraintSolver::resolve(other, Mode::constrained, was, false, &known), "y").durationFrames, 6)
        << "the protected clip gets its length back";
}

} // namespace
} // namespace oryn
