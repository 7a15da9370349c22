// What a typed command names reaches the edit exactly: signed and spelled numbers,
// units, durations, ordinals and quoted words, with no language model answering.
// A value that cannot be used refuses, says why (with the range), and changes
// nothing; a learned or default value never takes its place.

#include "AITruthFixture.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "ToastClipNames.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

/// Whether a row of the typed-command grammar claims `command` (the in-house
/// workflow's phrases report as their workflow says).
bool grammarTakes(const QString& command)
{
    // The ids come back as a list because more than one row may match the same words. An empty
    // list means that no row claims the command.
    const QList<int> claims = AICommandRouter::claimingRows(command);
    // Only the first claim decides, so a command that two rows claim is judged by whichever id is
    // listed first. The emptiness test has to stand before `claims.first()`, which must not be
    // called on an empty list.
    for (const AICommandRow& row : AICommandRouter::rows())
        if (!claims.isEmpty() && row.id == claims.first())
            return row.tier == AICommandTier::grammar;
    // Reached both when nothing claims the command and when the claiming id matches no row. In
    // either case the main test compares the toast word for word, without adding clip names to it.
    return false;
}

// Fixture that sends a command through the router and reads back whichever text the user would
// see. It also gathers the loudness targets stored on clips, so that a test can compare the stored
// value as well as the wording.
class TypedValues : public test::AITruthTest {
protected:
    // The route is set in the constructor, so it is in place before any test body sends a command.
    // A 503 from the health check reports the service as unavailable.
    TypedValues()
    {
        // No language model: every reading here is the editor's own.
        server.route("GET", "/health", LoopbackResponse{.status = 503});
    }

    /// Sends `text` and waits for what it ends in: a toast or a status line.
    QString outcomeOf(const QString& text)
    {
        // Cleared before the spy below exists, so this change is not counted as an outcome. It
        // also keeps the toast of an earlier command from being returned as the answer to this
        // one.
        store().analysis().setLastAIResult(std::nullopt);
        // Both spies must exist before the command is handled. A QSignalSpy records only what is
        // emitted after it is built, so a command that answers at once, inside the call, would
        // otherwise be missed and the wait would run to its limit.
        QSignalSpy shown(&store().analysis(), &AnalysisResults::lastAIResultChanged);
        // The second way a command can end. A banner change counts only while the status text is
        // not empty, so a signal that merely clears the banner does not end the wait.
        QSignalSpy banner(&session->statusBanner(), &WorkspaceStatusBanner::statusChanged);
        router.handleAICommand(text);
        // A timeout is recorded as a failure but does not stop the helper. It still returns the
        // text it finds, and the caller's comparison then fails with the command named in its
        // trace.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !shown.isEmpty() || (!banner.isEmpty() && !status().isEmpty()); }, kWaitMs))
            << text.toStdString();
        // A toast wins over a status line when both are present, so a progress text left in the
        // banner is not mistaken for the final answer.
        if (const std::optional<AIEditResult> result = store().analysis().lastAIResult())
            return result->message;
        return status();
    }
    // Collects one number per normalize effect, storyline clips first and connected clips after
    // them. A clip carrying two such effects adds two entries, which makes a repeated effect show
    // up as a wrong count. It expects each normalize effect to hold a numeric `targetLUFS`.
    QList<double> normalizeTargets()
    {
        QList<double> targets;
        // Kept in a named local because the loop below walks the addresses of its two clip lists,
        // which have to stay alive until the loop ends.
        const Timeline t = timeline();
        for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                for (const Effect& e : c.details().effects)
                    if (e.type == EffectTypeName::audioNormalize)
                        targets << *e.parameters.value(u"targetLUFS"_s).asDouble();
        return targets;
    }
};

// Chooses which part of the edited timeline a table row is checked against. Speed, fades and locks
// are compared clip by clip in a switch, the others in blocks after that loop. A row that records
// a step but keeps `unchanged` is checked by its message, its step name and its undo alone.
enum class Field {
    unchanged,
    speed,
    fadeIn,
    fadeOut,
    normalizeTarget,
    copyAfter,
    titleCard,
    locked,
    detached,
    onlyClipChanged
};

