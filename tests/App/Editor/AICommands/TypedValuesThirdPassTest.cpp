// Every command that takes a value, crossed with the ways a value is typed
// (digits, words, signs, decimals, exponents, units, timecode, ranges, counts):
// each phrasing either lands exactly what was typed, named as typed in its toast
// and its undo step, or refuses naming the range or the missing part, and then
// changes nothing. No default, clamp or rounding stands in silently.

#include "AITruthFixture.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "ToastClipNames.h"

#include <cmath>
#include <functional>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// Fixture shared by the tests that need a project. Unlike the claims test, which only asks the
// router's table, they run commands against an open timeline.
class TypedValuesThirdPass : public test::AITruthTest {
protected:
    // Set before any test body runs, so no command can go out while the health route still has
    // another answer.
    TypedValuesThirdPass()
    {
        // No language model: every reading here is the editor's own.
        server.route("GET", "/health", LoopbackResponse{.status = 503});
    }
};

/// What an applied phrasing must leave, read from the store after it.
using Check = std::function<void(test::AITruthTest&, const Timeline& before, const Timeline& after)>;

// Filled by position, with unused trailing members left out. A refusal gives a command and a
// message; an applied edit adds a step and a check; a "go to" skips both with `{}` and gives the
// playhead. An empty message means that the text is not compared, as in the trim rows.
struct Case {
    QString command;
    /// The toast's message, exactly.
    QString message;
    /// The one AI-marked undo step; empty: none, and the timeline is unchanged.
    QString step;
    // Called only when `step` is set, so each row with a step must supply one: calling an empty
    // `std::function` throws.
    Check check;
    /// A selection made before the command.
    QString selected;
    /// Where the playhead must end; none: where it was.
    std::optional<qint64> playhead;
};

// Looks a clip up in the snapshot it is given, not in the live store, so checks can compare the
// timeline before and after. If the id is in neither list, the result is a default Clip with an
// empty id, which `removedOnly` uses as its sign that the clip is gone.
Clip clipIn(const Timeline& t, const QString& id)
{
    for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
        for (const Clip& c : *list)
            if (c.id == id)
                return c;
    return {};
}

// Builds a check that one clip has the given speed and that the other storyline clips still play
// at 1.0.
Check speedOf(const QString& id, double speed)
{
    // Captures by value because the check runs long after this function has returned. References
    // to `id` and `speed` would dangle by then.
    return [=](test::AITruthTest&, const Timeline& before, const Timeline& after) {
        for (const Clip& c : before.primaryStoryline)
            EXPECT_EQ(clipIn(after, c.id).details().speed.value_or(1.0), c.id == id ? speed : 1.0)
                << c.id.toStdString();
    };
}

// The volume is a linear gain, not decibels: 1.0 is 0 dB, and -6 dB is 10^(-6/20), about 0.501.
// Callers convert before they pass it in.
Check volumeOf(const QString& id, double volume)
{
    return [=](test::AITruthTest&, const Timeline& before, const Timeline& after) {
        // Allows for the last bits of rounding, since the expected gain comes out of `std::pow`
        // and need not match the stored one bit for bit.
        for (const Clip& c : before.primaryStoryline)
            EXPECT_DOUBLE_EQ(clipIn(after, c.id).details().audio.volume, c.id == id ? volume : 1.0)
                << c.id.toStdString();
    };
}

// Checks that all the copies sit directly behind the original, one after the other, and that
// nothing else was added to the storyline.
Check copiesOf(const QString& id, qsizetype copies)
{
    return [=](test::AITruthTest&, const Timeline& before, const Timeline& after) {
        // A fatal failure here leaves only this lambda, not the test that called it. It is allowed
        // because the lambda returns void, and it keeps the indexing below from running on a list
        // of the wrong size.
        ASSERT_EQ(after.primaryStoryline.size(), before.primaryStoryline.size() + copies);
        // Read from the earlier snapshot, so the expected positions do not depend on what the
        // command did to the original.
        const Clip original = clipIn(before, id);
        qsizetype at = 0;
        // Stops at the original by its id. It relies on the clip still being in the edited
        // storyline.
        while (after.primaryStoryline.at(at).id != id)
            ++at;
        // Starts at 1 because position `at` is the original itself. For a 60-frame clip at frame
        // 60, three copies must start at frames 120, 180 and 240.
        for (qsizetype k = 1; k <= copies; ++k) {
            const Clip& copy = after.primaryStoryline.at(at + k);
            EXPECT_EQ(copy.assetId, original.assetId);
            EXPECT_EQ(copy.timelineStartFrame, original.timelineStartFrame + original.durationFrames * k);
        }
    };
}

