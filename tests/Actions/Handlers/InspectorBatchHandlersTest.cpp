/*
 * Runs the batch inspector handlers on a set of selected clips and checks that each accepted value
 * becomes a single undo step. A table holds the selection, the call, the expected step name and
 * status, and an optional look at the clips afterwards. The loop rebuilds the timeline before each
 * case, so no case sees the edits or undo history of another. Rejected values must leave the
 * timeline equal to its earlier snapshot.
 */
#include "App/Editor/InspectorBatchHandlers.h"
#include "Actions/HandlerTableFixture.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <functional>
#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// This fixture has the same name as the handler class it tests, so calls to the handlers are
// written with the oryn:: prefix.
class InspectorBatchHandlers : public HandlerTableTest {
public:
    void SetUp() override
    {
        HandlerTableTest::SetUp();
        reset();
    }
    // Clip a gets non-default audio and a grade with values that a batch edit must not lose, b is
    // reversed so that a lost direction would show, and c is plain, with no grade effect.
    void reset()
    {
        Clip a = clip(u"a"_s, 0, 60);
        a.editDetails().audio.volume = 1.6;
        a.editDetails().audio.pan = -0.4;
        a.editDetails().audio.fadeInFrames = 12;
        Effect grade;
        grade.id = u"g"_s;
        grade.type = EffectTypeName::colorGrade;
        grade.enabled = true;
        for (const auto& [key, value] :
             {std::pair{"brightness", 0.2}, {"highlights", -0.3}, {"shadows", 0.1}, {"hue", 15.0}, {"exposure", 0.5}})
            grade.parameters.insert(QString::fromLatin1(key), CodableValue(value));
        a.editDetails().effects = {grade};
        Clip b = clip(u"b"_s, 60, 60);
        b.editDetails().reversed = true;
        b.editDetails().speed = 1.0;
        open(timeline(u"T"_s, {a, b, clip(u"c"_s, 120, 60)}, {connected(u"k"_s, 10, 20, u"a"_s)}));
    }
};

// Reads from the first color grade effect on the clip. A missing effect, a missing key and a
// stored 0 all come back as 0.0, so the checks in this file expect non-zero values.
double parameter(const Clip& clip, const char* key)
{
    for (const Effect& e : clip.details().effects)
        if (e.type == EffectTypeName::colorGrade)
            return CodableNumber::of(e.parameters.value(QString::fromLatin1(key))).value_or(0.0);
    return 0.0;
}

