/*
 * Checks the motion arithmetic of TitleAnimator as plain numbers, without drawing a title. The
 * easing curves are tested directly. The other tests copy a catalogue preset into settings with
 * fromPreset, build an animator from them and ask stateAt for the state of one unit, given its
 * index, the unit count, the time and the clip length in seconds. Offsets are small fractions and
 * rotation is in degrees.
 */
#include "Core/Engine/Picture/TitleAnimator.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Engine/Picture/TitleAnimationNode.h"
#include "Core/Engine/Picture/WorkingFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

// Copies the timing and direction of the named catalogue preset into settings. Strength is not
// copied and keeps its default, which is why tests set it afterwards.
TitleAnimationSettings fromPreset(const char* name)
{
    for (const TitleAnimationPreset& p : TitleAnimationPreset::catalogue()) {
        if (p.name == QLatin1String(name)) {
            TitleAnimationSettings s;
            s.presetID = p.id;
            s.duration = p.duration;
            s.easing = p.easing;
            s.stagger = p.stagger;
            s.direction = p.direction;
            s.trigger = p.trigger;
            return s;
        }
    }
    // A misspelt name marks the test as failed but does not stop it; the caller goes on with
    // default settings.
    ADD_FAILURE() << name;
    return {};
}

TEST(TitleAnimator, EasingsRunFromZeroToOne)
{
    // Both spellings of the curve names are covered, and a name that is not known must still give
    // a curve from 0 to 1.
    for (const char* name : {"ease", "linear", "spring", "bounce", "Ease In", "Ease Out", "Ease In Out", "Linear",
                             "Spring", "Bounce", "unknown"}) {
        EXPECT_DOUBLE_EQ(TitleAnimator::ease(QString::fromLatin1(name), 0), 0) << name;
        EXPECT_NEAR(TitleAnimator::ease(QString::fromLatin1(name), 1), 1, 1e-9) << name;
        EXPECT_TRUE(std::isfinite(TitleAnimator::ease(QString::fromLatin1(name), std::nan("")))) << name;
    }
    // This is t²(3 - 2t): 0.0625 × 2.5 = 0.15625, the same opacity the fade cases below expect a
    // quarter of the way in.
    EXPECT_DOUBLE_EQ(TitleAnimator::ease(QStringLiteral("ease"), 0.25), 0.25 * 0.25 * (3 - 0.5));
    EXPECT_DOUBLE_EQ(TitleAnimator::ease(QStringLiteral("Ease In"), 0.5), 0.25);
    EXPECT_GT(TitleAnimator::ease(QStringLiteral("spring"), 0.4), 1.0) << "a spring overshoots";
}

TEST(TitleAnimator, PresetsBecomeMotions)
{
    // Fields left out of an expected state keep their resting defaults, so {} means the title
    // stands unchanged. Fade Out mirrors Fade In from the clip's end: 3.875 s is 0.125 s before
    // the end, and gives the same 0.15625.
    const struct {
        const char* preset;
        double seconds, clip;
        TitleUnitState expected;
    } cases[] = {
        {"Fade In", 0, 4, {.opacity = 0}},
        {"Fade In", 0.125, 4, {.opacity = 0.15625}},
        {"Fade In", 0.5, 4, {}},
        {"Fade Out", 3.5, 4, {}},
        {"Fade Out", 3.875, 4, {.opacity = 0.15625}},
        {"Slide Up In", 0, 4, {.opacity = 0, .dy = 0.1}},
        {"Slide Up In", 0.4, 4, {}},
        {"Slide Down Out", 4, 4, {.opacity = 0, .dy = 0.1}},
        {"Slide Left", 0, 4, {.opacity = 0, .dx = 0.1}},
        {"Rotate In", 0, 4, {.opacity = 0, .rotation = -90}},
        {"Spin Loop", 1, 4, {.rotation = 180}},
        {"Spin Loop", 3, 4, {.rotation = 180}},
        {"Blur Focus In", 0, 4, {.opacity = 0, .blur = 0.02}},
        {"Pop Scale", 0, 4, {.opacity = 0, .scale = 0}},
    };
    for (const auto& c : cases) {
        const TitleUnitState s = TitleAnimator::of(fromPreset(c.preset)).stateAt(0, 1, c.seconds, c.clip);
        SCOPED_TRACE(std::string(c.preset) + " at " + std::to_string(c.seconds));
        EXPECT_NEAR(s.opacity, c.expected.opacity, 1e-9);
        EXPECT_NEAR(s.dx, c.expected.dx, 1e-9);
        EXPECT_NEAR(s.dy, c.expected.dy, 1e-9);
        EXPECT_NEAR(s.scale, c.expected.scale, 1e-9);
        EXPECT_NEAR(s.rotation, c.expected.rotation, 1e-9);
        EXPECT_NEAR(s.blur, c.expected.blur, 1e-9);
    }
    // Strength scales the travel; the loop repeats every two seconds.
    TitleAnimationSettings strong = fromPreset("Slide Up In");
    strong.strength = 2;
    EXPECT_NEAR(TitleAnimator::of(strong).stateAt(0, 1, 0, 4).dy, 0.2, 1e-9);
    const TitleAnimator loop = TitleAnimator::of(fromPreset("Spin Loop"));
    // A clip of 10 s keeps t + 4, at most 5.9, inside the clip, so its end plays no part.
    for (double t : {0.3, 0.7, 1.9})
        EXPECT_NEAR(loop.stateAt(0, 1, t, 10).rotation, loop.stateAt(0, 1, t + 4, 10).rotation, 1e-9) << t;
}

// "Typewriter" reveals one character per 0.05 s: k characters after k steps.
TEST(TitleAnimator, TypewriterShowsExactlyKCharactersAtTheKthStep)
{
    const TitleAnimator typing = TitleAnimator::of(fromPreset("Typewriter"));
    ASSERT_EQ(typing.units(), TitleUnitKind::character);
    const qsizetype count = 12;
    for (int k = 0; k <= 12; ++k) {
        // The extra microsecond puts the time just past the step, since k × 0.05 may round to
        // slightly below it. At k = 0 nothing is visible yet, and at k = 12 the whole text is.
        const double t = k * 0.05 + 1e-6;
        int visible = 0;
        for (qsizetype i = 0; i < count; ++i)
            visible += typing.stateAt(i, count, t, 10).opacity > 0 ? 1 : 0;
        EXPECT_EQ(visible, k) << "step " << k;
    }
}

TEST(TitleAnimator, BadSettingsStayBounded)
{
    TitleAnimationSettings s = fromPreset("Slide Up In");
    s.duration = std::numeric_limits<double>::quiet_NaN();
    s.strength = std::numeric_limits<double>::infinity();
    s.stagger = -3;
    const TitleAnimator a = TitleAnimator::of(s);
    for (double t : {-1.0, 0.0, 0.2, 1e12, std::nan("")}) {
        // Unit 3 of 2 is out of range on purpose, and the clip length is not a number, on top of
        // the broken settings.
        const TitleUnitState st = a.stateAt(3, 2, t, std::nan(""));
        for (double v : {st.opacity, st.dx, st.dy, st.scale, st.rotation, st.blur})
            EXPECT_TRUE(std::isfinite(v)) << t;
        // Infinite strength must be capped: the normal travel is 0.1, so the bound permits ten
        // times that.
        EXPECT_LE(std::abs(st.dy), 1.0);
    }
}

} // namespace
} // namespace oryn