// Proves both that the named clip is protected and that no other storyline clip became so, which
// catches an ordinal that is off by one.
Check lockedOnly(const QString& id)
{
    return [=](test::AITruthTest&, const Timeline& before, const Timeline& after) {
        for (const Clip& c : before.primaryStoryline) {
            const Clip now = clipIn(after, c.id);
            // A clip without constraints counts as unlocked. The presence test has to come first,
            // as the second half dereferences them.
            EXPECT_EQ(now.details().constraints && now.details().constraints->protectedRegion, c.id == id)
                << c.id.toStdString();
        }
    };
}

// Expects the length in whole frames, on the named clip alone; the other storyline clips must have
// no fade-in.
Check fadeInOf(const QString& id, qint64 frames)
{
    return [=](test::AITruthTest&, const Timeline& before, const Timeline& after) {
        for (const Clip& c : before.primaryStoryline)
            EXPECT_EQ(clipIn(after, c.id).details().audio.fadeInFrames, c.id == id ? frames : 0) << c.id.toStdString();
    };
}

// Looks at the total length only, so it holds whichever clips the trim shortened. The earlier
// timeline is not needed, hence the unnamed parameter.
Check lengthOf(qint64 frames)
{
    return [=](test::AITruthTest&, const Timeline&, const Timeline& after) { EXPECT_EQ(after.durationFrames, frames); };
}

// Expects exactly one storyline clip to be gone.
Check removedOnly(const QString& id)
{
    return [=](test::AITruthTest&, const Timeline& before, const Timeline& after) {
        // An empty id is what `clipIn` gives for a clip it cannot find. The comparison therefore
        // fails both when the named clip survives and when another one vanishes.
        for (const Clip& c : before.primaryStoryline)
            EXPECT_EQ(clipIn(after, c.id).id.isEmpty(), c.id == id) << c.id.toStdString();
    };
}

