// The clip duration, speed, retime and rename sheets' handlers, driven through
// their command slots and the window state as the sheets leave it.

#include "App/Editor/ClipPropertySheetHandlers.h"
#include "App/Editor/ClipPropertyDrafts.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/RecordedCommand.h"
#include "SessionHandlerFixture.h"

namespace oryn {
namespace {

using K = ClipContextAction::Kind;

// The fixture stands in for the sheets. A test opens a sheet through a command slot or the context
// menu, overwrites the draft in the window state as typing would, calls the handler that applies
// the sheet, and then reads the timeline, the undo stack and the status banner. Those three are
// checked together because a draft that does nothing must leave all of them as they were.
class ClipSheetsTest : public test::SessionHandlerTest {
protected:
    // Members initialize in declaration order: handlers needs the session to exist already, and
    // sheets refers to an object that handlers owns, so it has to come after handlers.
    EditorHandlers handlers{*session};
    ClipPropertySheetHandlers& sheets = handlers.clipSheets();
    EditorCommandCenter commands;

    // Without this binding the command slots would not reach the sheet handlers. Every test that
    // goes through commands.call() depends on it.
    ClipSheetsTest() { sheets.bindSlots(commands); }

    // The source range is exactly as long as the clip, so each clip starts out at normal speed:
    // clip("a", 0, 100, 10) plays source frames 10 to 110, the end not included. The name built
    // here, such as "Clip a", is what the rename test expects to find in its draft.
    static Clip clip(const char* id, qint64 start, qint64 length, qint64 sourceIn = 0)
    {
        Clip c;
        c.id = QString::fromLatin1(id);
        c.name = QStringLiteral("Clip ") + c.id;
        c.timelineStartFrame = start;
        c.durationFrames = length;
        c.sourceInFrame = sourceIn;
        c.sourceOutFrame = sourceIn + length;
        return c;
    }

