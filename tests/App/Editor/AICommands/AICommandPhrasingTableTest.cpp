// Typed requests generated from their parts (how a number is written, its unit
// and sign, which clips it names, the words around it), each row run through the
// router on a fresh timeline: the toast it ends in, the value in the document,
// the one undo step it records, and undo giving the timeline back. The rows that
// must be refused are generated the same way and change nothing.

#include "AI/Agent/TypedDuration.h"
#include "AICommandPhrasingFixture.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"

#include <algorithm>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

// The rows are only collected here; nothing is typed until runRows at the end. A row holds the
// typed text, whether it must succeed, the toast's title, its message, the name of the undo step
// and a check on the edited timeline. A refused row leaves the step name and the check empty,
// since no step is recorded and no new value is there to read.
TEST_F(AICommandPhrasingTable, SpeedsInEveryWrittenFormReachTheNamedClips)
{
    // {T} takes the clip words and {N} the number with its unit. "speed up {T} to {N}" names a
    // speed to reach, not a factor on the present one, so it must end in the same toast and value
    // as the "set" wordings, even for 0.25, which slows the clip down.
    const char* const wrappers[] = {"set {T} to {N} speed", "change the speed of {T} to {N}", "speed up {T} to {N}",
                                    "please set {T} to {N} speed"};
    QList<PhrasingRow> rows;
    // These values have exact binary forms, which is why the check below can compare doubles with
    // EXPECT_EQ. None of them is 1, the speed a clip without one counts as.
    for (const double v : {1.5, 2.0, 3.0, 0.25, 12.0})
        for (const QString& n : numberForms(v))
            for (const QString& unit : {u"x"_s, u" x"_s, u" times"_s})
                for (const char* w : wrappers)
                    for (const ClipTarget& t : everyTarget()) {
                        // The skip depends on this exact wording. If the fixture's words for the
                        // sound clip change, its rows would no longer be left out and would expect
                        // a speed change.
                        if (QByteArrayView(t.words) == "the music")
                            continue; // a sound clip has no picture speed here
                        rows.append(
                            {filled(QString::fromUtf8(w), QString::fromUtf8(t.words), withUnit(n, unit)), true,
                             u"Speed"_s,
                             QStringLiteral("Set %1 to %2\u00D7 speed.").arg(clips(t.ids.size()), speedText(v)),
                             QStringLiteral("Set Speed %1\u00D7").arg(speedText(v)), [t, v](const Timeline& after) {
                                 // A clip with no speed stored reads as 1, so an edit that missed
                                 // this clip fails here instead of reading an empty optional. The
                                 // lambda holds copies of t and v because it runs from runRows,
                                 // after the loops that made them have ended.
                                 for (const QString& id : t.ids)
                                     EXPECT_EQ(clipIn(after, id)->details().speed.value_or(1), v) << id.toStdString();
                             }});
                    }
    // A sign is kept, and a speed below zero refused.
    const QString outside = u"is outside the speeds a clip can play (0.01\u00D7 to 64\u00D7); nothing was changed."_s;
    // Clip wordings are covered above, so these rows vary just the number and its sign. However
    // the sign is written, the toast shows it as "-": "minus" before 1.5 is reported as "-1.5× is
    // outside the speeds...".
    for (const double v : {1.5, 2.0})
        for (const QString& n : numberForms(v))
            for (const QString& sign : {u"-"_s, u"minus "_s, u"negative "_s})
                rows.append({u"set clip 2 to "_s + sign + withUnit(n, u"x"_s) + u" speed"_s,
                             false,
                             u"Speed"_s,
                             QStringLiteral("-%1\u00D7 ").arg(digitsOf(v)) + outside,
                             {},
                             {}});
    // Named amounts are quoted back as typed, in quotation marks, where the rows above show
    // digits. Both still have to be read as below zero, or the clip would end up at half or double
    // speed.
    for (const char* named : {"negative half", "minus double"})
        rows.append({QStringLiteral("set clip 2 to %1 speed").arg(QLatin1String(named)),
                     false,
                     u"Speed"_s,
                     QStringLiteral("\u201C%1\u201D ").arg(QLatin1String(named)) + outside,
                     {},
                     {}});
    rows.append({u"set clip 2 to 2x or 3x speed"_s,
                 false,
                 u"Speed"_s,
                 u"\u201C2x or 3x\u201D names two values; name one speed, such as 2\u00D7; nothing was changed."_s,
                 {},
                 {}});
    runRows(rows);
}