/// The generated table: each value, each way of typing it, each command.
QList<Case> phrasings()
{
    // Each loop below crosses one command with many spellings of a value. The rows are
    // independent, so their order does not matter, and both tests that use the table build it
    // anew.
    QList<Case> cases;
    // Ends the refusals of "go to", where the playhead rather than the timeline is what must stay
    // put.
    const QString still = u"; the playhead did not move."_s;
    const QString nothing = u"; nothing was changed."_s;

    // ---- go to: 3 s is frame 90, 1.5 s frame 45 (30 fps, 8 s timeline).
    for (const char* three : {"3 seconds", "three seconds", "3s", "3 sec", "3 secs", "3.0 seconds", "3000 ms",
                              "3000 milliseconds", "3e3 ms", "0.05 minutes", "90 frames", "frame 90", "0:03",
                              "00:00:03:00", "00:00:03;00", "0:00:03", "ninety frames", "3 s"})
        cases << Case{u"go to "_s + QLatin1String(three), u"Playhead \u2192 00:00:03:00"_s, {}, {}, {}, 90};
    // Mixed units add up: 1 second 500 ms is 30 + 15 = 45 frames. In 00:00:01:15 the last field
    // counts frames, while in 0:01.5 the fraction is half a second, and .025 min is also 1.5
    // seconds. All of them must arrive at frame 45.
    for (const char* oneAndHalf : {"1.5 seconds", "one and a half seconds", "1500 ms", "45 frames", "0:01.5",
                                   "00:00:01:15", "1 second 500 ms", ".025 min"})
        cases << Case{u"go to "_s + QLatin1String(oneAndHalf), u"Playhead \u2192 00:00:01:15"_s, {}, {}, {}, 45};
    // Frame 95 is 3 × 30 + 5, shown as 00:00:03:05. Frames 0 and 240, the two ends of the
    // timeline, are both valid places to go.
    cases << Case{u"jump to frame 95"_s, u"Playhead \u2192 00:00:03:05"_s, {}, {}, {}, 95}
          << Case{u"seek 8 seconds"_s, u"Playhead \u2192 00:00:08:00"_s, {}, {}, {}, 240}
          << Case{u"go to 0 seconds"_s, u"Playhead \u2192 00:00:00:00"_s, {}, {}, {}, 0};
    // Each pair holds the typed text and the text the refusal shows: words become digits and the
    // typographic minus becomes a plain one, but the unit and the exponent stay as typed. The
    // first entry names `std::pair` so that the type of the list can be deduced. `fromUtf8` is
    // needed because the typographic minus takes several bytes.
    for (const auto& [typed, shown] : {std::pair{"-3 seconds", "-3 seconds"},
                                       {"minus 3 seconds", "-3 seconds"},
                                       {"minus three seconds", "-3 seconds"},
                                       {"negative three s", "-3 s"},
                                       {"\u22123 s", "-3 s"},
                                       {"-0:03", "-0:03"},
                                       {"frame -5", "frame -5"},
                                       {"-90 frames", "-90 frames"},
                                       {"-3e0 s", "-3e0 s"}})
        cases << Case{u"go to "_s + QString::fromUtf8(typed),
                      QString::fromUtf8(shown) + u" is before the start of the timeline"_s + still};
    // These contain no spelled numbers, so the refusal repeats them unchanged. 241 frames is the
    // closest miss, one past the end at 240, and 8.5 s is frame 255.
    for (const char* past : {"1:30", "9 seconds", "frame 300", "00:00:09:00", "2 minutes", "8.5 s", "9000 ms", "1 hour",
                             "241 frames", "1e3 seconds"})
        cases << Case{u"go to "_s + QLatin1String(past),
                      QLatin1String(past) + u" is past the end of the timeline (00:00:08:00)"_s + still};
    // A range is refused rather than cut down to either end or its middle, and the message quotes
    // it exactly as typed.
    for (const char* range : {"1 to 2 seconds", "between 1 and 2 seconds", "1-2 seconds", "1 s to 2 s"})
        cases << Case{u"go to "_s + QLatin1String(range),
                      u"\u201C"_s + QLatin1String(range) + u"\u201D is a range; name one time"_s + still};
    // At 30 fps the frame field ends at 29, so 45 frames is refused and not carried over into
    // 00:00:04:15. In the same way 1:75 is not turned into 2:15.
    cases << Case{u"go to 2 seconds and 3 seconds"_s,
                  u"The command names two times (2 seconds and 3 seconds); name one"_s + still}
          << Case{u"go to 00:00:03:45"_s, u"00:00:03:45 is not a timecode at 30 fps: frames run 00 to 29"_s + still}
          << Case{u"go to 1:75"_s, u"1:75 is not a time (minutes and seconds run 0 to 59)"_s + still};
    // A bare number has no unit, so 10 could mean seconds or frames. The refusal asks for a time
    // instead of choosing one.
    for (const char* missing : {"go to 10", "go to the intro", "seek ten"})
        cases << Case{QLatin1String(missing),
                      u"Name a time to go to, such as \u201C1:30\u201D, \u201C45 seconds\u201D or \u201Cframe "
                      u"90\u201D"_s
                          + still};

    // ---- trim: 5 s is 150 frames.
    for (const char* five : {"5 seconds", "five seconds", "5s", "5.0 sec", "5000 ms", "5000 milliseconds", "5e3 ms",
                             "150 frames", "0:05", "00:00:05:00", "4 seconds 30 frames"})
        cases << Case{u"trim to "_s + QLatin1String(five), {}, u"Trim to Duration"_s, lengthOf(150)};
    // Shared by the refusals for lengths below and above what a trim accepts.
    const QString limits = u"a timeline is trimmed to 1 second to 24 hours; nothing was changed."_s;
    // A negative length is refused in any spelling; dropping the sign would trim to a length
    // nobody typed. The second text of each pair is the value with digits in place of words.
    for (const auto& [typed, shown] : {std::pair{"-5 seconds", "-5 seconds"},
                                       {"minus 5 seconds", "-5 seconds"},
                                       {"minus five seconds", "-5 seconds"},
                                       {"-150 frames", "-150 frames"},
                                       {"-0:05", "-0:05"}})
        cases << Case{u"trim to "_s + QString::fromUtf8(typed),
                      QString::fromUtf8(shown) + u" is not a length: "_s + limits};
    // "-30" is refused for its sign even though it has no unit. 20000 ms is 600 frames, longer
    // than the 240-frame timeline, so there is nothing to trim. That row has no step but still
    // counts as a success, which the test loop recognises by how its message begins.
    cases << Case{u"trim to -30"_s, u"-30 is not a length: "_s + limits}
          << Case{u"trim to 100 hours"_s, u"100 hours is too long: "_s + limits}
          << Case{u"trim to 4 to 5 seconds"_s,
                  u"Cannot trim: \u201C4 to 5 seconds\u201D is a range; name one time; nothing was changed."_s}
          << Case{u"trim to 20000 ms"_s, u"Timeline already within target duration; nothing was changed."_s}
          << Case{u"trim to 20 seconds"_s, u"Timeline already within target duration; nothing was changed."_s};

    // ---- speed on clip 2.
    const QString speeds = u" is outside the speeds a clip can play (0.01\u00D7 to 64\u00D7); nothing was changed."_s;
    // Factor, percentage, exponent and word must all give the same toast and the same step,
    // written as 2.0×. The multiplication sign is not ASCII text, hence `fromUtf8`.
    for (const char* two : {"2x", "2\u00D7", "two times", "2 times", "200%", "2.0x", "2e0x", "double"})
        cases << Case{u"set clip 2 to "_s + QString::fromUtf8(two) + u" speed"_s, u"Set 1 clip to 2.0\u00D7 speed."_s,
                      u"Set Speed 2.0\u00D7"_s, speedOf(u"c2"_s, 2)};
    // 50% and 5e-1x are both 0.5, and .5x has no leading zero. Each must read as one half and not
    // as 5 or 50.
    for (const char* half : {"0.5x", ".5x", "half", "50%", "fifty percent", "5e-1x"})
        cases << Case{u"set clip 2 to "_s + QLatin1String(half) + u" speed"_s, u"Set 1 clip to 0.5\u00D7 speed."_s,
                      u"Set Speed 0.5\u00D7"_s, speedOf(u"c2"_s, 0.5)};
    // 0.333 keeps its three decimals in the toast, in the step and on the clip, so rounding it to
    // 0.33 would fail.
    cases << Case{u"make clip 2 twice as fast"_s, u"Set 1 clip to 2.0\u00D7 speed."_s, u"Set Speed 2.0\u00D7"_s,
                  speedOf(u"c2"_s, 2)}
          << Case{u"speed clip 2 to 0.333x"_s, u"Set 1 clip to 0.333\u00D7 speed."_s, u"Set Speed 0.333\u00D7"_s,
                  speedOf(u"c2"_s, 0.333)};
    // The values lie on both sides of the limits: 65 is just over 64, and 0.5% is a factor of
    // 0.005, below 0.01. The refusal keeps the typed form, so 1e3x is shown as 1e3× and a
    // percentage keeps its sign.
    for (const auto& [typed, shown] : {std::pair{"100x", "100\u00D7"},
                                       {"0.005x", "0.005\u00D7"},
                                       {"-2x", "-2\u00D7"},
                                       {"minus 2x", "-2\u00D7"},
                                       {"0x", "0\u00D7"},
                                       {"1e3x", "1e3\u00D7"},
                                       {"65x", "65\u00D7"},
                                       {"0.5%", "0.5%"}})
        cases << Case{u"speed clip 2 to "_s + QString::fromUtf8(typed), QString::fromUtf8(shown) + speeds};
    // The words "faster" and "slower" do not change the factor: the limits apply to the number as
    // typed.
    cases << Case{u"make clip 2 100x faster"_s, u"100\u00D7"_s + speeds}
          << Case{u"make clip 2 0.005x slower"_s, u"0.005\u00D7"_s + speeds};
    // The quoted part of the message is the whole range, including "between" where it was typed.
    for (const char* range : {"between 2x and 3x", "2x to 3x", "2-3x"})
        cases << Case{u"speed clip 2 "_s + QLatin1String(range),
                      u"\u201C"_s + QLatin1String(range)
                          + u"\u201D is a range; name one speed, such as 2\u00D7; nothing "
                            u"was changed."_s};
    // Nothing after the clip names a speed, so the 2 of "clip 2" must not be taken for one.
    cases << Case{u"speed clip 2"_s, u"Name a speed such as 2x, half or 150%; nothing was changed."_s};

    // ---- volume on clip 2 (it plays at 0 dB).
    const auto db = [](double v) { return std::pow(10.0, v / 20.0); };
    // The message names the amount as read: digits for words, the unit as the reading writes it.
    for (const auto& [typed, shown] : {std::pair{"3 dB", "3 dB"},
                                       {"three dB", "3 dB"},
                                       {"3.0 db", "3.0 dB"},
                                       {"3e0 dB", "3e0 dB"},
                                       {"3 decibels", "3 dB"}})
        cases << Case{u"raise the volume of clip 2 by "_s + QLatin1String(typed),
                      u"Raised the volume of 1 clip by "_s + QLatin1String(shown) + u"."_s, u"Volume +3 dB"_s,
                      volumeOf(u"c2"_s, db(3))};
    // The verb gives the direction and the amount has no sign: "by 6 dB" is shown as typed in the
    // toast, while the step reads -6 dB. The gain expected on the clip is about 0.501.
    for (const char* verb : {"lower", "reduce", "turn down", "decrease"})
        cases << Case{QLatin1String(verb) + u" the volume of clip 2 by 6 dB"_s,
                      u"Lowered the volume of 1 clip by 6 dB."_s, u"Volume -6 dB"_s, volumeOf(u"c2"_s, db(-6))};
    // Here the value is the level itself, so a sign is allowed and is part of it. The toast and
    // the step both keep the decimals, so -6.0 db is shown as -6.0 dB.
    for (const auto& [typed, shown] :
         {std::pair{"-6 dB", "-6 dB"}, {"minus six dB", "-6 dB"}, {"\u22126 dB", "-6 dB"}, {"-6.0 db", "-6.0 dB"}})
        cases << Case{u"set the volume of clip 2 to "_s + QString::fromUtf8(typed),
                      u"Set the volume of 1 clip to "_s + QString::fromUtf8(shown) + u"."_s,
                      u"Set Volume "_s + QString::fromUtf8(shown), volumeOf(u"c2"_s, db(-6))};
    // A percentage is a linear gain: 50% is 0.5, slightly different from the 0.501 of -6 dB. The
    // limits apply to the resulting level and not to the amount: from 0 dB, raising by 20 dB would
    // end at +20, over the limit of +12. Raising by a negative amount contradicts itself and is
    // refused rather than turned into a lowering.
    cases << Case{u"set the volume of clip 2 to 50%"_s, u"Set the volume of 1 clip to 50%."_s, u"Set Volume 50%"_s,
                  volumeOf(u"c2"_s, 0.5)}
          << Case{u"raise the volume of clip 2 by 20 dB"_s,
                  u"20 dB would take Beach to 20.0 dB; a clip's volume runs from -60 to +12 dB"_s + nothing}
          << Case{u"set the volume of clip 2 to -90 dB"_s,
                  u"-90 dB would take Beach to -90.0 dB; a clip's volume runs from -60 to +12 dB"_s + nothing}
          << Case{u"raise the volume of clip 2 by -3 dB"_s,
                  u"\u201Craise by -3 dB\u201D says both ways; name the amount without a sign"_s + nothing}
          << Case{u"raise the volume of clip 2"_s,
                  u"Name the amount in dB, such as \u201Craise the volume by 3 dB\u201D or \u201Cset the volume to -6 "
                  u"dB\u201D"_s
                      + nothing}
          << Case{u"raise the volume of clip 2 by 3 to 6 dB"_s,
                  u"\u201C3 to 6 db\u201D is a range; name one amount, such as \u201Cby 3 dB\u201D"_s + nothing}
          << Case{u"lower the volume of clip 9 by 3 dB"_s, u"There is no clip 9: the timeline has 4 clips"_s + nothing};

    // ---- loudness: what cannot be a target refuses with the range.
    const QString lufs = u"loudness targets run from -70 to 0 LUFS; nothing was changed."_s;
    // -70.5 is just below the lowest target, so it shows that the value is not rounded to -70 and
    // then accepted. -1e2 is -100 and is shown with its exponent, while the spelled ninety is
    // shown in digits.
    for (const auto& [typed, shown] :
         {std::pair{"-1e3", "-1e3"}, {"-90", "-90"}, {"minus ninety", "-90"}, {"-70.5", "-70.5"}, {"-1e2", "-1e2"}})
        cases << Case{u"normalize to "_s + QString::fromUtf8(typed) + u" lufs"_s,
                      QString::fromUtf8(shown) + u" LUFS is out of range: "_s + lufs};
    // The replacement affects only the spelled entry, because the refusal shows digits; the other
    // two pass through unchanged. +0.5 is the near miss, just above the limit of 0.
    for (const char* above : {"+6", "plus six", "+0.5"})
        cases << Case{u"normalize to "_s + QLatin1String(above) + u" lufs"_s,
                      QString::fromLatin1(above).replace(u"plus six"_s, u"+6"_s) + u" LUFS is above full scale: "_s
                          + lufs};
    // The unit is part of the quoted range. Neither end is taken as the target, although both
    // would be valid alone.
    for (const char* range : {"between -14 and -16 lufs", "-14 to -16 lufs"})
        cases << Case{u"normalize to "_s + QLatin1String(range),
                      u"\u201C"_s + QLatin1String(range) + u"\u201D is a range; name one loudness target"_s + nothing};

    // ---- duplicate counts on clip 2.
    for (const auto& [typed, copies] :
         {std::pair{"twice", 2}, {"two times", 2}, {"2 times", 2}, {"three times", 3}, {"3 copies", 3}, {"thrice", 3}})
        cases << Case{u"duplicate clip 2 "_s + QLatin1String(typed),
                      u"Duplicated 1 clip %1 times (%1 copies) \u2014 placed after originals."_s.arg(copies),
                      u"Duplicate Clips \u00D7%1"_s.arg(copies), copiesOf(u"c2"_s, copies)};
    // A single copy keeps the plain wording: no count in the toast and no multiplier in the step,
    // unlike the rows with two or three copies.
    cases << Case{u"duplicate clip 2 once"_s, u"Duplicated 1 clip \u2014 placed after originals."_s,
                  u"Duplicate Clips"_s, copiesOf(u"c2"_s, 1)};
    // Shared by the counts outside the range, the fraction and the range of counts.
    const QString copyRange = u"a duplicate makes 1 to 20 copies; nothing was changed."_s;
    // 21 is one past the most copies allowed and 0 one below the fewest. A count of 1000 or 1e9 is
    // refused and not cut down to 20.
    for (const auto& [typed, shown] : {std::pair{"zero times", "0 times"},
                                       {"0 times", "0 times"},
                                       {"-2 times", "-2 times"},
                                       {"1000 times", "1000 times"},
                                       {"21 copies", "21 copies"},
                                       {"1e9 times", "1e9 times"}})
        cases << Case{u"duplicate clip 2 "_s + QLatin1String(typed),
                      QLatin1String(shown) + u" is out of range: "_s + copyRange};
    // The clip number and the count stand side by side here, so the reading must take the first 2
    // as the clip and the rest as the count. 2.5 is refused rather than rounded to two or three
    // copies.
    cases << Case{u"duplicate clip 2 2.5 times"_s, u"2.5 times is not a whole number of copies: "_s + copyRange}
          << Case{u"duplicate clip 2 2 to 3 times"_s,
                  u"\u201C2 to 3 times\u201D is a range; name one count: "_s + copyRange};

    // ---- clip ordinals, on lock.
    for (const char* second : {"clip 2", "clip two", "the second clip", "clip number 2", "clip #2", "the 2nd clip"})
        cases << Case{u"lock "_s + QLatin1String(second), u"Locked 1 clip."_s, u"Lock Clips"_s, lockedOnly(u"c2"_s)};
    // Words and ordinals both end up as digits in the refusal. Clip 5 is the near miss, one past
    // the four clips there are.
    for (const auto& [typed, shown] : {std::pair{"clip twelve", "12"},
                                       {"clip 12", "12"},
                                       {"the twelfth clip", "12"},
                                       {"the 12th clip", "12"},
                                       {"clip 5", "5"}})
        cases << Case{
            u"lock "_s + QLatin1String(typed),
            u"There is no clip %1: the timeline has 4 clips; nothing was changed."_s.arg(QLatin1String(shown))};
    // These numbers can't be a clip in any timeline, so the message explains how clips are
    // counted. 2.5 must not be cut to clip 2, nor may -1 be read as the last clip.
    for (const auto& [typed, shown] : {std::pair{"clip zero", "0"},
                                       {"clip 0", "0"},
                                       {"clip -1", "-1"},
                                       {"clip minus one", "-1"},
                                       {"clip 2.5", "2.5"}})
        cases << Case{u"lock "_s + QLatin1String(typed),
                      u"There is no clip %1: clips are counted from 1 (the timeline has 4 clips); nothing was "
                      u"changed."_s.arg(QLatin1String(shown))};

    // ---- fade lengths on clip 3: 1.5 s is 45 frames.
    for (const char* length : {"1.5 seconds", "one and a half seconds", "1500 ms", "45 frames", "1.5s",
                               "1 second 15 frames", "0:01.5", "1.5e0 s"})
        cases << Case{u"fade in clip 3 over "_s + QLatin1String(length), u"Fades applied to 1 clip (45 frames)."_s,
                      u"Add Fades"_s, fadeInOf(u"c3"_s, 45)};
    // 10 ms is 0.3 of a frame at 30 fps. It is refused as shorter than one frame, not rounded down
    // to no fade or up to a single frame.
    for (const auto& [typed, shown] : {std::pair{"-2 seconds", "-2 seconds"},
                                       {"minus two seconds", "-2 seconds"},
                                       {"0 seconds", "0 seconds"},
                                       {"10 ms", "10 ms"},
                                       {"0 frames", "0 frames"}})
        cases << Case{u"fade in clip 3 over "_s + QLatin1String(typed),
                      u"A fade of "_s + QLatin1String(shown) + u" is not a length a fade can have (1 frame or more)"_s
                          + nothing};
    // Both ends would be valid fade lengths, yet the command must not pick one.
    for (const char* range : {"1 to 2 seconds", "between 1 and 2 seconds"})
        cases << Case{u"fade in clip 3 over "_s + QLatin1String(range),
                      u"A fade takes one length: \u201C"_s + QLatin1String(range)
                          + u"\u201D is a range; name one time"_s + nothing};
    // Lengths given in frames have to be whole, so 2.5 is not rounded to 2 or 3.
    cases << Case{u"fade in clip 3 over 2.5 frames"_s,
                  u"A fade takes one length: 2.5 frames is not a whole number of frames"_s + nothing};

    // ---- removals after a time: clip 4 starts at 6 s.
    for (const char* six : {"6 seconds", "six seconds", "6s", "0:06", "180 frames", "6000 ms", "00:00:06:00"})
        cases << Case{u"remove clips after "_s + QLatin1String(six), u"Removed 1 clip after 6s."_s, u"Delete Clip"_s,
                      removedOnly(u"c4"_s)};
    // 5.5 seconds is frame 165. Clip 4 starts at 180 and is the one removed, while the other clips
    // stay. A limit of 2.5 seconds is 75 frames and takes in all four storyline clips. The
    // negative values are refused, since "after minus 2 seconds" would otherwise match everything.
    cases << Case{u"remove clips after 5.5 seconds"_s, u"Removed 1 clip after 5.5s."_s, u"Delete Clip"_s,
                  removedOnly(u"c4"_s)}
          << Case{u"remove clips after minus 2 seconds"_s,
                  u"-2 seconds is before the start of the timeline; nothing was removed."_s}
          << Case{u"remove clips after 1 to 2 seconds"_s,
                  u"\u201C1 to 2 seconds\u201D is a range; name one time; nothing was removed."_s}
          << Case{u"remove clips shorter than 2.5 seconds"_s, u"Removed 4 clips under 2.5s."_s, u"Delete Clip"_s,
                  [](test::AITruthTest&, const Timeline&, const Timeline& after) {
                      // All four removals must still form one undo step, which the test loop
                      // checks before it calls this.
                      EXPECT_TRUE(after.primaryStoryline.isEmpty());
                  }}
          << Case{u"remove clips shorter than -1 seconds"_s, u"-1 seconds is not a length; nothing was removed."_s};

    // ---- nudge lengths that cannot be one.
    for (const auto& [typed, shown] :
         {std::pair{"nudge right 2.5 frames", "2.5 frames"}, {"nudge left minus 3 frames", "-3 frames"}})
        cases << Case{
            QLatin1String(typed),
            u"A nudge moves clips 1 frame or more, left or right; %1 cannot be one; nothing was changed."_s.arg(
                QLatin1String(shown)),
            {},
            {},
            u"m1"_s};
    return cases;
}

