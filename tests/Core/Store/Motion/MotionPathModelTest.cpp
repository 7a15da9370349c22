// The motion path panel's model: adding, deleting and editing keyframes, and an
// Apply that says it changed no clip.
#include "Core/Store/Motion/MotionPathModel.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// Walks one model from empty through adding, editing and deleting back to empty; later checks
// depend on the keyframes and the selection left by earlier ones.
TEST(MotionPath, KeyframesAreAddedAtTheCentreAndDeletingSelectsTheFirst)
{
    MotionPathModel model;
    EXPECT_TRUE(model.keyframes().isEmpty());
    EXPECT_FALSE(model.sel());
    EXPECT_TRUE(model.showPath());
    EXPECT_FALSE(model.loopPath());
    // statusText() gives the count even when nothing has happened, while status() holds the last
    // message and stays empty until an action sets one.
    EXPECT_EQ(model.statusText(), u"0 keyframes"_s);

    model.deleteSelected();
    EXPECT_TRUE(model.status().isEmpty()) << "nothing to delete: nothing said";

    model.addKeyframe();
    // Has to stop the test on failure, because sel() is dereferenced next.
    ASSERT_TRUE(model.sel());
    EXPECT_EQ(model.sel()->timePercent, 0.5);
    EXPECT_EQ(model.sel()->scale, 1.0);
    EXPECT_EQ(model.sel()->easing, EasingType::easeBoth);
    EXPECT_EQ(model.status(), u"Added keyframe"_s);
    model.addKeyframe();
    model.addKeyframe();
    ASSERT_EQ(model.keyframes().size(), 3);
    EXPECT_EQ(*model.selected(), model.keyframes()[2].id) << "the newest is last and selected";

    // Only the named field of the selected keyframe changes.
    model.updateSelected(&MotionKeyframe::x, 0.75);
    model.updateSelected(&MotionKeyframe::rotation, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(model.keyframes()[2].x, 0.75);
    EXPECT_EQ(model.keyframes()[2].rotation, 0);
    EXPECT_EQ(model.keyframes()[1].x, 0);
    model.updateSelectedEasing(EasingType::bezier);
    EXPECT_EQ(model.keyframes()[2].easing, EasingType::bezier);

    // Copied before the deletion, since the list changes underneath. Removing the middle one of
    // three leaves the first and the last, and the first becomes selected.
    const QString first = model.keyframes()[0].id;
    model.setSelected(model.keyframes()[1].id);
    model.deleteSelected();
    EXPECT_EQ(model.keyframes().size(), 2);
    EXPECT_EQ(model.selected(), first) << "the first keyframe, not a neighbour";
    EXPECT_EQ(model.status(), u"Keyframe deleted"_s);

    model.apply();
    EXPECT_EQ(
        model.status(),
        u"Motion path (2 keyframes) kept in this panel; no clip was changed: clips do not take these settings."_s);
    EXPECT_EQ(model.keyframes().size(), 2);

    // The second call needs no new selection: the first deletion selects the remaining keyframe,
    // and only an empty list leaves nothing selected.
    model.deleteSelected();
    model.deleteSelected();
    EXPECT_TRUE(model.keyframes().isEmpty());
    EXPECT_FALSE(model.selected());
    // Without a selection an edit is ignored and creates no keyframe.
    model.updateSelected(&MotionKeyframe::x, 1);
    EXPECT_TRUE(model.keyframes().isEmpty());

    // Names are matched character by character, so both the accent and the capitals count.
    EXPECT_TRUE(enumFromRaw<EasingType>(u"Bézier"_s));
    EXPECT_TRUE(enumFromRaw<EasingType>(u"Ease Both"_s));
    EXPECT_FALSE(enumFromRaw<EasingType>(u"Bezier"_s));
    EXPECT_FALSE(enumFromRaw<EasingType>(u"ease both"_s));
}

} // namespace
} // namespace oryn
