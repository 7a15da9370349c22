/*
 * Exercises the handlers that take a report from one inspector control and apply it to the
 * inspector's clip. A table covers speed, audio, equalizer, enhancement and curves, with the undo
 * name each call must leave or none where the input is refused. A second test repeats a call on
 * the same clip and then names a clip that does not exist. Having no inspector clip is passed over
 * in silence, while an id that is gone from the timeline is reported as blocked.
 */
#include "Actions/Handlers/InspectorPropertyHandlers.h"
#include "Actions/HandlerTableFixture.h"
#include "Core/Models/Color/CurveAdjustment.h"
#include "Core/Models/Color/HSLCurveAdjustment.h"

#include <functional>
#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using H = oryn::InspectorPropertyHandlers;

// The pointer leads into the clip's own effects list, so the clip must outlive it and stay
// unchanged while it is used. Returns nullptr when no effect has that type.
const Effect* ofType(const Clip& clip, const QString& type)
{
    for (const Effect& e : clip.details().effects)
        if (e.type.name() == type)
            return &e;
    return nullptr;
}

// There is no SetUp here that builds a timeline, so a test has to call reset() before it uses one.
class InspectorPropertyHandlers : public HandlerTableTest {
public:
    // The pan of 0.3 is there to be lost: replacing the audio settings as a whole must bring it
    // back to the default.
    void reset()
    {
        Clip a = clip(u"a"_s, 0, 120);
        a.editDetails().audio.pan = 0.3;
        open(timeline(u"T"_s, {a, clip(u"b"_s, 120, 60)}));
        statuses.clear();
    }
};

TEST_F(InspectorPropertyHandlers, EachReportIsOneStepNamedByItsCommand)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Check = std::function<void(const Clip&)>;
    struct Case {
        const char* name;
        QString inspector;
        std::function<void(const PanelApplyContext&)> run;
        QString undoName; ///< empty: no step
        Check check;
    };
    // Sets only the volume, so its pan keeps the default that the check expects as 0.0.
    AudioSettings quiet;
    quiet.volume = 0.25;
    AudioSettings broken;
    broken.volume = nan;
    // The speed step is named by value and direction: 1.0 forward is "Normal Speed", 1.5 is
    // "150%", and 1.0 reversed is "100%" with an arrow. Non-finite numbers and a speed of zero are
    // refused without a step or a status, even when only one of five equalizer bands is bad.
    const Case cases[] = {
        {"normal speed", u"a"_s, [](auto& c) { H::speed(c, 1.0, false); }, u"Normal Speed"_s, {}},
        {"speed 1.5", u"a"_s, [](auto& c) { H::speed(c, 1.5, false); }, u"150%"_s,
         [](const Clip& a) { EXPECT_EQ(a.details().speed, 1.5); }},
        {"reversed normal speed", u"a"_s, [](auto& c) { H::speed(c, 1.0, true); }, u"100% \u27F5"_s,
         [](const Clip& a) { EXPECT_EQ(a.details().reversed, true); }},
        {"NaN speed", u"a"_s, [nan](auto& c) { H::speed(c, nan, false); }, {}, {}},
        {"zero speed", u"a"_s, [](auto& c) { H::speed(c, 0.0, false); }, {}, {}},
        {"audio replaced whole", u"a"_s, [quiet](auto& c) { H::audio(c, quiet); }, u"Audio"_s,
         [](const Clip& a) {
             EXPECT_EQ(a.details().audio.volume, 0.25);
             EXPECT_EQ(a.details().audio.pan, 0.0);
         }},
        {"audio with NaN volume", u"a"_s, [broken](auto& c) { H::audio(c, broken); }, {}, {}},
        {"equalizer", u"a"_s, [](auto& c) { H::equalizer(c, 1, 2, 3, 4, 5); }, u"Equalizer"_s, {}},
        {"equalizer with infinity",
         u"a"_s,
         [](auto& c) { H::equalizer(c, 1, 2, std::numeric_limits<double>::infinity(), 4, 5); },
         {},
         {}},
        {"enhance adds one effect", u"a"_s, [](auto& c) { H::audioEnhance(c, 0.4, 0.2, false); }, u"Audio Enhance"_s,
         [](const Clip& a) {
             const Effect* e = ofType(a, u"ai_audio_enhance"_s);
             ASSERT_NE(e, nullptr);
             // The effect id is built from the clip id, here a.
             EXPECT_EQ(e->id, u"audio_enhance_a"_s);
             // The false passed as the last argument is stored as the number 0.0, not as a
             // boolean.
             EXPECT_EQ(e->parameters.value(u"loudness_enhance"_s), CodableValue(0.0));
             EXPECT_EQ(e->parameters.value(u"noise_removal"_s), CodableValue(0.4));
         }},
        {"curves", u"a"_s, [](auto& c) { H::curves(c, CurveAdjustment{}); }, u"Color Curves"_s, {}},
        {"hue/sat curves", u"a"_s, [](auto& c) { H::hslCurves(c, HSLCurveAdjustment{}); }, u"Hue/Sat Curves"_s, {}},
        {"no inspector clip", {}, [](auto& c) { H::audioEnhance(c, 0.4, 0.2, true); }, {}, {}},
    };
    for (const Case& c : cases) {
        reset();
        // Snapshot for both outcomes: a refused call must leave the timeline equal to it, and an
        // accepted one is round-tripped against it.
        const Timeline before = now();
        c.run(context(c.inspector));
        EXPECT_EQ(steps(), c.undoName.isEmpty() ? 0 : 1) << c.name;
        if (!c.undoName.isEmpty()) {
            EXPECT_EQ(lastStep(), c.undoName) << c.name;
            EXPECT_FALSE(lastStepIsAI()) << c.name;
            expectRoundTrip(before, c.name);
        } else {
            EXPECT_EQ(now(), before) << c.name;
        }
        EXPECT_TRUE(statuses.isEmpty()) << c.name;
        if (c.check)
            c.check(clipNow(u"a"_s));
    }
}

TEST_F(InspectorPropertyHandlers, EnhancementUpdatesItsOneEffectAndAGoneClipIsRefused)
{
    reset();
    H::audioEnhance(context(u"a"_s), 0.4, 0.2, true);
    // The second call must find the effect added by the first and change it, so noise removal goes
    // from 0.4 to 0.9 with one effect in the list, though each call is its own undo step.
    H::audioEnhance(context(u"a"_s), 0.9, 0.1, true);
    const Clip a = clipNow(u"a"_s);
    ASSERT_EQ(a.details().effects.size(), 1);
    EXPECT_EQ(a.details().effects[0].parameters.value(u"noise_removal"_s), CodableValue(0.9));
    EXPECT_EQ(steps(), 2);

    // An id was given but no clip has it, so the user is told, unlike the case of no id at all.
    H::speed(context(u"gone"_s), 2.0, false);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(lastStatus(), (Status{u"That clip is no longer in the timeline."_s, WorkspaceActionTone::blocked}));
}

} // namespace
} // namespace oryn::test
