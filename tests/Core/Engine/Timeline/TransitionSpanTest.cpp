#include "Core/Engine/Timeline/TransitionSpan.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using test::clipAt;
using test::timelineOf;
using test::withSource;

Clip into(Clip clip, const char* type, qint64 frames, const char* alignment = "centered")
{
    TransitionEffect t;
    t.type = QString::fromLatin1(type);
    t.durationFrames = frames;
    t.alignment = QString::fromLatin1(alignment);
    clip.editDetails().transitionOut = t;
    return clip;
}

Clip gapAt(qint64 start, qint64 length)
{
    Clip gap = clipAt("gap", start, length);
    gap.type = NLEClipType::gap;
    gap.assetId.reset();
    return gap;
}

// Where a plan lays its one transition: first and last frame, the incoming clip
// ("" for black) and the type; first = -1 when there is none.
struct Laid {
    qint64 first = -1, last = -1;
    QString incoming, type;
    double firstProgress = -1;
    bool operator==(const Laid&) const = default;
};

Laid laid(const Timeline& timeline)
{
    const FramePlan plan = FramePlan::build(timeline);
    Laid out;
    for (qint64 f = 0; f < plan.lengthFrames(); ++f) {
        for (const FrameLayer& l : plan.layersAt(f)) {
            if (l.kind != FrameLayerKind::transition)
                continue;
            if (out.first < 0) {
                out.first = f;
                out.incoming = l.clipId;
                out.type = l.transitionType;
                out.firstProgress = l.progress;
            }
            out.last = f;
        }
    }
    return out;
}

// The incoming clip b starts 50 frames into its media, so either side has room.
TEST(TransitionSpan, EveryDrawnTypeIsLaidOverTheCutByTheSameRules)
{
    const Clip b = withSource(clipAt("b", 100, 100), 50, 150);
    Clip styled = b;
    Effect style;
    style.type = EffectTypeName::transition;
    style.parameters.insert(QStringLiteral("style"), CodableValue(QStringLiteral("wipe_left")));
    style.parameters.insert(QStringLiteral("duration_frames"), CodableValue(10.0));
    styled.editDetails().effects = {style};
    const struct {
        const char* name;
        Timeline timeline;
        Laid expected;
    } cases[] = {
        {"a wipe, centred",
         timelineOf({into(clipAt("a", 0, 100), "wipe_right", 20), b}),
         {90, 109, "b", "wipe_right", 0}},
        {"a page curl starting on the cut",
         timelineOf({into(clipAt("a", 0, 100), "page_curl", 20, "start_on_cut"), b}),
         {100, 119, "b", "page_curl", 0}},
        {"a dip ending on the cut",
         timelineOf({into(clipAt("a", 0, 100), "dip_black", 20, "end_on_cut"), b}),
         {80, 99, "b", "dip_black", 0}},
        {"an alignment outside the three counts as centred",
         timelineOf({into(clipAt("a", 0, 100), "push_left", 20, "sideways"), b}),
         {90, 109, "b", "push_left", 0}},
        {"a creator style's transition on the incoming clip",
         timelineOf({clipAt("a", 0, 100), styled}),
         {95, 104, "b", "wipe_left", 0}},
        {"at the timeline's end the outgoing clip goes into black before it ends",
         timelineOf({into(clipAt("a", 0, 100), "crossfade", 20)}),
         {80, 99, "", "crossfade", 0}},
        {"into a gap: centred, the outgoing clip plays on over the gap",
         timelineOf(
             {into(clipAt("a", 0, 100), "iris_in", 20), gapAt(100, 30), withSource(clipAt("c", 130, 50), 0, 50)}),
         {90, 109, "", "iris_in", 0}},
        {"a short gap gives what it has",
         timelineOf(
             {into(clipAt("a", 0, 100), "fade_white", 20), gapAt(100, 4), withSource(clipAt("c", 104, 50), 0, 50)}),
         {84, 103, "", "fade_white", 0}},
        {"longer than both clips: each side gives what it has",
         timelineOf({into(clipAt("a", 0, 10), "wipe_up", 100), withSource(clipAt("b", 10, 10), 50, 60)}),
         {0, 19, "b", "wipe_up", 0}},
        {"zero length: a cut", timelineOf({into(clipAt("a", 0, 100), "wipe_right", 0), b}), {}},
        {"negative length: a cut", timelineOf({into(clipAt("a", 0, 100), "wipe_right", -20), b}), {}},
        {"the removal sentinel: a cut",
         timelineOf({into(clipAt("a", 0, 100), TransitionEffect::kRemoveType, 20), b}),
         {}},
        {"an unknown type: a cut", timelineOf({into(clipAt("a", 0, 100), "no_such_transition", 20), b}), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(laid(c.timeline), c.expected) << c.name;
    }
}

TEST(TransitionSpan, ShortMediaOnOneSideIsMadeUpByTheOther)
{
    TransitionEffect t;
    t.type = QStringLiteral("wipe_right");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* alignment;
        double length, roomBefore, roomAfter;
        double before, after;
        /// What neither side's media gives: the edge frames held.
        double heldBefore = 0, heldAfter = 0;
    } cases[] = {
        {"centered", 20, 100, 100, 10, 10},
        {"centered", 20, 2, 100, 2, 18},
        {"centered", 20, 100, 3, 17, 3},
        {"centered", 20, 2, 3, 2, 3, 8, 7},
        {"start_on_cut", 20, 100, 5, 15, 5},
        {"end_on_cut", 20, 0, 100, 0, 20},
        {"centered", 20, inf, 0, 20, 0},
        {"centered", 20, nan, 100, 0, 20},
        {"centered", nan, 100, 100, 0, 0},
        {"centered", -5, 100, 100, 0, 0},
        // Two whole files: all of it held, split as aligned.
        {"centered", 20, 0, 0, 0, 0, 10, 10},
        {"centered", 13, 0, 0, 0, 0, 6, 7},
        {"start_on_cut", 20, 0, 0, 0, 0, 0, 20},
        {"end_on_cut", 20, 0, 0, 0, 0, 20, 0},
        {"end_on_cut", 20, 0, 5, 0, 5, 15, 0},
        {"centered", 20, nan, nan, 0, 0, 10, 10},
    };
    for (const auto& c : cases) {
        t.alignment = QString::fromLatin1(c.alignment);
        const TransitionSpan span = TransitionSpan::split(t, c.length, c.roomBefore, c.roomAfter);
        SCOPED_TRACE(testing::Message() << c.alignment << " " << c.length << " " << c.roomBefore << " " << c.roomAfter);
        EXPECT_DOUBLE_EQ(span.before, c.before);
        EXPECT_DOUBLE_EQ(span.after, c.after);
        EXPECT_DOUBLE_EQ(span.heldBefore, c.heldBefore);
        EXPECT_DOUBLE_EQ(span.heldAfter, c.heldAfter);
        if (std::isfinite(c.length) && c.length > 0) {
            EXPECT_DOUBLE_EQ(span.pictureBefore() + span.pictureAfter(), c.length) << "the picture covers its length";
        }
    }
}

} // namespace
} // namespace oryn
