#include "Core/Engine/Timeline/KeyframeToggle.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/Timeline/Clip.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip movedClip()
{
    Clip clip;
    clip.id = QStringLiteral("a");
    clip.durationFrames = 100;
    clip.editDetails().transform.positionX = 0.25;
    clip.editDetails().transform.positionY = -0.5;
    return clip;
}

// The inspector's position diamond keys both axes at once, as they show at the
// frame; a second toggle at the same frame takes the keyframe away again.
TEST(KeyframeToggle, PositionKeysThePairShownAndASecondToggleRemovesIt)
{
    Clip clip = movedClip();
    KeyframeToggle::toggle(clip, QStringLiteral("position"), 10);
    ASSERT_EQ(clip.details().effects.size(), 1);
    const Effect& motion = clip.details().effects.first();
    EXPECT_EQ(motion.type, EffectTypeName::transform);
    ASSERT_EQ(motion.keyframes.size(), 1);
    EXPECT_EQ(motion.keyframes.first().frame, 10);
    EXPECT_EQ(motion.keyframes.first().value,
              CodableValue(CodableValue::Object{{QStringLiteral("x"), CodableValue(0.25)},
                                                {QStringLiteral("y"), CodableValue(-0.5)}}));

    KeyframeToggle::toggle(clip, QStringLiteral("position"), 10);
    EXPECT_TRUE(clip.details().effects.first().keyframes.isEmpty());
    EXPECT_EQ(KeyframeToggle::undoName(QStringLiteral("position")), QStringLiteral("Toggle Keyframe: position"));
}

TEST(KeyframeToggle, ANewKeyframeBetweenTwoHoldsTheValueShownThere)
{
    Clip clip = movedClip();
    KeyframeToggle::toggle(clip, QStringLiteral("positionX"), 0);
    Effect& motion = clip.editDetails().effects.first();
    motion.keyframes.first().value = CodableValue(0.0);
    Keyframe later = motion.keyframes.first();
    later.id = QStringLiteral("k2");
    later.frame = 40;
    later.value = CodableValue(1.0);
    motion.keyframes.append(later);
    KeyframeToggle::toggle(clip, QStringLiteral("positionX"), 10);
    ASSERT_EQ(clip.details().effects.first().keyframes.size(), 3);
    EXPECT_EQ(clip.details().effects.first().keyframes.last().value, CodableValue(0.25));
}

} // namespace
} // namespace oryn