// Three readings of an amount are kept apart here: "by" with an unsigned number changes the volume
// in the verb's direction, "by" with a sign can contradict the verb, and "to" names a level
// whatever the verb.
TEST_F(AICommandPhrasingTable, VolumeChangesReadTheirAmountSignAndClips)
{
    // {V} is this test's own placeholder for the verb. It is replaced after filled() has put in
    // the clips and the amount.
    const char* const wrappers[] = {"{V} the volume of {T} by {N}", "please {V} the volume of {T} by {N}",
                                    "{V} the gain of {T} by {N}"};
    QList<PhrasingRow> rows;
    for (const double v : {3.0, 4.5, 2.5, 12.0})
        for (const QString& n : numberForms(v))
            for (const QString& unit : {u" dB"_s, u"db"_s, u" decibels"_s})
                for (const bool up : {true, false})
                    for (const char* verb :
                         up ? QList<const char*>{"raise", "increase", "boost"} : QList<const char*>{"lower", "reduce"})
                        for (const char* w : wrappers)
                            for (const ClipTarget& t : everyTarget()) {
                                // The direction comes from the verb and the typed number stays
                                // positive. The stored volume is a linear gain, 10^(dB/20):
                                // raising by 3 dB gives about 1.413 and lowering by 3 dB about
                                // 0.708.
                                const double db = up ? v : -v;
                                QString text =
                                    filled(QString::fromUtf8(w), QString::fromUtf8(t.words), withUnit(n, unit));
                                text.replace(u"{V}"_s, QString::fromLatin1(verb));
                                // The toast puts the direction in its verb and the step name puts
                                // it in a sign: "Lowered the volume of 1 clip by 3 dB." goes with
                                // "Volume -3 dB".
                                rows.append(
                                    {text, true, u"Volume"_s,
                                     QStringLiteral("%1 the volume of %2 by %3 dB.")
                                         .arg(up ? u"Raised"_s : u"Lowered"_s, clips(t.ids.size()), digitsOf(v)),
                                     QStringLiteral("Volume %1%2 dB").arg(up ? u"+"_s : u"-"_s, digitsOf(v)),
                                     [t, db](const Timeline& after) {
                                         // The expected gain is that of the change alone, so this
                                         // holds only while the fixture's clips start at gain 1. A
                                         // clip starting elsewhere would need its own gain
                                         // multiplied in.
                                         for (const QString& id : t.ids)
                                             EXPECT_NEAR(clipIn(after, id)->details().audio.volume,
                                                         std::pow(10.0, db / 20.0), 1e-12);
                                     }});
                            }
    // A sign beside the verb says both ways (only "raise by +3" says one way twice).
    for (const QString& n : numberForms(4.5))
        for (const QString& sign : {u"-"_s, u"minus "_s, u"negative "_s, u"+"_s, u"plus "_s})
            for (const char* verb : {"raise", "lower"}) {
                // Among the five signs only "+" and "plus " start with these letters; "-", "minus
                // " and "negative " fall through as negative.
                const bool plus = sign.startsWith(u'+') || sign.startsWith(u'p');
                const QString text =
                    QStringLiteral("%1 the volume of clip 2 by %2%3 dB").arg(QLatin1String(verb), sign, n);
                // The view compares characters, where == on two char pointers would compare
                // addresses. "raise" with a plus is the one accepted pair of the four, and its
                // toast keeps the sign, "+4.5 dB", unlike the unsigned rows above.
                if (plus && QByteArrayView(verb) == "raise") {
                    rows.append({text,
                                 true,
                                 u"Volume"_s,
                                 u"Raised the volume of 1 clip by +4.5 dB."_s,
                                 u"Volume +4.5 dB"_s,
                                 {}});
                    // Without this the accepted phrase would also be added below as a refusal, and
                    // one of its two rows would have to fail.
                    continue;
                }
                // "lower by -4.5" is refused along with "raise by -4.5" and "lower by +4.5": a
                // double negative is not worked out for the user. The toast rebuilds the phrase
                // from the verb, a plain sign and digits, so each spelling of the amount must give
                // the same text.
                rows.append({text,
                             false,
                             u"Volume"_s,
                             QStringLiteral("\u201C%1 by %2 dB\u201D says both ways; name the amount without a sign; "
                                            "nothing was changed.")
                                 .arg(QLatin1String(verb), plus ? u"+4.5"_s : u"-4.5"_s),
                             {},
                             {}});
            }
    // A level, whatever the verb.
    for (const double v : {6.0, 3.5})
        for (const QString& n : numberForms(v))
            for (const QString& sign : {u"-"_s, u"minus "_s, u"negative "_s})
                for (const char* verb : {"set", "lower", "turn down"})
                    rows.append({QStringLiteral("%1 the volume of the second clip to %2%3 dB")
                                     .arg(QLatin1String(verb), sign, n),
                                 true, u"Volume"_s,
                                 QStringLiteral("Set the volume of 1 clip to -%1 dB.").arg(digitsOf(v)),
                                 QStringLiteral("Set Volume -%1 dB").arg(digitsOf(v)), [v](const Timeline& after) {
                                     // With "to", the amount is the final level and the verb has
                                     // no say: "lower ... to -6 dB" sets a gain of 10^(-6/20),
                                     // about 0.501, just as "set" does. "the second clip" must
                                     // resolve to c2.
                                     EXPECT_NEAR(clipIn(after, u"c2"_s)->details().audio.volume,
                                                 std::pow(10.0, -v / 20.0), 1e-12);
                                 }});
    // The quoted words come back with "db" in lower case although "dB" was typed, so the row also
    // pins down the casing of the quote.
    rows.append(
        {u"lower the volume of clip 2 by 3 or 4 dB"_s,
         false,
         u"Volume"_s,
         u"\u201C3 or 4 db\u201D names two values; name one amount, such as \u201Cby 3 dB\u201D; nothing was changed."_s,
         {},
         {}});
    runRows(rows);
}