TEST_F(InspectorBatchHandlers, EachValueReachesEverySelectedClipAsOneNamedStep)
{
    using Handler = std::function<void(const PanelApplyContext&)>;
    using Check = std::function<void(InspectorBatchHandlers&)>;
    // Captured by value in the lambdas that pass it as input.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        QSet<QString> selection;
        Handler run;
        QString undoName; ///< empty: no step
        std::optional<Status> status;
        Check check;
    };
    // An empty step name marks a refused call. Speeds are named as percentages cut to whole
    // numbers: 0.333 gives 33.3 and so 33%. 1e300 is finite but its percentage is far outside any
    // integer range, so it is refused along with NaN, infinity and negative speeds.
    const Case cases[] = {
        {"volume keeps pan and fades",
         {u"a"_s, u"b"_s, u"c"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchVolume(c, 0.5); },
         u"Batch Volume"_s,
         std::nullopt,
         [](auto& t) {
             for (const auto* id : {"a", "b", "c"})
                 EXPECT_DOUBLE_EQ(t.clipNow(QString::fromLatin1(id)).details().audio.volume, 0.5) << id;
             // Pan and fade share the audio settings with volume, so writing a fresh settings
             // value instead of changing one member would reset them.
             EXPECT_DOUBLE_EQ(t.clipNow(u"a"_s).details().audio.pan, -0.4);
             EXPECT_EQ(t.clipNow(u"a"_s).details().audio.fadeInFrames, 12);
         }},
        {"grade keeps the values the batch inspector does not show",
         {u"a"_s, u"c"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchColorGrade(c, 1.0, 1.2, 0.8); },
         u"Batch Color Grade"_s,
         Status{u"Color grade applied to 2 clips."_s, WorkspaceActionTone::success},
         [](auto& t) {
             const Clip a = t.clipNow(u"a"_s);
             // Exposure was 0.5 and is overwritten. Contrast and saturation were not in the effect
             // and must be added.
             EXPECT_DOUBLE_EQ(parameter(a, "exposure"), 1.0);
             EXPECT_DOUBLE_EQ(parameter(a, "contrast"), 1.2);
             EXPECT_DOUBLE_EQ(parameter(a, "saturation"), 0.8);
             // From here on the values come from reset(): the handler has to merge into the stored
             // parameters rather than replace them.
             EXPECT_DOUBLE_EQ(parameter(a, "brightness"), 0.2);
             EXPECT_DOUBLE_EQ(parameter(a, "highlights"), -0.3);
             EXPECT_DOUBLE_EQ(parameter(a, "shadows"), 0.1);
             EXPECT_DOUBLE_EQ(parameter(a, "hue"), 15.0);
             // Clip c had no grade, so the handler must have created one for it.
             EXPECT_DOUBLE_EQ(parameter(t.clipNow(u"c"_s), "exposure"), 1.0);
         }},
        {"grade counts a deleted id in the message",
         {u"a"_s, u"gone"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchColorGrade(c, 1.0, 1.0, 1.0); },
         u"Batch Color Grade"_s,
         Status{u"Color grade applied to 2 clips."_s, WorkspaceActionTone::success},
         [](auto& t) { EXPECT_DOUBLE_EQ(parameter(t.clipNow(u"a"_s), "exposure"), 1.0); }},
        {"speed 2.0",
         {u"b"_s, u"c"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchSpeed(c, 2.0); },
         u"Batch Speed 200%"_s,
         std::nullopt,
         [](auto& t) {
             EXPECT_EQ(t.clipNow(u"c"_s).details().speed, 2.0);
             // Clip b was reversed before; the batch speed carries no direction and must not clear
             // that flag.
             EXPECT_EQ(t.clipNow(u"b"_s).details().reversed, true) << "direction kept";
         }},
        {"speed 0.333 cuts toward zero",
         {u"c"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchSpeed(c, 0.333); },
         u"Batch Speed 33%"_s,
         std::nullopt,
         {}},
        {"speed 1.0 is a percentage too",
         {u"c"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchSpeed(c, 1.0); },
         u"Batch Speed 100%"_s,
         std::nullopt,
         {}},
        {"rating 5",
         {u"a"_s, u"b"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchRating(c, 5); },
         u"Batch Rating: 5 Stars"_s,
         std::nullopt,
         [](auto& t) { EXPECT_EQ(t.clipNow(u"b"_s).details().rating, 5); }},
        {"rating 1 says one star",
         {u"a"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchRating(c, 1); },
         u"Batch Rating: 1 Star"_s,
         std::nullopt,
         {}},
        {"label",
         {u"a"_s, u"c"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchColorLabel(c, u"red"_s); },
         u"Batch Color Label"_s,
         std::nullopt,
         [](auto& t) { EXPECT_EQ(t.clipNow(u"c"_s).details().colorLabel, u"red"_s); }},
        {"empty selection",
         {},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchVolume(c, 0.5); },
         {},
         std::nullopt,
         {}},
        {"NaN volume",
         {u"a"_s},
         [nan](auto& c) { oryn::InspectorBatchHandlers::handleBatchVolume(c, nan); },
         {},
         std::nullopt,
         {}},
        {"infinite speed",
         {u"a"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchSpeed(c, std::numeric_limits<double>::infinity()); },
         {},
         std::nullopt,
         {}},
        {"speed beyond the percentage range",
         {u"a"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchSpeed(c, 1e300); },
         {},
         std::nullopt,
         {}},
        {"negative speed",
         {u"a"_s},
         [](auto& c) { oryn::InspectorBatchHandlers::handleBatchSpeed(c, -1.0); },
         {},
         std::nullopt,
         {}},
        {"NaN grade",
         {u"a"_s},
         [nan](auto& c) { oryn::InspectorBatchHandlers::handleBatchColorGrade(c, nan, 1, 1); },
         {},
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        reset();
        // reset() leaves the statuses alone, so they are cleared here; otherwise lastStatus()
        // could report the message of an earlier case.
        statuses.clear();
        store->setSelectedClipIDs(c.selection);
        const Timeline before = now();
        // The inspector clip is c in each case, even where c is not selected. The empty selection
        // case therefore shows that the handlers act on the selection and do not fall back to the
        // inspector clip.
        c.run(context(u"c"_s));
        if (c.undoName.isEmpty()) {
            EXPECT_EQ(steps(), 0) << c.name;
            EXPECT_EQ(now(), before) << c.name;
        } else {
            EXPECT_EQ(steps(), 1) << c.name;
            EXPECT_EQ(lastStep(), c.undoName) << c.name;
            EXPECT_FALSE(lastStepIsAI()) << c.name;
        }
        EXPECT_EQ(lastStatus(), c.status) << c.name;
        EXPECT_TRUE(closed.isEmpty()) << c.name;
        // Cases without a check hold an empty std::function, and calling that would throw.
        if (c.check)
            c.check(*this);
        if (!c.undoName.isEmpty())
            expectRoundTrip(before, c.name);
    }
}

// Covers both kinds of handler: the grade, which reports a status on success, and the volume,
// which reports none. Without a timeline both stay silent.
TEST_F(InspectorBatchHandlers, NoTimelineDoesNothing)
{
    openNothing();
    oryn::InspectorBatchHandlers::handleBatchColorGrade(context(), 1, 1, 1);
    oryn::InspectorBatchHandlers::handleBatchVolume(context(), 1);
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(steps(), 0);
}

} // namespace
} // namespace oryn::test
