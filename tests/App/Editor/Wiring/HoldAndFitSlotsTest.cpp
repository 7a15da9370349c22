/*
 * Runs the hold frame and fit to fill commands by slot name and checks the edited storyline, the
 * undo label, the status message and the selection. Each case opens a fresh project, places the
 * playhead or the marks, calls the slot and compares the clips' starting frames in storyline
 * order. A successful edit is then undone to show that it was one step. Refused calls must leave
 * the undo stack as it was.
 */
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Media/MediaAsset.h"
#include "WiringFixture.h"

namespace oryn {
namespace {

// The hold frame and fit to fill, through their command slots as the menus call them.
class HoldAndFitSlots : public test::WiringTest {
protected:
    // Built from the session while the fixture is being constructed, so the base constructor must
    // already have created the session; creating it in SetUp would be too late.
    EditorHandlers handlers{*session};

    void SetUp() override
    {
        // The order matters: the base prepares the context, configure() adds the handlers to it,
        // and wire() then binds the slots from what the context holds.
        test::WiringTest::SetUp();
        handlers.configure(context);
        wire();
    }

    void open(double rate, QList<Clip> storyline, QList<MediaAsset> assets = {})
    {
        // Starts from a copy of the current timeline, so whatever is not overwritten here carries
        // over, its id included. That id is selected only after the project holding it is in the
        // store.
        Timeline t = timeline();
        t.frameRate = rate;
        t.primaryStoryline = storyline;
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("P");
        project.timelines = {t};
        project.mediaAssets = std::move(assets);
        store().setProject(project);
        store().setSelectedTimelineID(t.id);
    }

    static MediaAsset asset(const QString& id, NLEMediaAssetType type, qint64 frames)
    {
        MediaAsset a;
        a.id = id;
        // The status messages and undo labels quote this name, so the expected texts depend on it.
        a.name = QStringLiteral("Clip ") + id;
        a.type = type;
        a.durationFrames = frames;
        return a;
    }

    void mark(std::optional<qint64> in, std::optional<qint64> out, const QString& browserAsset)
    {
        placeMarks(in, out);
        session->updateWindowState([&](EditorWindowState& w) { w.selectedBrowserAssetID = browserAsset; });
    }