TEST_F(AICommandPhrasingTable, FadeLengthsInEveryWrittenFormAreExactFrames)
{
    // One length in several spellings, with the frame count that all of them must give.
    struct Length {
        QStringList forms;
        qint64 frames;
    };
    QList<Length> lengths;
    // At 30 frames a second, 1.5 seconds is 45 frames, 2 seconds 60 and half a second 15. The
    // products are whole, so the cast to qint64 drops nothing.
    for (const double s : {1.5, 2.0, 0.5})
        for (const QString& n : numberForms(s))
            lengths.append({{n + u" seconds"_s, n + u" s"_s}, qint64(s * kFps)});
    // The division by 1000 comes first and in doubles: 2500 ms is 2.5 s, which is 75 frames.
    for (const double ms : {2500.0, 1500.0})
        for (const QString& n : numberForms(ms))
            lengths.append({{n + u" milliseconds"_s, withUnit(n, u"ms"_s)}, qint64(ms / 1000 * kFps)});
    // A length typed in frames is taken as it stands, without the frame rate. 101 is an odd count
    // that does not fall on a whole or half second.
    for (const double f : {120.0, 45.0, 101.0})
        for (const QString& n : numberForms(f))
            lengths.append({{n + u" frames"_s}, qint64(f)});
    lengths.append({{u"half a second"_s, u"a half second"_s}, 15});
    lengths.append({{u"two and a half seconds"_s, u"2 and a half seconds"_s}, 75});
    // 0.75 s is 22.5 frames, and the half frame is dropped: 22, not 23. This is the one length in
    // the table that does not come out whole, so it is the one that shows how a fraction is
    // handled.
    lengths.append({{u"three quarters of a second"_s}, 22});
    QList<PhrasingRow> rows;
    for (const Length& l : lengths)
        for (const QString& form : l.forms)
            for (const bool in : {true, false})
                for (const ClipTarget& t : everyTarget())
                    rows.append(
                        {QStringLiteral("fade %1 %2 over %3")
                             .arg(in ? u"in"_s : u"out"_s, QString::fromUtf8(t.words), form),
                         true, u"Add Fades"_s,
                         QStringLiteral("Fades applied to %1 (%2 frames).").arg(clips(t.ids.size())).arg(l.frames),
                         u"Add Fades"_s, [t, l, in](const Timeline& after) {
                             // The toast and the step name are the same for fading in and out, so
                             // only this check tells whether the right end of the clip got the
                             // fade.
                             for (const QString& id : t.ids) {
                                 const AudioSettings& a = clipIn(after, id)->details().audio;
                                 EXPECT_EQ(in ? a.fadeInFrames : a.fadeOutFrames, l.frames);
                             }
                         }});
    // The fade command puts its own words, "A fade takes one length:", before the general
    // complaint about two times. The trim refusal further down shows that complaint without them.
    rows.append(
        {u"fade in clip 2 over 1 or 2 seconds"_s,
         false,
         u"Add Fades"_s,
         u"A fade takes one length: \u201C1 or 2 seconds\u201D names two times; name one; nothing was changed."_s,
         {},
         {}});
    runRows(rows);
}