TEST_F(TypedValuesThirdPass, EveryTypedValueIsAppliedExactlyOrRefusedWithTheReason)
{
    // Built before any project is open: the table holds only texts and checks, so it needs no
    // store.
    const QList<Case> cases = phrasings();
    // Protects against a table that has shrunk, where the loop would pass with hardly anything
    // tested.
    ASSERT_GE(cases.size(), 200);
    for (const Case& c : cases) {
        // Names the typed command in each failure, including those raised inside the row's check
        // function.
        SCOPED_TRACE(c.command.toStdString());
        openProject();
        if (!c.selected.isEmpty())
            store().setSelectedClipIDs({c.selected});
        // Frame 10 is not the target of any "go to" row, so a playhead that stayed and one that
        // moved can be told apart. A refusal that jumped back to the start would show up as 0.
        store().seek(10);
        // Taken after the selection and the seek, just before the command, so any difference found
        // later comes from the command.
        const Timeline before = timeline();
        const qsizetype stepsBefore = steps();
        // Waits for the toast, so the playhead, the steps and the timeline read below are those
        // after the command.
        const AIEditResult result = toastOf(c.command);
        if (!c.message.isEmpty()) {
            // The table gives the message without the names of changed clips; the helper works
            // these out from the two timelines. Both sides are turned into `std::string` so that a
            // failure prints readable text.
            EXPECT_EQ(result.message.toStdString(), withChangedNames(c.message, before, timeline()).toStdString());
        }
        // Checked for applied edits as well, so an edit that moves the playhead fails unless its
        // row says where it should end.
        EXPECT_EQ(store().playheadFrame(), c.playhead.value_or(10));
        if (c.step.isEmpty()) {
            // Two kinds of row without a step still succeed: a "go to" that moves the playhead,
            // and a trim whose timeline is already short enough. All others without a step are
            // refusals and must report failure.
            EXPECT_EQ(result.success, c.playhead.has_value() || result.message.startsWith(u"Timeline already"_s))
                << result.message.toStdString();
            // Moving the playhead must not record an undo step either, so this holds for the
            // successful "go to" rows too.
            EXPECT_EQ(steps(), stepsBefore);
            EXPECT_EQ(timeline(), before);
            continue;
        }
        EXPECT_TRUE(result.success) << result.message.toStdString();
        // Fatal, because the step name, its AI mark and the undo below all refer to the one step
        // this command should have added.
        ASSERT_EQ(steps(), stepsBefore + 1) << result.message.toStdString();
        EXPECT_EQ(lastStep().toStdString(), c.step.toStdString());
        EXPECT_TRUE(lastStepIsAI());
        // A fatal failure inside the check ends only the check. The undo below still runs, so its
        // result is reported for this row as well.
        c.check(*this, before, timeline());
        // The edit must come back in one undo, including edits that touched several clips, such as
        // a removal of four.
        store().undo();
        EXPECT_EQ(timeline(), before);
    }
}