    /// Storyline a (100 frames from source frame 10), b, c; connected clip v.
    void openTimeline(double rate)
    {
        // The three storyline clips lie end to end, at 0-100, 100-400 and 400-450. v covers 20-80
        // on layer 1, over a. No clip gets an asset here, so no media length limits a retime
        // unless a test adds one.
        Timeline t;
        t.id = QStringLiteral("t1");
        t.name = QStringLiteral("Main");
        t.frameRate = rate;
        t.primaryStoryline = {clip("a", 0, 100, 10), clip("b", 100, 300), clip("c", 400, 50)};
        Clip v = clip("v", 20, 60);
        v.layerIndex = 1;
        t.connectedClips = {v};
        Project p;
        p.id = QStringLiteral("p1");
        p.name = QStringLiteral("Harbour");
        p.frameRate = rate;
        p.timelines = {t};
        store().setProject(p);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    // Returns a copy, so a value taken before an edit can be compared with the timeline after it,
    // or after an undo. The pointer is dereferenced unchecked: call openTimeline() first.
    Timeline current() { return *store().currentTimeline(); }
    // The result is a reference to the clip found for t, so t must outlive its use. Keep the
    // timeline in a local when the clip is needed beyond one statement, as the custom speed test
    // does.
    const Clip& in(const Timeline& t, const char* id)
    {
        // Gives a missing clip something valid to refer to, so that the test reports the id and
        // goes on instead of dereferencing null.
        static const Clip none;
        const Clip* found = findClip(t, QString::fromLatin1(id));
        EXPECT_TRUE(found) << id;
        return found ? *found : none;
    }
    // With no banner showing this gives an empty string, whereas tone() below dereferences the
    // status and needs a banner to be there.
    QString status() { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
    WorkspaceActionTone tone() { return session->workspaceStatus()->tone; }
    QString lastStep() { return store().undoStack().isEmpty() ? QString() : store().undoStack().last()->name(); }
    const EditorWindowState& w() { return session->windowState(); }
    void select(QSet<QString> ids) { store().setSelectedClipIDs(std::move(ids)); }
};

TEST_F(ClipSheetsTest, ChangeDurationOpensWithTheClipsLengthAsMinutesSecondsFrames)
{
    struct Case {
        double rate;
        qint64 frames;
        const char* text;
    };
    // Frames are split by the whole-number rate: 90 at 25 is 3 s and 15 frames, and 100 at 29.97
    // counts 30 a second, giving 3 s and 10. Minutes do not roll over into hours: 100000 at 24 is
    // 4166 s and 16 frames, shown as 69:26:16. A rate of 0 counts one frame a second, so 7 frames
    // read as 7 s.
    for (const Case c : {Case{25, 90, "0:03:15"}, Case{29.97, 100, "0:03:10"}, Case{30, 5400, "3:00:00"},
                         Case{24, 100000, "69:26:16"}, Case{0, 7, "0:07:00"}}) {
        openTimeline(c.rate);
        // Only the timeline length changes and the source range stays at 300 frames, so the draft
        // has to come from durationFrames.
        store().commitProjectChange([&](Project& p) { p.timelines[0].primaryStoryline[1].durationFrames = c.frames; });
        select({QStringLiteral("b")});
        EXPECT_TRUE(commands.call(QStringLiteral("changeDuration")));
        EXPECT_EQ(w().changeDurationDraft, QString::fromLatin1(c.text)) << c.rate << " " << c.frames;
        EXPECT_EQ(w().changeDurationClipID, QStringLiteral("b"));
        EXPECT_TRUE(w().showChangeDurationSheet);
        // Lowers the flag so that the next case has to raise it again. Left up, the check above
        // would pass even if the command did nothing.
        session->updateWindowState([](EditorWindowState& s) { s.showChangeDurationSheet = false; });
    }
}

TEST_F(ClipSheetsTest, ChangeDurationWithoutAClipSaysSoAndStaysClosed)
{
    // No project is open yet, so this covers the command with no timeline at all. The next call
    // covers a timeline whose selected id matches no clip.
    commands.call(QStringLiteral("changeDuration"));
    EXPECT_EQ(status(), QStringLiteral("Select a clip to change its duration."));
    openTimeline(25);
    select({QStringLiteral("gone")});
    commands.call(QStringLiteral("changeDuration"));
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
    EXPECT_FALSE(w().showChangeDurationSheet);
    // The context menu for a clip that is gone opens nothing and says nothing.
    session->statusBanner().dismiss();
    handlers.timelineEdits().handleClipContextAction(QStringLiteral("gone"),
                                                     ClipContextAction::plain(K::changeDuration));
    EXPECT_FALSE(w().showChangeDurationSheet);
    EXPECT_FALSE(session->workspaceStatus());
}

// A draft that gives no usable length, or the length the clip already has, closes the sheet
// without a step or a message. An accepted one moves only the clip's end: the source in point
// stays at 10 and the out point follows the new length.
TEST_F(ClipSheetsTest, AppliedDurationsFollowTheTypedForm)
{
    struct Case {
        const char* draft;
        qint64 expected; // 0: unchanged
        const char* message;
    };
    // 29.97 fps counts 30 frames a second, as the toolbar; clip a is 100 frames from
    // source frame 10.
    for (const Case c : {Case{"0:02:00", 60, "Duration set to 2.00s."}, Case{"2:10", 70, "Duration set to 2.34s."},
                         Case{"48", 48, "Duration set to 1.60s."}, Case{"\t0:01:00 ", 30, "Duration set to 1.00s."},
                         Case{"x:3:00", 90, "Duration set to 3.00s."}, Case{"1:2:3:4", 0, ""}, Case{"0:00:00", 0, ""},
                         Case{"-5", 0, ""}, Case{" 48", 0, ""}, Case{"100", 0, ""}, Case{"", 0, ""},
                         Case{"99999999999999999:0:0", 0, ""}}) {
        openTimeline(29.97);
        // Clears the banner of the previous case, since the unchanged cases below take the absence
        // of any status as proof that nothing was said.
        session->statusBanner().dismiss();
        const Timeline before = current();
        const qsizetype steps = store().undoStack().size();
        handlers.timelineEdits().handleClipContextAction(QStringLiteral("a"),
                                                         ClipContextAction::plain(K::changeDuration));
        ASSERT_TRUE(w().showChangeDurationSheet);
        EXPECT_EQ(w().changeDurationDraft, QStringLiteral("0:03:10"));
        session->updateWindowState([&](EditorWindowState& s) { s.changeDurationDraft = QString::fromUtf8(c.draft); });
        sheets.handleChangeDuration();
        EXPECT_FALSE(w().showChangeDurationSheet) << c.draft;
        // Zero can serve as the marker for "unchanged" because no accepted draft in the table
        // yields a length of 0.
        if (c.expected == 0) {
            EXPECT_EQ(current(), before) << c.draft;
            EXPECT_EQ(store().undoStack().size(), steps) << c.draft;
            EXPECT_FALSE(session->workspaceStatus()) << c.draft;
            continue;
        }
        const Timeline after = current();
        EXPECT_EQ(in(after, "a").durationFrames, c.expected) << c.draft;
        EXPECT_EQ(in(after, "a").sourceInFrame, 10);
        EXPECT_EQ(in(after, "a").sourceOutFrame, 10 + c.expected) << c.draft;
        EXPECT_EQ(store().undoStack().size(), steps + 1);
        EXPECT_EQ(lastStep(), QStringLiteral("Change Duration"));
        EXPECT_EQ(status(), QString::fromLatin1(c.message));
        EXPECT_EQ(tone(), WorkspaceActionTone::success);
        store().undo();
        EXPECT_EQ(current(), before) << c.draft;
    }
}

TEST_F(ClipSheetsTest, ADurationTheRateCannotCountIsRefusedWithTheReason)
{
    // At 25 fps "0:02:45" names frame 45 of a second that has 25.
    for (const char* draft : {"0:02:45", "1:75:00", "0:25"}) {
        // Each draft breaks a different limit: 45 frames in a 25-frame second, 75 seconds in a
        // minute, and frame 25 where the last one is 24. Unlike the drafts that are dropped
        // silently, these leave a blocked banner that opens with the typed text.
        openTimeline(25);
        const Timeline before = current();
        handlers.timelineEdits().handleClipContextAction(QStringLiteral("a"),
                                                         ClipContextAction::plain(K::changeDuration));
        session->updateWindowState([&](EditorWindowState& s) { s.changeDurationDraft = QString::fromUtf8(draft); });
        sheets.handleChangeDuration();
        EXPECT_EQ(current(), before) << draft;
        EXPECT_TRUE(status().startsWith(QString::fromUtf8(draft) + QStringLiteral(" is not a timecode"))) << draft;
        EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked) << draft;
    }
}

// Forward speeds rescale the clip so that it still plays its 300 source frames: 300 / 1.5 = 200,
// 300 / 0.5 = 600 and 300 / 0.125 = 2400. Negative speeds keep the length of 300. 12.5 is stored
// exactly as 0.125, although the step and the message both read "12%".
TEST_F(ClipSheetsTest, CustomSpeedAppliesThePercentThroughTheSpeedCommand)
{
    struct Case {
        const char* draft;
        double speed; // 0: nothing applied
        qint64 duration;
        const char* step;
        const char* message;
    };
    // Clip b has 300 source frames.
    for (const Case c :
         {Case{"150", 1.5, 200, "150%", "150% speed applied."}, Case{"50%", 0.5, 600, "50%", "50% speed applied."},
          Case{" 5%0\t", 0.5, 600, "50%", "50% speed applied."},
          Case{"-100", -1.0, 300, "-100%", "Reverse 100% applied."},
          Case{"-50", -0.5, 300, "-50%", "Reverse 50% applied."},
          Case{"100", 1.0, 300, "Normal Speed", "100% speed applied."},
          Case{"12.5", 0.125, 2400, "12%", "12% speed applied."}, Case{"0", 0, 0, "", ""}, Case{"abc", 0, 0, "", ""},
          Case{"", 0, 0, "", ""}, Case{"1,5", 0, 0, "", ""}, Case{"inf", 0, 0, "", ""}, Case{"nan", 0, 0, "", ""},
          Case{"50\n", 0, 0, "", ""}}) {
        openTimeline(25);
        session->statusBanner().dismiss();
        select({QStringLiteral("b")});
        const Timeline before = current();
        const qsizetype steps = store().undoStack().size();
        commands.call(QStringLiteral("setSpeedCustom"));
        ASSERT_TRUE(w().showCustomSpeedSheet);
        // Clip b has no speed of its own yet, so the sheet starts from 100.
        EXPECT_EQ(w().customSpeedDraft, QStringLiteral("100"));
        session->updateWindowState([&](EditorWindowState& s) { s.customSpeedDraft = QString::fromUtf8(c.draft); });
        sheets.handleCustomSpeed();
        EXPECT_FALSE(w().showCustomSpeedSheet);
        if (c.speed == 0) {
            EXPECT_EQ(current(), before) << c.draft;
            EXPECT_EQ(store().undoStack().size(), steps) << c.draft;
            EXPECT_FALSE(session->workspaceStatus()) << c.draft;
            continue;
        }
        const Timeline after = current();
        const Clip& b = in(after, "b");
        EXPECT_EQ(b.details().speed, c.speed) << c.draft;
        // The direction is carried by the sign of speed alone; the separate reversed flag stays
        // false even for "-100".
        EXPECT_EQ(b.details().reversed, false);
        EXPECT_EQ(b.durationFrames, c.duration) << c.draft;
        EXPECT_EQ(store().undoStack().size(), steps + 1);
        EXPECT_EQ(lastStep(), QString::fromUtf8(c.step));
        EXPECT_EQ(status(), QString::fromUtf8(c.message));
        store().undo();
        EXPECT_EQ(current(), before) << c.draft;
    }
}

TEST_F(ClipSheetsTest, CustomSpeedOpensFromTheClipOrWithItsLastValues)
{
    openTimeline(25);
    // This sets up the clip without adding an undo step, which the check for an empty stack
    // further down relies on.
    store().commitProjectChange([](Project& p) { p.timelines[0].connectedClips[0].editDetails().speed = -0.5; });
    // Nothing selected: the sheet opens with its initial values.
    commands.call(QStringLiteral("setSpeedCustom"));
    EXPECT_TRUE(w().showCustomSpeedSheet);
    EXPECT_EQ(w().customSpeedDraft, QStringLiteral("100"));
    EXPECT_TRUE(w().customSpeedClipID.isEmpty());
    // With no clip id in the window state there is nothing to apply the draft of 100 to, so no
    // step is recorded.
    sheets.handleCustomSpeed();
    EXPECT_TRUE(store().undoStack().isEmpty());

    // From the context menu on a reversed clip: the magnitude, the signed current speed.
    handlers.timelineEdits().handleClipContextAction(QStringLiteral("v"), ClipContextAction::plain(K::customSpeed));
    EXPECT_TRUE(w().showCustomSpeedSheet);
    EXPECT_EQ(w().customSpeedClipID, QStringLiteral("v"));
    EXPECT_EQ(w().customSpeedDraft, QStringLiteral("50"));
    EXPECT_EQ(w().customSpeedCurrent, -0.5);
    session->updateWindowState([](EditorWindowState& s) { s.showCustomSpeedSheet = false; });

    // A later opening that finds no clip keeps what the last one left.
    select({QStringLiteral("gone")});
    commands.call(QStringLiteral("setSpeedCustom"));
    EXPECT_TRUE(w().showCustomSpeedSheet);
    EXPECT_EQ(w().customSpeedClipID, QStringLiteral("v"));
    EXPECT_EQ(w().customSpeedDraft, QStringLiteral("50"));
}

// The presets keep every clip's length, unlike the custom speed sheet, which rescales it. All
// three clips change in a single undo step, c is left alone because it is not selected, and
// resetSpeed clears the stored speed rather than storing 1.0.
TEST_F(ClipSheetsTest, SpeedPresetsChangeEverySelectedClipInOneStep)
{
    struct Case {
        const char* slot;
        std::optional<double> speed;
        const char* step;
    };
    openTimeline(25);
    select({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("v")});
    const Timeline original = current();
    for (const Case c : {Case{"setSpeed50", 0.5, "50% Speed"}, Case{"setSpeed200", 2.0, "200% Speed"},
                         Case{"reverseClip", -1.0, "Reverse"}, Case{"resetSpeed", std::nullopt, "Normal Speed"}}) {
        const Timeline before = current();
        const qsizetype steps = store().undoStack().size();
        EXPECT_TRUE(commands.call(QString::fromLatin1(c.slot)));
        EXPECT_EQ(store().undoStack().size(), steps + 1) << c.slot;
        EXPECT_EQ(lastStep(), QString::fromLatin1(c.step));
        EXPECT_EQ(status(), QString::fromLatin1(c.step) + QStringLiteral(" applied."));
        EXPECT_EQ(tone(), WorkspaceActionTone::success);
        const Timeline after = current();
        for (const char* id : {"a", "b", "v"}) {
            EXPECT_EQ(in(after, id).details().speed, c.speed) << c.slot << " " << id;
            // Compared with the timeline from before the first preset, so that a length drifting
            // over several presets would show as well.
            EXPECT_EQ(in(after, id).durationFrames, in(original, id).durationFrames) << c.slot << " " << id;
            EXPECT_FALSE(in(after, id).details().retimeQuality);
        }
        EXPECT_EQ(in(after, "c").details().speed, std::nullopt);
        store().undo();
        EXPECT_EQ(current(), before) << c.slot;
        // Puts the preset back, so the next one is applied on top of it: 200% lands on clips
        // already at 50% and must replace that speed, not multiply it.
        store().redo();
    }
}

TEST_F(ClipSheetsTest, ASpeedThatWouldRunPastTheMediaEndsTheClipWhereItsMediaEnds)
{
    openTimeline(25);
    // "a" plays source frames 10–110 of a 160-frame file, "b" 0–300 of a 900-frame one.
    store().updateProject([](Project& p) {
        // The assets run at 25 fps like the timeline, so media frames and timeline frames can be
        // compared without conversion.
        for (const auto& [id, frames] : {std::pair{"A", 160}, std::pair{"B", 900}}) {
            MediaAsset asset;
            asset.id = QString::fromLatin1(id);
            asset.name = asset.id;
            asset.frameRate = 25;
            asset.durationFrames = frames;
            p.mediaAssets.append(asset);
        }
        p.timelines[0].primaryStoryline[0].assetId = QStringLiteral("A");
        p.timelines[0].primaryStoryline[1].assetId = QStringLiteral("B");
    });
    select({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(commands.call(QStringLiteral("setSpeed200")));
    const Timeline after = current();
    // At 2x "a" has 150 frames of media left: 75 frames of the timeline.
    EXPECT_EQ(in(after, "a").durationFrames, 75);
    EXPECT_EQ(in(after, "a").sourceOutFrame, 160);
    // At 2x, b needs 300 * 2 = 600 of its 900 media frames, so it keeps its length and only its
    // out point moves. The message therefore counts one shortened clip, not two.
    EXPECT_EQ(in(after, "b").durationFrames, 300);
    EXPECT_EQ(in(after, "b").sourceOutFrame, 600);
    EXPECT_EQ(status(), QStringLiteral("200% Speed applied. 1 clip was shortened to end where its media ends."));
}

// Here -0.25 becomes -1.0, whereas the custom speed sheet stores a value such as -0.5 as typed.
// Defaults are stored as no value: speed 1.0 and the quality "frame_blend" both come back empty,
// while "none" is a real choice and is kept.
TEST_F(ClipSheetsTest, RetimeStoresAnyReverseAsMinusOneAndTheQualityUnlessDefault)
{
    struct Case {
        double speed;
        const char* quality;
        std::optional<double> stored;
        std::optional<QString> storedQuality;
        const char* step;
    };
    for (const Case& c : {Case{-0.25, "optical_flow", -1.0, QStringLiteral("optical_flow"), "Reverse"},
                          Case{1.5, "frame_blend", 1.5, std::nullopt, "150% Speed"},
                          Case{1.0, "none", std::nullopt, QStringLiteral("none"), "Normal Speed"},
                          Case{0.333, "frame_blend", 0.333, std::nullopt, "33% Speed"}}) {
        openTimeline(25);
        // The id that matches no clip must not stop v from being retimed.
        select({QStringLiteral("v"), QStringLiteral("gone")});
        sheets.applySpeed(c.speed, QString::fromLatin1(c.quality));
        EXPECT_EQ(in(current(), "v").details().speed, c.stored) << c.speed;
        EXPECT_EQ(in(current(), "v").details().retimeQuality, c.storedQuality) << c.speed;
        EXPECT_EQ(in(current(), "v").durationFrames, 60);
        EXPECT_EQ(lastStep(), QString::fromLatin1(c.step));
    }
    // An empty selection is refused with a message, and the step count shows that no empty edit
    // was recorded.
    select({});
    const qsizetype steps = store().undoStack().size();
    commands.call(QStringLiteral("setSpeed50"));
    EXPECT_EQ(status(), QStringLiteral("Select a clip to retime."));
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
    EXPECT_EQ(store().undoStack().size(), steps);
}

// Only the ends are trimmed: the double space inside "Wide  shot" survives. Entering the present
// name still records a step and a message, unlike an unchanged duration. A draft of nothing but
// whitespace closes the sheet and leaves the name alone.
TEST_F(ClipSheetsTest, RenameTrimsTheEndsAndIsOneStep)
{
    struct Case {
        const char* draft;
        const char* stored; // null: nothing happens
    };
    for (const Case c : {Case{"  Intro\n", "Intro"}, Case{"Wide  shot", "Wide  shot"}, Case{"Clip a", "Clip a"},
                         Case{"   ", nullptr}, Case{"\n\t", nullptr}}) {
        openTimeline(25);
        session->statusBanner().dismiss();
        handlers.timelineEdits().handleClipContextAction(QStringLiteral("a"), ClipContextAction::plain(K::renameClip));
        ASSERT_TRUE(w().showRenameClipSheet);
        EXPECT_EQ(w().renameClipDraft, QStringLiteral("Clip a"));
        const Timeline before = current();
        const qsizetype steps = store().undoStack().size();
        session->updateWindowState([&](EditorWindowState& s) { s.renameClipDraft = QString::fromUtf8(c.draft); });
        sheets.handleRenameClip();
        EXPECT_FALSE(w().showRenameClipSheet);
        if (!c.stored) {
            EXPECT_EQ(current(), before);
            EXPECT_FALSE(session->workspaceStatus());
            continue;
        }
        EXPECT_EQ(in(current(), "a").name, QString::fromUtf8(c.stored));
        EXPECT_EQ(store().undoStack().size(), steps + 1) << c.draft;
        EXPECT_EQ(lastStep(), QStringLiteral("Rename Clip"));
        EXPECT_EQ(status(), QStringLiteral("Clip renamed to \"%1\".").arg(QString::fromUtf8(c.stored)));
        store().undo();
        EXPECT_EQ(current(), before);
    }
}

// Both slots work with no project open, since all they have to do here is raise a flag in the
// window state.
TEST_F(ClipSheetsTest, TheProjectSheetsOpenFromTheirSlots)
{
    EXPECT_TRUE(commands.call(QStringLiteral("showProjectProperties")));
    EXPECT_TRUE(w().showProjectProperties);
    EXPECT_TRUE(commands.call(QStringLiteral("startVoiceoverRecord")));
    EXPECT_TRUE(w().showVoiceoverSheet);
}

TEST(ClipPropertyDraftsTest, PercentTextIsReadAsTheCLibraryReadsIt)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Percent signs are dropped wherever they stand, so "5%0" is 50, and blanks at the ends are
    // ignored, but a leading newline is not. Exponents and bare decimal points are accepted; a
    // decimal comma is not. "inf" is refused although the C library reads it, and so is 1e400,
    // which overflows a double. 1e19 fits in a double and is still refused, so the size is limited
    // too.
    for (const Case c : {Case{"50", 50.0}, Case{" 50 ", 50.0}, Case{"50%", 50.0}, Case{"5%0", 50.0}, Case{"-50", -50.0},
                         Case{"+7", 7.0}, Case{"1e2", 100.0}, Case{".5", 0.5}, Case{"5.", 5.0}, Case{"0", 0.0},
                         Case{"", std::nullopt}, Case{"%", std::nullopt}, Case{"1,5", std::nullopt},
                         Case{"\n5", std::nullopt}, Case{"5 5", std::nullopt}, Case{"--5", std::nullopt},
                         Case{"inf", std::nullopt}, Case{"1e400", std::nullopt}, Case{"1e19", std::nullopt}})
        EXPECT_EQ(ClipPropertyDrafts::parsePercent(QString::fromUtf8(c.text)), c.value) << c.text;
    // The sign turns into the word "Reverse" and the number is shown without it, in the same form
    // as the messages of the custom speed sheet.
    EXPECT_EQ(ClipPropertyDrafts::speedReading(-50), QStringLiteral("Reverse 50%"));
    EXPECT_EQ(ClipPropertyDrafts::speedReading(12.5), QStringLiteral("12%"));
    EXPECT_EQ(ClipPropertyDrafts::cNumber(u"1e1"), 10.0);
    // cNumber takes no blanks on either side, although parsePercent above accepts " 50 ". A caller
    // with loosely typed text has to trim it first.
    EXPECT_EQ(ClipPropertyDrafts::cNumber(u" 10"), std::nullopt);
    EXPECT_EQ(ClipPropertyDrafts::cNumber(u"10 "), std::nullopt);
}

} // namespace
} // namespace oryn