// The playhead goes to the exact frame a time names, however its number is
// written; a move of the playhead is no undo step and leaves the document as it was.
TEST_F(AICommandPhrasingTable, PlayheadTimesInEveryWrittenFormLandOnTheExactFrame)
{
    // The time as typed, unit included, and the frame the playhead must reach.
    struct Time {
        QString typed;
        qint64 frame;
    };
    QList<Time> times;
    // The fixture's timeline is 1200 frames long, so the latest of these, 35 seconds or frame
    // 1050, still lies inside it.
    for (const double s : {2.5, 12.0, 35.0})
        for (const QString& n : numberForms(s))
            for (const QString& unit : {u" seconds"_s, u" s"_s})
                times.append({withUnit(n, unit), qint64(s * kFps)});
    for (const double ms : {2500.0, 1500.0})
        for (const QString& n : numberForms(ms))
            for (const QString& unit : {u" milliseconds"_s, u"ms"_s})
                times.append({withUnit(n, unit), qint64(ms / 1000 * kFps)});
    // Frame 95 lies between whole seconds, so the frames part of the toast's timecode gets a value
    // other than zero: 00:00:03:05.
    for (const double f : {120.0, 95.0, 1000.0})
        for (const QString& n : numberForms(f)) {
            times.append({n + u" frames"_s, qint64(f)});
            // Here the unit stands before the number, so it is joined by hand instead of through
            // withUnit.
            times.append({u"frame "_s + n, qint64(f)});
        }
    // Builds the hours:minutes:seconds:frames text the toast must show, by whole-number division.
    // Frame 1000 at 30 fps is 33 full seconds and 10 frames left over, so 00:00:33:10.
    const auto timecode = [](qint64 frame) {
        const qint64 fps = qint64(kFps);
        const qint64 seconds = frame / fps;
        return QStringLiteral("%1:%2:%3:%4")
            .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'))
            .arg(frame % fps, 2, 10, QLatin1Char('0'));
    };
    // Counts the phrases that got through the checks, so an empty table cannot pass for a
    // successful test.
    int ran = 0;
    for (const Time& t : times)
        for (const char* wrapper : {"go to {N}", "jump to {N}", "seek {N}", "navigate to {N} please"}) {
            // These wrappers have no {T}, so the clip words are left empty.
            const QString typed = filled(QString::fromUtf8(wrapper), {}, t.typed);
            SCOPED_TRACE(typed.toStdString());
            openTimeline();
            // A known start matters: no expected frame is 0, so a command that leaves the playhead
            // alone cannot pass.
            store().seek(0);
            const Timeline before = *store().currentTimeline();
            // Compared with the size after the command, so the check does not depend on how many
            // steps opening the timeline leaves on the stack.
            const qsizetype steps = store().undoStack().size();
            // Clears the toast so that one left by the previous phrase cannot be taken for this
            // phrase's answer.
            session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
            router.handleAICommand(typed);
            const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
            // An ASSERT leaves the test here, because the lines below read through the optional.
            // The EXPECTs after it let the remaining phrases run.
            ASSERT_TRUE(toast.has_value());
            EXPECT_TRUE(toast->success) << toast->message.toStdString();
            EXPECT_EQ(toast->appliedCommandName, u"Navigate"_s);
            EXPECT_EQ(toast->message, u"Playhead \u2192 "_s + timecode(t.frame));
            EXPECT_EQ(store().playheadFrame(), t.frame);
            EXPECT_EQ(store().undoStack().size(), steps);
            EXPECT_EQ(*store().currentTimeline(), before);
            ++ran;
        }
    EXPECT_GT(ran, 0);
}