// A typed loudness target lands as typed, decimals included, in the clip's
// normalize gain, the toast and the undo step; a clip that a limit holds short of
// the target says the loudness it reaches.
// Every way of typing a value reaches one row or none: no phrasing here is
// claimed by two rows, so no order of the table would change where it goes.
TEST(TypedValuesThirdPassClaims, EachPhrasingIsClaimedByOneRowAtMost)
{
    // Uses the same table but only asks which rows would claim each command. Nothing is run, so a
    // plain test without a project is enough.
    for (const Case& c : phrasings()) {
        // Returns every row that claims the command, not just the one that would handle it, which
        // is what makes an overlap visible.
        const QList<int> claims = AICommandRouter::claimingRows(c.command);
        // None is accepted, because a phrase may be answered elsewhere than in the table. The ids
        // are copied into a `std::vector`, which the test library can print.
        EXPECT_LE(claims.size(), 1) << c.command.toStdString() << " is claimed by rows "
                                    << testing::PrintToString(std::vector<int>(claims.begin(), claims.end()));
    }
}

// Covers the targets that are accepted, next to the refused ones in the table, and then a clip too
// quiet to reach its target.
TEST_F(TypedValuesThirdPass, LoudnessTargetsAreTheTypedValueAndACappedClipSaysWhatItReaches)
{
    // An accepted target is shown as a plain number, so -1.6e1 becomes -16, and the typographic
    // minus becomes an ordinary one. The decimals of -9.5 and -23.5 must survive.
    for (const auto& [typed, target] :
         {std::pair{"-9.5", "-9.5"}, {"minus sixteen", "-16"}, {"-1.6e1", "-16"}, {"\u221223.5", "-23.5"}}) {
        SCOPED_TRACE(typed);
        openProject();
        const Timeline before = timeline();
        const AIEditResult result = toastOf(u"normalize clip 3 to "_s + QString::fromUtf8(typed) + u" lufs"_s);
        EXPECT_TRUE(result.success) << result.message.toStdString();
        // Compares only the beginning, so the toast may go on after the clip's name.
        EXPECT_TRUE(result.message.startsWith(u"Volume normalized to "_s + QLatin1String(target)
                                              + u" LUFS target on 1 clip: Interview."_s))
            << result.message.toStdString();
        EXPECT_EQ(lastStep(), u"Normalize Loudness "_s + QLatin1String(target) + u" LUFS"_s);
        EXPECT_TRUE(lastStepIsAI());
        // The clip named must differ from its snapshot and each other storyline clip must be
        // identical, so a normalize that spread to the whole timeline fails.
        for (const Clip& c : before.primaryStoryline)
            EXPECT_EQ(clipWithID(c.id) != c, c.id == u"c3"_s) << c.id.toStdString();
    }

    // Clip 2 plays 60 dB down: +30 dB, the most a gain gives, leaves it short of -20.
    openProject();
    // A copy of the timeline: changing it has no effect on the project until it is handed back to
    // the store below.
    Timeline quiet = timeline();
    // Index 1 is clip 2, since commands count from 1. A gain of 0.001 is 20 × log10(0.001) = -60
    // dB.
    quiet.primaryStoryline[1].editDetails().audio.volume = 0.001;
    // Has to come before the command, so that the loudness is worked out from the quiet clip.
    store().replaceTimeline(quiet);
    const AIEditResult capped = toastOf(u"normalize clip 2 to -20 LUFS"_s);
    // The text stops at the minus sign, so the loudness the clip reaches is not pinned to a
    // number; the end of the message is checked separately.
    EXPECT_TRUE(capped.message.startsWith(
        u"Volume normalized to -20 LUFS target on 1 clip. Short of the target: Beach reaches -"_s))
        << capped.message.toStdString();
    // The toast must give the reason for the shortfall too: the gain limit, not just the lower
    // result.
    EXPECT_TRUE(capped.message.endsWith(u" LUFS (its gain stops at +30 dB)."_s)) << capped.message.toStdString();
}

} // namespace
} // namespace oryn