TEST_F(TypedValues, EveryNamedValueReachesTheEditOrTheCommandRefusesWithTheReason)
{
    // The learned target must never stand in for a typed one.
    LearningThresholds learned = learning.resolveThresholds();
    // -15 differs from every target typed in the table, so a clip that took the learned value
    // cannot pass for one that took the typed value.
    learned.loudnessTargetDB = -15;
    // Installed once, ahead of the loop, so it applies before the first command is sent.
    learning.setThresholdOverride(learned);
    // The shared tail of the loudness refusals. Each row adds the value in front together with its
    // reason: +6 is "above full scale", while -90 is "out of range".
    const QString range = u"loudness targets run from -70 to 0 LUFS; nothing was changed."_s;
    // Follows the typed factor directly, so 500x gives "500× is outside the speeds…". Both 0x and
    // 500x fall outside the limits it names.
    const QString speeds = u" is outside the speeds a clip can play (0.01\u00D7 to 64\u00D7); nothing was changed."_s;
    // The pacing figure belongs to the project that `openProject()` loads, so a change to that
    // project's clips can change this text.
    const QString noScore = u"No edit score yet: audio, color and composition are scored by the project analysis, "
                            u"which has not run. Run \u201Canalyze project\u201D first. Pacing alone: 100%."_s;
    // Filled by position, so the order of the members matters to every row. Trailing members may
    // be left out: a refusal stops after its empty `step` and keeps `Field::unchanged`.
    struct Case {
        QString command;
        QString selected; // a clip selected before the command, if any
        QString message;
        QString step; // the one undo step recorded; empty: none, and the timeline is unchanged
        Field field = Field::unchanged;
        QString clip; // the clip the value lands on (the card's words for a title card)
        // The unit depends on `field`: LUFS for a loudness target, a factor for a speed, frames
        // for a fade. Fades are cast to whole frames before they are compared. Rows that check
        // something else leave it at 0.
        double value = 0;
    };
    // Rows don't depend on each other, since each one opens the project afresh. "By" is relative
    // and "to" is absolute: speeding up by fifty percent gives 1 + 0.5 = 1.5, slowing down by 25%
    // gives 1 - 0.25 = 0.75, and "to 150%" is 1.5 outright. A loudness typed without a sign is
    // read as negative, so 14 becomes -14, but an explicit plus is refused. Fades use 30 fps: 1.5
    // seconds is 45 frames, and 9 seconds is 270, more than the 60 frames of Intro.
    const Case cases[] = {
        // Loudness: signs, spelled numbers, units, the range.
        {u"+6 lufs"_s, {}, u"+6 LUFS is above full scale: "_s + range, {}},
        {u"-90 lufs"_s, {}, u"-90 LUFS is out of range: "_s + range, {}},
        {u"normalize to -90 lufs"_s, {}, u"-90 LUFS is out of range: "_s + range, {}},
        {u"normalize to -1000 lufs"_s, {}, u"-1000 LUFS is out of range: "_s + range, {}},
        {u"normalize the audio to +6"_s, {}, u"+6 LUFS is above full scale: "_s + range, {}},
        {u"normalize audio to -90 lufs"_s, {}, u"-90 LUFS is out of range: "_s + range, {}},
        {u"loudness +3"_s, {}, u"+3 LUFS is above full scale: "_s + range, {}},
        {u"normalize the audio to -16"_s,
         {},
         u"Normalized 5 clips to -16 LUFS (peak: -1.0 dBTP)."_s,
         u"Normalize Audio"_s,
         Field::normalizeTarget,
         {},
         -16},
        {u"normalize audio to minus sixteen lufs"_s,
         {},
         u"Normalized 5 clips to -16 LUFS (peak: -1.0 dBTP)."_s,
         u"Normalize Audio"_s,
         Field::normalizeTarget,
         {},
         -16},
        {u"normalize audio to negative twenty-three LUFS"_s,
         {},
         u"Normalized 5 clips to -23 LUFS (peak: -1.0 dBTP)."_s,
         u"Normalize Audio"_s,
         Field::normalizeTarget,
         {},
         -23},
        {u"normalize audio to \u221220 LUFS"_s,
         {},
         u"Normalized 5 clips to -20 LUFS (peak: -1.0 dBTP)."_s,
         u"Normalize Audio"_s,
         Field::normalizeTarget,
         {},
         -20},
        {u"normalize audio to 14 lkfs"_s,
         {},
         u"Normalized 5 clips to -14 LUFS (peak: -1.0 dBTP)."_s,
         u"Normalize Audio"_s,
         Field::normalizeTarget,
         {},
         -14},
        {u"normalize to -18 lufs"_s,
         {},
         u"Volume normalized to -18 LUFS target on 5 clips."_s,
         u"Normalize Loudness -18 LUFS"_s},
        {u"normalize to minus twenty lufs"_s,
         {},
         u"Volume normalized to -20 LUFS target on 5 clips."_s,
         u"Normalize Loudness -20 LUFS"_s},
        {u"normalize clip 2 to -16 lufs"_s,
         {},
         u"Volume normalized to -16 LUFS target on 1 clip."_s,
         u"Normalize Loudness -16 LUFS"_s,
         Field::onlyClipChanged,
         u"c2"_s},
        {u"normalize audio on clip 3 to -18 lufs"_s,
         {},
         u"Volume normalized to -18 LUFS target on 1 clip."_s,
         u"Normalize Loudness -18 LUFS"_s,
         Field::onlyClipChanged,
         u"c3"_s},
        {u"normalize audio on clip 8"_s,
         {},
         u"There is no clip 8: the timeline has 4 clips; nothing was changed."_s,
         {}},
        {u"normalize the last clip to minus twenty lufs"_s,
         {},
         u"Volume normalized to -20 LUFS target on 1 clip."_s,
         u"Normalize Loudness -20 LUFS"_s,
         Field::onlyClipChanged,
         u"c4"_s},
        // Speeds: numbers before words, so "slow" never overrides a named speed.
        {u"quarter speed"_s, u"c2"_s, u"Set 1 clip to 0.25\u00D7 speed."_s, u"Set Speed 0.25\u00D7"_s, Field::speed,
         u"c2"_s, 0.25},
        {u"0.25x for slow motion"_s, u"c3"_s, u"Set 1 clip to 0.25\u00D7 speed."_s, u"Set Speed 0.25\u00D7"_s,
         Field::speed, u"c3"_s, 0.25},
        {u"slow down clip 2 to quarter speed"_s,
         {},
         u"Set 1 clip to 0.25\u00D7 speed."_s,
         u"Set Speed 0.25\u00D7"_s,
         Field::speed,
         u"c2"_s,
         0.25},
        {u"slow motion clip 1"_s,
         {},
         u"Set 1 clip to 0.5\u00D7 speed."_s,
         u"Set Speed 0.5\u00D7"_s,
         Field::speed,
         u"c1"_s,
         0.5},
        {u"set clip 2 to 3x speed"_s,
         {},
         u"Set 1 clip to 3.0\u00D7 speed."_s,
         u"Set Speed 3.0\u00D7"_s,
         Field::speed,
         u"c2"_s,
         3},
        {u"speed clip 1 to 0.75x"_s,
         {},
         u"Set 1 clip to 0.75\u00D7 speed."_s,
         u"Set Speed 0.75\u00D7"_s,
         Field::speed,
         u"c1"_s,
         0.75},
        {u"speed up clip 3 three times"_s,
         {},
         u"Set 1 clip to 3.0\u00D7 speed."_s,
         u"Set Speed 3.0\u00D7"_s,
         Field::speed,
         u"c3"_s,
         3},
        {u"speed clip 4 to 150%"_s,
         {},
         u"Set 1 clip to 1.5\u00D7 speed."_s,
         u"Set Speed 1.5\u00D7"_s,
         Field::speed,
         u"c4"_s,
         1.5},
        {u"double speed for the second clip"_s,
         {},
         u"Set 1 clip to 2.0\u00D7 speed."_s,
         u"Set Speed 2.0\u00D7"_s,
         Field::speed,
         u"c2"_s,
         2},
        {u"half speed on the last clip"_s,
         {},
         u"Set 1 clip to 0.5\u00D7 speed."_s,
         u"Set Speed 0.5\u00D7"_s,
         Field::speed,
         u"c4"_s,
         0.5},
        {u"speed up the 3rd clip by 2x"_s,
         {},
         u"Set 1 clip to 2.0\u00D7 speed."_s,
         u"Set Speed 2.0\u00D7"_s,
         Field::speed,
         u"c3"_s,
         2},
        {u"speed clip two to 2x"_s,
         {},
         u"Set 1 clip to 2.0\u00D7 speed."_s,
         u"Set Speed 2.0\u00D7"_s,
         Field::speed,
         u"c2"_s,
         2},
        {u"speed up clip 2 by fifty percent"_s,
         {},
         u"Set 1 clip to 1.5\u00D7 speed."_s,
         u"Set Speed 1.5\u00D7"_s,
         Field::speed,
         u"c2"_s,
         1.5},
        {u"slow down clip 2 by 25%"_s,
         {},
         u"Set 1 clip to 0.75\u00D7 speed."_s,
         u"Set Speed 0.75\u00D7"_s,
         Field::speed,
         u"c2"_s,
         0.75},
        {u"set clip 2 speed to 2"_s,
         {},
         u"Set 1 clip to 2.0\u00D7 speed."_s,
         u"Set Speed 2.0\u00D7"_s,
         Field::speed,
         u"c2"_s,
         2},
        {u"speed clip 1 to 500x"_s, {}, u"500\u00D7"_s + speeds, {}},
        {u"speed clip 1 to 0x"_s, {}, u"0\u00D7"_s + speeds, {}},
        {u"speed up clip 9 by 2x"_s, {}, u"There is no clip 9: the timeline has 4 clips; nothing was changed."_s, {}},
        // Fade lengths in seconds and frames, on the clip named.
        {u"fade in clip 3 over 2 seconds"_s,
         {},
         u"Fades applied to 1 clip (60 frames)."_s,
         u"Add Fades"_s,
         Field::fadeIn,
         u"c3"_s,
         60},
        {u"fade out the last clip over 1.5 seconds"_s,
         {},
         u"Fades applied to 1 clip (45 frames)."_s,
         u"Add Fades"_s,
         Field::fadeOut,
         u"c4"_s,
         45},
        {u"fade in clip 1 over 10 frames"_s,
         {},
         u"Fades applied to 1 clip (10 frames)."_s,
         u"Add Fades"_s,
         Field::fadeIn,
         u"c1"_s,
         10},
        {u"fade in clip two over two seconds"_s,
         {},
         u"Fades applied to 1 clip (60 frames)."_s,
         u"Add Fades"_s,
         Field::fadeIn,
         u"c2"_s,
         60},
        {u"fade in the first clip over 0.5 sec"_s,
         {},
         u"Fades applied to 1 clip (15 frames)."_s,
         u"Add Fades"_s,
         Field::fadeIn,
         u"c1"_s,
         15},
        {u"fade in the clip called \"Beach\" over 2 seconds"_s,
         {},
         u"Fades applied to 1 clip (60 frames)."_s,
         u"Add Fades"_s,
         Field::fadeIn,
         u"c2"_s,
         60},
        {u"fade in clip 3 over half a second"_s,
         {},
         u"Fades applied to 1 clip (15 frames)."_s,
         u"Add Fades"_s,
         Field::fadeIn,
         u"c3"_s,
         15},
        {u"fade in clip 3 over a while"_s,
         {},
         u"Name the fade's length, such as \u201Cover 2 seconds\u201D or \u201Cover 10 frames\u201D; nothing was "
         u"changed."_s,
         {}},
        {u"remove clips shorter than one second"_s, {}, u"No removable clips found under 1.0s."_s, {}},
        {u"fade in clip 1 over 9 seconds"_s,
         {},
         u"A fade of 270 frames is longer than Intro (60 frames); nothing was changed."_s,
         {}},
        // Duplicates: the clip named, a real count, or a refusal.
        {u"duplicate clip 4"_s,
         {},
         u"Duplicated 1 clip \u2014 placed after originals."_s,
         u"Duplicate Clips"_s,
         Field::copyAfter,
         u"c4"_s},
        {u"duplicate the second clip"_s,
         {},
         u"Duplicated 1 clip \u2014 placed after originals."_s,
         u"Duplicate Clips"_s,
         Field::copyAfter,
         u"c2"_s},
        {u"duplicate the last clip"_s,
         {},
         u"Duplicated 1 clip \u2014 placed after originals."_s,
         u"Duplicate Clips"_s,
         Field::copyAfter,
         u"c4"_s},
        {u"duplicate clip three"_s, u"c1"_s, u"Duplicated 1 clip \u2014 placed after originals."_s,
         u"Duplicate Clips"_s, Field::copyAfter, u"c3"_s},
        {u"duplicate clip 9"_s, {}, u"There is no clip 9: the timeline has 4 clips; nothing was changed."_s, {}},
        {u"duplicate"_s,
         {},
         u"Select a clip or name one (\"clip 2\", \"the first clip\"); nothing was duplicated."_s,
         {}},
        // Other clip commands take the clip named over the selection.
        {u"lock clip 2"_s, u"c1"_s, u"Locked 1 clip."_s, u"Lock Clips"_s, Field::locked, u"c2"_s},
        {u"lock the last clip"_s, {}, u"Locked 1 clip."_s, u"Lock Clips"_s, Field::locked, u"c4"_s},
        {u"lock clip 7"_s, u"c1"_s, u"There is no clip 7: the timeline has 4 clips; nothing was changed."_s, {}},
        {u"reset the grade of clip 3"_s, u"c1"_s, u"That clip has no grade to reset; nothing was changed."_s, {}},
        {u"detach audio from clip 2"_s, u"c1"_s, u"Audio detached into a connected clip."_s, u"Detach Audio"_s,
         Field::detached, u"c2"_s},
        // Quoted words are the card's, not a command's keyword.
        {u"add a title card saying \"Chapter One\""_s,
         {},
         u"Added \"Chapter One\" title card at the start."_s,
         u"Add Title Card"_s,
         Field::titleCard,
         u"Chapter One"_s},
        {u"add a title card that says Chapter One"_s,
         {},
         u"Added \"Chapter One\" title card at the start."_s,
         u"Add Title Card"_s,
         Field::titleCard,
         u"Chapter One"_s},
        {u"add a title card saying \u201CSpeed Up Your Edits\u201D"_s,
         {},
         u"Added \"Speed Up Your Edits\" title card at the start."_s,
         u"Add Title Card"_s,
         Field::titleCard,
         u"Speed Up Your Edits"_s},
        // No analysis, no score: never neutral stand-ins shown as scores.
        {u"score this edit"_s, {}, noScore, {}},
        {u"score my edit"_s, {}, noScore, {}},
    };
    // Guards the table itself: if rows were dropped, the loop would still pass while testing
    // little.
    ASSERT_GE(std::size(cases), 40u);
    for (const Case& c : cases) {
        // Adds the typed command to each failure inside the loop. Without it, a failed comparison
        // would not tell which row it came from.
        SCOPED_TRACE(c.command.toStdString());
        // Each row starts from a newly opened project, so a row that fails halfway does not leave
        // its edit behind for the next one.
        openProject();
        // The baseline is read after opening, so the step count compared later covers this command
        // alone.
        const qsizetype stepsBefore = steps();
        // The selection is often a different clip from the one named. "lock clip 2" is sent with
        // c1 selected and must lock c2, so a command that simply follows the selection fails.
        if (!c.selected.isEmpty())
            store().setSelectedClipIDs({c.selected});
        // This snapshot is used three ways: to prove that a refusal changed nothing, to work out
        // which clips the toast should name, and to prove that undo restores everything.
        const Timeline before = timeline();
        // Returns once an outcome has been shown, so the calls to `timeline()` below read the
        // state after the command.
        const QString outcome = outcomeOf(c.command);
        // A change a command of the grammar made names the clips it changed.
        EXPECT_EQ(outcome, grammarTakes(c.command) ? withChangedNames(c.message, before, timeline()) : c.message);
        // An empty step marks a refusal or a plain answer such as the missing score. The row ends
        // here, because an undo would have no step of this command to take back.
        if (c.step.isEmpty()) {
            EXPECT_EQ(steps(), stepsBefore);
            EXPECT_EQ(timeline(), before);
            continue;
        }
        // Fatal on purpose: the step name and the undo below make sense only if exactly one step
        // was added. An edit split in two would be half undone by a single undo.
        ASSERT_EQ(steps(), stepsBefore + 1);
        EXPECT_EQ(lastStep(), c.step);
        // Held in a local because `copy` below is a reference into its clip list.
        const Timeline after = timeline();
        // Walks the clips that existed before the command and looks each one up by id in the
        // current timeline. A duplicate added by the command is therefore not visited here, and a
        // shift in position does not matter.
        for (const Clip& clip : before.primaryStoryline) {
            const Clip now = clipWithID(clip.id);
            // For a title card `clip` holds the card's words, so no clip is the target. That is
            // harmless, as the switch has no case for that field.
            const bool target = clip.id == c.clip;
            switch (c.field) {
            case Field::speed:
                // A clip without a stored speed plays at 1.0. Exact comparison works because the
                // speeds in this table, such as 0.25, 0.75 and 1.5, have exact binary forms. Clips
                // that were not named must still be at 1.0.
                EXPECT_EQ(now.details().speed.value_or(1.0), target ? c.value : 1.0) << clip.id.toStdString();
                break;
            case Field::fadeIn:
                // Compares whole frames: the row with 60 expects 60 on its target and 0 on every
                // other storyline clip.
                EXPECT_EQ(now.details().audio.fadeInFrames, target ? qint64(c.value) : 0) << clip.id.toStdString();
                break;
            case Field::locked:
                // The constraints are tested for presence first, so a clip that has none counts as
                // unlocked and is not dereferenced.
                EXPECT_EQ(now.details().constraints && now.details().constraints->protectedRegion, target)
                    << clip.id.toStdString();
                break;
            case Field::fadeOut:
                // Mirrors the fade-in case on the other end of the clip: 1.5 seconds at 30 fps is
                // 45 frames on c4 and 0 elsewhere.
                EXPECT_EQ(now.details().audio.fadeOutFrames, target ? qint64(c.value) : 0) << clip.id.toStdString();
                break;
            default: break;
            }
        }
        if (c.field == Field::normalizeTarget) {
            // Builds a list of five equal values, so the check covers the number of effects as
            // well as each target. A skipped clip, a doubled effect or a single clip at the
            // learned -15 all fail it. The five span both clip lists, while the refusals count
            // four clips that can be named.
            EXPECT_EQ(normalizeTargets(), QList<double>(5, c.value));
        }
        if (c.field == Field::copyAfter) {
            // Fatal, because the code below indexes into the longer list.
            ASSERT_EQ(after.primaryStoryline.size(), before.primaryStoryline.size() + 1);
            const Clip original = clipWithID(c.clip);
            qsizetype at = 0;
            // Finds the original by id, since its index is not part of the row. The loop has no
            // end test of its own and relies on the original still being in the storyline.
            while (after.primaryStoryline.at(at).id != c.clip)
                ++at;
            // Makes sure there is a clip after the original before it is read. For c4 the original
            // sits at index 3 of five clips, so index 4 is the last valid one.
            ASSERT_LT(at + 1, after.primaryStoryline.size());
            const Clip& copy = after.primaryStoryline.at(at + 1);
            // The copy needs an id of its own. Lookups by id, such as those in this test, could
            // not tell two clips with the same id apart.
            EXPECT_NE(copy.id, original.id);
            EXPECT_EQ(copy.assetId, original.assetId);
            EXPECT_EQ(copy.durationFrames, original.durationFrames);
            // The copy begins on the frame where the original ends: a clip at frame 180 lasting 60
            // frames has its copy at 240, with no gap or overlap.
            EXPECT_EQ(copy.timelineStartFrame, original.timelineStartFrame + original.durationFrames);
        }
        if (c.field == Field::onlyClipChanged) {
            // Compares whole clips and works in both directions: the named clip must differ from
            // its snapshot and all other storyline clips must equal theirs. A command that did
            // nothing fails as surely as one that touched a neighbour.
            for (const Clip& clip : before.primaryStoryline)
                EXPECT_EQ(clipWithID(clip.id) != clip, clip.id == c.clip) << clip.id.toStdString();
            EXPECT_EQ(after.connectedClips, before.connectedClips);
        }
        if (c.field == Field::detached) {
            // Fatal, and it also ensures that the list is not empty before `last()` is called on
            // it.
            ASSERT_EQ(after.connectedClips.size(), before.connectedClips.size() + 1);
            EXPECT_EQ(after.connectedClips.last().type, NLEClipType::audio);
            // The detached audio must come from the named clip's asset. With c1 selected and clip
            // 2 named, this tells the two apart if their assets differ.
            EXPECT_EQ(after.connectedClips.last().assetId, clipWithID(c.clip).assetId);
        }
        if (c.field == Field::titleCard) {
            // Gathers the text of every title clip, so the comparison below also fails on a second
            // card. A card without text adds an empty string and so cannot match.
            QList<QString> cards;
            for (const Clip& clip : after.connectedClips)
                if (clip.type == NLEClipType::title)
                    cards << clip.details().titleText.value_or(QString());
            EXPECT_EQ(cards, QList<QString>{c.clip});
            // "Chapter One" contains a word that could be taken for a request for chapter markers,
            // so the markers must be the same as before.
            EXPECT_EQ(after.markers, before.markers) << "no chapter markers";
        }
        // A single undo must bring back the whole earlier timeline, which proves that the recorded
        // step covers everything the command changed.
        store().undo();
        EXPECT_EQ(timeline(), before);
    }
}