TEST_F(AICommandPhrasingTable, CopiesGoRightAfterTheClipTheyCopy)
{
    struct Count {
        const char* words;
        qint64 n;
    };
    // The number counts the copies, not the clips there will be: "twice" makes two copies beside
    // the original, three clips in all.
    const Count counts[] = {{"twice", 2}, {"three times", 3}, {"3 times", 3}, {"five copies", 5}, {"4 copies", 4}};
    QList<PhrasingRow> rows;
    for (const Count& c : counts)
        for (const ClipTarget& t : kOneStorylineClip)
            for (const char* w : {"duplicate {T} {N}", "please duplicate {T} {N}"}) {
                const QString id = t.ids.first();
                rows.append(
                    {filled(QString::fromUtf8(w), QString::fromUtf8(t.words), QString::fromUtf8(c.words)), true,
                     u"Duplicate"_s,
                     QStringLiteral("Duplicated 1 clip %1 times (%1 copies) \u2014 placed after originals.").arg(c.n),
                     QStringLiteral("Duplicate Clips \u00D7%1").arg(c.n), [id, c](const Timeline& after) {
                         // The copies stand right after their original, the rest behind them.
                         QList<QString> order;
                         for (const Clip& k : after.primaryStoryline)
                             order.append(k.id);
                         const qsizetype at = order.indexOf(id);
                         ASSERT_GE(at, 0);
                         // The fixture's storyline has four clips, so "twice" must leave six. The
                         // size is checked before positions after the original are read. A failed
                         // ASSERT returns from this lambda only.
                         ASSERT_EQ(order.size(), 4 + c.n);
                         // A copy is recognised by carrying its original's name. Had the copies of
                         // clip 2 gone to the end, the place after it would hold Shot 3 and this
                         // would fail.
                         for (qint64 k = 1; k <= c.n; ++k)
                             EXPECT_EQ(after.primaryStoryline.at(at + k).name, after.primaryStoryline.at(at).name);
                         // Each clip must start where the one before it ends, with no gap or
                         // overlap. Clip 2 starts at 300 and is 300 frames long, so its two copies
                         // start at 600 and 900 and Shot 3 moves from 600 to 1200.
                         qint64 start = 0;
                         for (const Clip& k : after.primaryStoryline) {
                             EXPECT_EQ(k.timelineStartFrame, start);
                             start += k.durationFrames;
                         }
                     }});
            }
    runRows(rows);
}