    // Gives each clip as id@start in storyline order, so a wrong order fails as well as a wrong
    // frame. Inserted clips get generated ids that differ on each run; any id longer than eight
    // characters is therefore written as "new", and test clips must keep short ids.
    QStringList startsOf(const Timeline& t) const
    {
        QStringList out;
        for (const Clip& c : t.primaryStoryline)
            out.append(
                QStringLiteral("%1@%2").arg(c.id.size() > 8 ? QStringLiteral("new") : c.id).arg(c.timelineStartFrame));
        return out;
    }
};

// One second is the frame rate cut down to whole frames: 29.97 gives 29, not 30. A clip starting
// exactly at the playhead moves too, so b goes from 100 to 129. At rate 0.5 the length is cut to
// 0, which is why b stays at 100.
TEST_F(HoldAndFitSlots, AHoldFrameOfOneSecondMovesWhatStartsAtOrAfterThePlayhead)
{
    struct Case {
        double rate;
        qint64 playhead;
        qint64 length;
        QStringList starts; ///< storyline afterwards, "new" for the hold
    } cases[] = {
        {25, 100, 25, {"a@0", "new@100", "b@125"}},
        {29.97, 100, 29, {"a@0", "new@100", "b@129"}},
        // Inside a clip: the clip is neither moved nor split; the hold overlaps it.
        {30, 40, 30, {"a@0", "new@40", "b@130"}},
        // Below one frame per second the hold moves nothing; the store's constraint
        // pass then keeps it one frame long, as every clip.
        {0.5, 100, 1, {"a@0", "b@100", "new@100"}},
    };
    for (const Case& c : cases) {
        open(c.rate, {makeClip("a", 0, 100), makeClip("b", 100, 150)});
        store().setSelectedClipIDs({QStringLiteral("a")});
        store().seek(c.playhead);
        ASSERT_TRUE(call("holdFrame"));
        const Timeline after = timeline();
        EXPECT_EQ(startsOf(after), c.starts) << c.rate;
        // The hold has no asset to search by, so its long generated id identifies it.
        const auto found = std::find_if(after.primaryStoryline.begin(), after.primaryStoryline.end(),
                                        [](const Clip& clip) { return clip.id.size() > 8; });
        ASSERT_NE(found, after.primaryStoryline.end());
        const Clip& hold = *found;
        EXPECT_TRUE(ClipTimeMap::isHoldFrameGap(hold));
        EXPECT_EQ(hold.name, QStringLiteral("Hold Frame"));
        EXPECT_EQ(hold.durationFrames, c.length) << c.rate;
        EXPECT_EQ(hold.sourceOutFrame, c.length);
        EXPECT_FALSE(hold.assetId);
        // The speed must be present and zero; a missing value would not compare equal.
        EXPECT_EQ(hold.details().speed, std::optional(0.0));
        EXPECT_EQ(lastStep(), QStringLiteral("Insert Hold Frame"));
        EXPECT_EQ(status(), QStringLiteral("Hold frame inserted (1 second)."));
        EXPECT_EQ(tone(), WorkspaceActionTone::success);
        // Inserting a hold leaves the selection alone, whereas fit to fill selects its new clip.
        EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{QStringLiteral("a")});
        store().undo();
        EXPECT_EQ(startsOf(timeline()), (QStringList{"a@0", "b@100"}));
    }
}

// Speed is the asset's length divided by the range: 300 frames over 150 give 2.0, 45 over 90 give
// 0.5. An asset of 0 frames counts as 1, so a range of 10 gives 0.1. Clips that overlap the range
// are removed whole, even where they reach beyond it, and nothing shifts to close the gap. With
// the range 100 to 250, b and d go, while a, ending at 100, and c, starting at 250, stay.
TEST_F(HoldAndFitSlots, FitToFillReplacesWhatTouchesTheRangeWithTheWholeAssetAtItsSpeed)
{
    struct Case {
        const char* name;
        MediaAsset asset;
        qint64 in, out;
        double speed;
        NLEClipType type;
        QString role;
        qint64 sourceOut;
        QString message;
        QStringList starts;
    } cases[] = {
        {"300 frames into 150",
         asset("v", NLEMediaAssetType::video, 300),
         100,
         250,
         2.0,
         NLEClipType::video,
         "broll",
         300,
         "Fit to Fill — \"Clip v\" inserted at 200% speed to fill 5s.",
         {"a@0", "new@100", "c@250"}},
        {"an image is video b-roll",
         asset("i", NLEMediaAssetType::image, 150),
         100,
         250,
         1.0,
         NLEClipType::video,
         "broll",
         150,
         "Fit to Fill — \"Clip i\" inserted at 100% speed to fill 5s.",
         {"a@0", "new@100", "c@250"}},
        {"audio is music",
         asset("m", NLEMediaAssetType::audio, 45),
         0,
         90,
         0.5,
         NLEClipType::audio,
         "music",
         45,
         "Fit to Fill — \"Clip m\" inserted at 50% speed to fill 3s.",
         {"new@0", "b@100", "d@240", "c@250"}},
        {"an empty asset counts one frame; a short range still says 1 s",
         asset("e", NLEMediaAssetType::video, 0),
         100,
         110,
         0.1,
         NLEClipType::video,
         "broll",
         1,
         "Fit to Fill — \"Clip e\" inserted at 10% speed to fill 1s.",
         {"a@0", "new@100", "d@240", "c@250"}},
    };
    for (const Case& c : cases) {
        open(30, {makeClip("a", 0, 100), makeClip("b", 100, 150), makeClip("d", 240, 20), makeClip("c", 250, 50)},
             {c.asset});
        mark(c.in, c.out, c.asset.id);
        ASSERT_TRUE(call("fitToFill"));
        const Timeline after = timeline();
        EXPECT_EQ(startsOf(after), c.starts) << c.name;
        // Points into the local copy of the timeline, so it stays valid until the end of this
        // pass, even after the undo below changes the store.
        const Clip* fitted = nullptr;
        for (const Clip& clip : after.primaryStoryline)
            if (clip.assetId == c.asset.id)
                fitted = &clip;
        ASSERT_TRUE(fitted) << c.name;
        EXPECT_EQ(fitted->type, c.type) << c.name;
        EXPECT_EQ(fitted->name, c.asset.name);
        EXPECT_EQ(fitted->timelineStartFrame, c.in);
        // The clip fills the marked range exactly; the asset's length affects the speed and the
        // source range, not the duration.
        EXPECT_EQ(fitted->durationFrames, c.out - c.in);
        EXPECT_EQ(fitted->sourceInFrame, 0);
        EXPECT_EQ(fitted->sourceOutFrame, c.sourceOut) << c.name;
        ASSERT_TRUE(fitted->details().speed) << c.name;
        EXPECT_DOUBLE_EQ(*fitted->details().speed, c.speed) << c.name;
        EXPECT_EQ(fitted->details().semanticRole, c.role) << c.name;
        // The whole asset plays over the range.
        EXPECT_NEAR(ClipTimeMap::of(*fitted).sourceFrameAt(double(fitted->durationFrames)), double(c.sourceOut), 1e-9);
        EXPECT_EQ(lastStep(), QStringLiteral("Fit to Fill: ") + c.asset.name);
        EXPECT_EQ(status(), c.message) << c.name;
        EXPECT_EQ(tone(), WorkspaceActionTone::success);
        // The store's selection and the session's own readout must both name the new clip.
        EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{fitted->id});
        EXPECT_EQ(SessionReadouts::selectedClipID(*session), fitted->id);
        // A single undo brings back all four clips, so removal and insertion belong to one step.
        store().undo();
        EXPECT_EQ(timeline().primaryStoryline.size(), 4);
    }
}

// A missing mark, an empty range (100 to 100) and a reversed one (120 to 100) get the same
// message. An id that matches no asset is treated like no browser selection at all.
TEST_F(HoldAndFitSlots, FitToFillNeedsARangeAndABrowserAsset)
{
    struct Case {
        std::optional<qint64> in, out;
        QString asset;
        QString message;
    } cases[] = {
        {std::nullopt, 100, "v", "Set an In point (I) and Out point (O) before Fit to Fill."},
        {10, std::nullopt, "v", "Set an In point (I) and Out point (O) before Fit to Fill."},
        {100, 100, "v", "Set an In point (I) and Out point (O) before Fit to Fill."},
        {120, 100, "v", "Set an In point (I) and Out point (O) before Fit to Fill."},
        {0, 100, "", "Select a source clip in the browser to fit to fill."},
        {0, 100, "missing", "Select a source clip in the browser to fit to fill."},
    };
    for (const Case& c : cases) {
        open(30, {makeClip("a", 0, 100)}, {asset("v", NLEMediaAssetType::video, 300)});
        mark(c.in, c.out, c.asset);
        // Counted after the project and marks are set up, so the later comparison covers the
        // refused command alone.
        const qsizetype steps = store().undoStack().size();
        // The slot is bound, so the call itself succeeds; the refusal shows in the status and its
        // tone.
        ASSERT_TRUE(call("fitToFill"));
        EXPECT_EQ(status(), c.message);
        EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
        EXPECT_EQ(store().undoStack().size(), steps);
    }
}

} // namespace
} // namespace oryn