// A length spelled out in a request that no typed command takes reaches the
// agent's trim as its digits would: the agent reads the very text typed.
TEST_F(TypedValues, ASpelledLengthThatFallsThroughToTheAgentIsTheLengthTyped)
{
    // One number encodes three outcomes, so a row cannot state a length and a refusal at once. The
    // message is read only for 0 and -1, which is why the rows that trim can leave it null.
    struct Case {
        const char* command;
        /// The timeline's length after it, in frames at 30 fps; 0 where it refuses,
        /// -1 where it has nothing to do.
        qint64 frames;
        const char* message;
    };
    // At 30 fps, five seconds is 150 frames, four is 120 and six is 180. Zero seconds lies under
    // the 30-frame minimum named in its message.
    const Case cases[] = {
        {"trim to five seconds", 150, nullptr},
        {"shorten to four seconds", 120, nullptr},
        {"cut to six seconds please", 180, nullptr},
        {"trim to zero seconds", 0, "Target duration must be at least 1 second (30 frames at 30fps)."},
        // Longer than the timeline: nothing to trim, and it says so.
        {"trim to twenty seconds", -1, "Timeline already within target duration; nothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        openProject();
        const Timeline before = timeline();
        const qsizetype stepsBefore = steps();
        // Waits for a toast rather than a status line, because the success flag is needed as well
        // as the text.
        const AIEditResult result = toastOf(QString::fromUtf8(c.command));
        // Takes in both the refusal and the case with nothing to trim, since neither may record a
        // step or alter the timeline.
        if (c.frames <= 0) {
            // The sign decides: -1 expects success, because the request is already met, while 0
            // expects failure.
            EXPECT_EQ(result.success, c.frames < 0);
            EXPECT_EQ(result.message, QString::fromUtf8(c.message));
            EXPECT_EQ(steps(), stepsBefore);
            EXPECT_EQ(timeline(), before);
            continue;
        }
        EXPECT_TRUE(result.success) << result.message.toStdString();
        // Only the total length is compared. Which clips the trim shortens or drops is left open
        // here.
        EXPECT_EQ(timeline().durationFrames, c.frames);
        // Fatal, so the step name below is not compared with a step that this trim did not record.
        ASSERT_EQ(steps(), stepsBefore + 1);
        EXPECT_EQ(lastStep(), u"Trim to Duration"_s);
    }
}

} // namespace
} // namespace oryn