TEST_F(AICommandPhrasingTable, ClipTargetedEditsTakeEveryFormOfTheirClips)
{
    QList<PhrasingRow> rows;
    for (const ClipTarget& t : everyTarget()) {
        const QString words = QString::fromUtf8(t.words);
        rows.append({u"mute "_s + words, true, u"Mute"_s, QStringLiteral("Muted %1.").arg(clips(t.ids.size())),
                     u"Mute Clips"_s, [t](const Timeline& after) {
                         // All five clips are looked at, not just the named ones, so muting a clip
                         // nobody asked for fails as well.
                         for (const Clip* c : {clipIn(after, u"c1"_s), clipIn(after, u"c2"_s), clipIn(after, u"c3"_s),
                                               clipIn(after, u"c4"_s), clipIn(after, u"m"_s)})
                             EXPECT_EQ(c->details().audio.muted, t.ids.contains(c->id)) << c->id.toStdString();
                     }});
        for (const char* verb : {"delete", "remove", "please delete"})
            rows.append({QStringLiteral("%1 %2").arg(QLatin1String(verb), words), true, u"Delete"_s,
                         QStringLiteral("Deleted %1.").arg(clips(t.ids.size())), u"Delete Clips"_s,
                         [t](const Timeline& after) {
                             for (const QString& id : t.ids)
                                 EXPECT_EQ(clipIn(after, id), nullptr);
                             // One clip that was not named must survive: c1, or c2 when c1 was
                             // deleted. This relies on no target naming both c1 and c2; a target
                             // with both would need another survivor here.
                             EXPECT_NE(clipIn(after, t.ids.contains(u"c1"_s) ? u"c2"_s : u"c1"_s), nullptr);
                         }});
    }
    // The second clip runs from frame 300 to 600.
    for (const ClipTarget& t : kOneStorylineClip) {
        // The frames and the name "Shot 2" in the rows below belong to the second clip, so
        // wordings for other clips are left out.
        if (t.ids.first() != u"c2"_s)
            continue;
        // All four name frame 450, since 15 × 30 = 450. The toast repeats the time as typed,
        // except that "fifteen seconds" is shown in digits.
        for (const QString& at : {u"15 seconds"_s, u"fifteen seconds"_s, u"0:15"_s, u"frame 450"_s})
            rows.append({QStringLiteral("split %1 at %2").arg(QString::fromUtf8(t.words), at), true, u"Split"_s,
                         QStringLiteral("Split 1 clip at %1 (frame 450).")
                             .arg(at == u"fifteen seconds"_s ? u"15 seconds"_s : at),
                         u"Split Clips"_s, [](const Timeline& after) {
                             // The cut at 450 turns 300 to 600 into 300 to 450 and 450 to 600:
                             // five clips, the piece at index 1 150 frames long and the one at
                             // index 2 starting at 450.
                             ASSERT_EQ(after.primaryStoryline.size(), 5);
                             EXPECT_EQ(after.primaryStoryline.at(1).durationFrames, 150);
                             EXPECT_EQ(after.primaryStoryline.at(2).timelineStartFrame, 450);
                         }});
        // Frame 900 is inside the timeline but past the end of this clip, so the split is refused
        // instead of cutting the clip that plays there.
        rows.append(
            {QStringLiteral("split %1 at 30 seconds").arg(QString::fromUtf8(t.words)),
             false,
             u"Split"_s,
             u"30 seconds (frame 900) is not inside Shot 2, which runs from frame 300 to 600; nothing was changed."_s,
             {},
             {}});
        for (const double s : {2.0, 1.5})
            for (const QString& n : numberForms(s))
                rows.append(
                    {QStringLiteral("trim %1 to %2 seconds").arg(QString::fromUtf8(t.words), n), true, u"Trim"_s,
                     QStringLiteral("Trimmed 1 clip to %1 seconds (%2 frames).").arg(digitsOf(s)).arg(qint64(s * kFps)),
                     u"Trim Clips"_s, [s](const Timeline& after) {
                         EXPECT_EQ(clipIn(after, u"c2"_s)->durationFrames, qint64(s * kFps));
                         // Trimming closes the gap behind the clip: at 2 seconds it runs from 300
                         // to 360, and the third clip moves up from 600 to 360.
                         EXPECT_EQ(clipIn(after, u"c3"_s)->timelineStartFrame, 300 + qint64(s * kFps));
                     }});
        rows.append({QStringLiteral("trim %1 to 10 or 12 seconds").arg(QString::fromUtf8(t.words)),
                     false,
                     u"Trim"_s,
                     u"\u201C10 or 12 seconds\u201D names two times; name one; nothing was changed."_s,
                     {},
                     {}});
    }
    // A command that takes no number refuses one rather than run without it.
    const struct {
        // The verb is what gets typed and the title what the toast shows; they differ in more than
        // case for "detach audio from".
        const char* verb;
        const char* title;
    } numberless[] = {{"lock", "Lock"}, {"mute", "Mute"}, {"delete", "Delete"}, {"detach audio from", "Detach Audio"}};
    // Each request would be valid without its extra words, so the number alone must cause the
    // refusal. The toast quotes the amount as it was read, not as typed: the preposition is gone,
    // "five" becomes "5" and "minus 3 dB" becomes "-3 db".
    for (const auto& n : numberless)
        for (const ClipTarget& t : everyTarget())
            for (const auto& [extra, shown] :
                 {std::pair{"for 5 seconds", "5 seconds"}, std::pair{"for five seconds", "5 seconds"},
                  std::pair{"at 50%", "50%"}, std::pair{"by minus 3 dB", "-3 db"}})
                rows.append(
                    {QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(n.verb), QString::fromUtf8(t.words), QLatin1String(extra)),
                     false,
                     QString::fromLatin1(n.title),
                     QStringLiteral("%1 takes no number, so \u201C%2\u201D would go unused; nothing was changed.")
                         .arg(QLatin1String(n.title), QLatin1String(shown)),
                     {},
                     {}});
    // The 2 belongs to the clip's name. Lock takes no number, yet the refusal must be about the
    // missing name and not about an unused number.
    rows.append({u"lock the clip called Take 2"_s,
                 false,
                 u"Lock"_s,
                 u"No clip is named or says \"Take 2\"; nothing was changed."_s,
                 {},
                 {}});
    // Clips that do not exist are named in the refusal.
    rows.append({u"delete clip 9"_s,
                 false,
                 u"Delete"_s,
                 u"There is no clip 9: the timeline has 4 clips; nothing was changed."_s,
                 {},
                 {}});
    // Five is the first count from the end that four clips cannot meet.
    rows.append({u"mute the fifth clip from the end"_s,
                 false,
                 u"Mute"_s,
                 u"The timeline has 4 clips, fewer than that counted from the end; nothing was changed."_s,
                 {},
                 {}});
    // No clip here has the dialogue role: the audio settings' default role is none of theirs.
    rows.append({u"mute the dialogue clips"_s,
                 false,
                 u"Mute"_s,
                 u"No clip has the role dialogue; nothing was changed."_s,
                 {},
                 {}});
    runRows(rows);
}

// Several requests in one line: each runs in order as its own step, or, when one
// of them refuses, the ones before it are taken back and the line changed nothing.
TEST_F(AICommandPhrasingTable, SeveralRequestsInALineRunInOrderOrNotAtAll)
{
    // The typed request, its sentence in the joint toast and the name of its own undo step.
    struct Request {
        const char* typed;
        const char* message;
        const char* step;
    };
    // Each request's part of the toast names the clips it changed.
    const Request requests[] = {
        {"lower the volume of clip 2 by 3 dB", "Lowered the volume of 1 clip by 3 dB: Shot 2.", "Volume -3 dB"},
        {"raise the volume of clip 3 by three decibels", "Raised the volume of 1 clip by 3 dB: Shot 3.",
         "Volume +3 dB"},
        {"duplicate clip 3 three times", "Duplicated 1 clip 3 times (3 copies) \u2014 placed after originals: Shot 3.",
         "Duplicate Clips \u00D73"},
        {"lock clip 1", "Locked 1 clip: Shot 1.", "Lock Clips"},
        {"mute the music", "Muted 1 clip: Song.", "Mute Clips"},
        {"fade out the last clip over 1.5 seconds", "Fades applied to 1 clip (45 frames): Shot 4.", "Add Fades"},
    };
    const char* const joints[] = {" and ", " and then ", ", then ", "; "};
    int ran = 0;
    // The requests are chosen to work in either order. No other one touches clip 1, so its lock
    // gets in nobody's way, and the copies of clip 3 go behind it, so clips 1 to 3 keep their
    // numbers and Shot 4 stays the last clip.
    for (const Request& first : requests)
        for (const Request& second : requests) {
            // Both references point into the same array, so equal addresses mean the same request;
            // a request is not paired with itself.
            if (&first == &second)
                continue;
            for (const char* joint : joints) {
                const QString line =
                    QString::fromUtf8(first.typed) + QLatin1String(joint) + QString::fromUtf8(second.typed);
                SCOPED_TRACE(line.toStdString());
                openTimeline();
                const Timeline before = *store().currentTimeline();
                const qsizetype steps = store().undoStack().size();
                EXPECT_EQ(AICommandRouter::requestsIn(line).size(), 2);
                EXPECT_EQ(router.handleAICommand(line), AICommandRouter::kSeveralRequestsRow);
                const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
                ASSERT_TRUE(toast.has_value());
                EXPECT_TRUE(toast->success) << toast->message.toStdString();
                EXPECT_EQ(toast->message,
                          QStringLiteral("Ran 2 requests, each its own step: %1 %2")
                              .arg(QString::fromUtf8(first.message), QString::fromUtf8(second.message)));
                // Checked with ASSERT because the next lines index the two new steps. The first
                // request's step must lie below the second's, which shows the order they ran in.
                ASSERT_EQ(store().undoStack().size(), steps + 2);
                EXPECT_EQ(store().undoStack().at(steps)->name(), QString::fromUtf8(first.step));
                EXPECT_EQ(store().undoStack().at(steps + 1)->name(), QString::fromUtf8(second.step));
                // Two requests made two steps, so it takes two undos to get back to the timeline
                // as it was.
                store().undo();
                store().undo();
                EXPECT_EQ(*store().currentTimeline(), before);
                ++ran;
            }
        }
    // Six requests, each with the five others, over four joints: 120 lines. The count has to be
    // changed along with either table.
    EXPECT_EQ(ran, 6 * 5 * 4);

    // One request of one row with "and" inside stays one request.
    for (const char* one : {"add fade in and fade out", "fade in clip 2 and clip 3 over 10 frames",
                            "raise the volume of clip 2 and clip 3 by 3 dB", "normalize between -14 and -16 lufs",
                            "fix pacing color and audio safely"})
        EXPECT_TRUE(AICommandRouter::requestsIn(QString::fromUtf8(one)).isEmpty()) << one;

    struct Refused {
        const char* typed;
        const char* message;
    };
    // The first line fails only because its own first half has locked the clip, so the requests
    // must really run in order. In the second, the volume change of clip 2 has to be taken back.
    // The third is turned down as a whole, because "clean up pauses" cannot share a line.
    const Refused refused[] = {
        {"lock clip 1 and then delete clip 1",
         "\u201Cdelete clip 1\u201D could not run (Shot 1 is locked or protected, so it cannot be deleted; nothing was "
         "changed.), so the requests before it were undone; nothing was changed."},
        {"lower the volume of clip 2 by 3 dB and raise the volume of clip 9 by 3 dB",
         "\u201Craise the volume of clip 9 by 3 dB\u201D could not run (There is no clip 9: the timeline has 4 clips; "
         "nothing was changed.), so the requests before it were undone; nothing was changed."},
        {"clean up pauses and lock clip 1",
         "\u201Cclean up pauses and lock clip 1\u201D asks for 2 things; \u201Cclean up pauses\u201D runs on its own, "
         "so "
         "type the requests one at a time; nothing was changed."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.typed);
        openTimeline();
        const Timeline before = *store().currentTimeline();
        const qsizetype steps = store().undoStack().size();
        EXPECT_EQ(router.handleAICommand(QString::fromUtf8(r.typed)), AICommandRouter::kSeveralRequestsRow);
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_FALSE(toast->success);
        // The title is that of the line as a whole, not of the request that failed, which would be
        // "Delete" for the first row.
        EXPECT_EQ(toast->appliedCommandName, u"AI Command"_s);
        EXPECT_EQ(toast->message, QString::fromUtf8(r.message));
        EXPECT_EQ(*store().currentTimeline(), before);
        // Taking the earlier requests back must also remove their steps from the undo stack; a
        // matching timeline alone would not show that.
        EXPECT_EQ(store().undoStack().size(), steps);
    }
}

TEST_F(AICommandPhrasingTable, MarkersEveryIntervalAndInWordsLandWhereTyped)
{
    const struct {
        const char* typed;
        QList<qint64> frames;
    } cases[] = {
        // 1200 frames at 30 fps: every 2 s from 2 s to 38 s.
        {"add markers every 2 seconds",
         [] {
             // Gives 60, 120 and so on up to 1140, nineteen markers. There is none at frame 0 and
             // none at 1200, where the timeline ends, which is also why "every ten seconds" stops
             // at 900.
             QList<qint64> f;
             for (qint64 k = 60; k < 1200; k += 60)
                 f.append(k);
             return f;
         }()},
        {"add markers every ten seconds", {300, 600, 900}},
        {"add a marker at two seconds", {60}},
        {"add a marker at one point five seconds", {45}},
        {"add marker at frame 95", {95}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openTimeline();
        const Timeline before = *store().currentTimeline();
        const qsizetype steps = store().undoStack().size();
        router.handleAICommand(QString::fromUtf8(c.typed));
        QList<qint64> frames;
        const Timeline marked = *store().currentTimeline();
        for (const Marker& m : marked.markers)
            frames.append(m.frame);
        // The order in which the timeline keeps its markers is not part of the check, so the
        // frames are sorted before they are compared.
        std::sort(frames.begin(), frames.end());
        EXPECT_EQ(frames, c.frames);
        ASSERT_EQ(store().undoStack().size(), steps + 1) << "one step for all the markers";
        // A single undo has to take away all the markers, nineteen of them in the first case.
        store().undo();
        EXPECT_EQ(*store().currentTimeline(), before);
    }
    openTimeline();
    // With two intervals named, neither may be picked: no marker is placed.
    router.handleAICommand(u"add markers every 10 or 20 seconds"_s);
    EXPECT_TRUE(store().currentTimeline()->markers.isEmpty());
}

// Loudness targets are measured against the media, so their reading is checked
// where the command reads it: every written form and sign is one exact target.
TEST(AICommandPhrasingReadings, LoudnessTargetsInEveryWrittenFormAndSign)
{
    // The signs include an empty one: "14 lufs" without a sign must read as -14, the same target
    // as "-14 lufs" and "minus 14 lufs".
    for (const double v : {23.5, 16.0, 14.0, 23.0})
        for (const QString& n : numberForms(v))
            for (const QString& sign : {u"-"_s, u"minus "_s, u"negative "_s, QString()})
                for (const QString& unit : {u" lufs"_s, u"lufs"_s, u" lkfs"_s})
                    for (const char* w : {"normalize {T} to {N}", "normalize the loudness of {T} to {N}"})
                        for (const ClipTarget& t : everyTarget()) {
                            // Clip words can hold a number of their own, as "clip 2" does. It must
                            // not be taken for the target or for a second value, so the references
                            // are replaced before the loudness is read.
                            const QString text =
                                filled(QString::fromUtf8(w), QString::fromUtf8(t.words), sign + withUnit(n, unit));
                            SCOPED_TRACE(text.toStdString());
                            // The command reads its target from the text with its clip references written "clip".
                            const AICommandNumbers::LoudnessReading r =
                                AICommandNumbers::loudness(AICommandGrammarSupport::withoutClipReferences(text));
                            EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
                            // Exact equality works because each of these values, 23.5 included,
                            // has an exact binary form and changing the sign does not round.
                            EXPECT_EQ(r.target, -v);
                        }
    EXPECT_EQ(AICommandNumbers::loudness(u"normalize to -14 or -16 lufs"_s).refusal,
              u"\u201C-14 or -16 lufs\u201D names two values; name one loudness target; nothing was changed."_s);
    // The reader gives the bare complaint. The ending "; nothing was changed." that the trim row
    // above expects in its toast is not part of this text.
    EXPECT_EQ(TypedDuration::find(u"trim to 10 or 12 seconds"_s, 30)->refusal,
              u"\u201C10 or 12 seconds\u201D names two times; name one"_s);
}

} // namespace
} // namespace oryn
