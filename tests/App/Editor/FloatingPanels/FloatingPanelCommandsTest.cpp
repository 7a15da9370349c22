/*
 * Runs the opening commands of floating panels against an editor session and checks what they
 * leave behind: the open flag, the status message, the animation and the calls to the hooks. A
 * test arranges flags and selection, looks the row up by flag in FloatingPanelTable, passes it to
 * FloatingPanelCommands::run and reads the result back through FloatingPanelFlags and the session.
 * Flags, status and selection all live in the one session of a test, so a table loop has to reset
 * what a row left before the next row starts.
 */
#include "App/Editor/FloatingPanels/FloatingPanelCommands.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "App/Editor/SessionHandlerFixture.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"

namespace oryn::test {
namespace {

class FloatingPanelCommandsTest : public SessionHandlerTest {
protected:
    // The ids in the tables resolve against this project: c1 is its one clip and A1 its one asset,
    // so "gone" and "missing" are non-empty ids that match nothing.
    FloatingPanelCommandsTest()
    {
        Project p = project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("c1"), 0, 30)})});
        MediaAsset asset;
        asset.id = QStringLiteral("A1");
        asset.name = QStringLiteral("Take");
        p.mediaAssets.append(asset);
        store().setProject(p);
    }
    // Arranges state without animation: std::nullopt is the explicit none, not a missing note, for
    // which takeAnimation would answer panelToggle.
    void setOpen(const QString& flag, bool open) { FloatingPanelFlags::setOpen(*session, flag, open, std::nullopt); }
    // An empty clipID still goes in as a set of one empty id, so the rows without a clip check
    // that an empty id does not count as a selected clip. Leaving out assetID clears the browser
    // selection of an earlier call.
    void select(const QString& clipID, const QString& assetID = {})
    {
        session->store().setSelectedClipIDs({clipID});
        session->updateWindowState([&](EditorWindowState& s) { s.selectedBrowserAssetID = assetID; });
    }
    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
};

TEST_F(FloatingPanelCommandsTest, EachOpeningRuleChangesTheFlagAndReportsAsItsRowSays)
{
    struct Case {
        const char* flag;
        bool openBefore;
        const char* selectedClip;
        const char* browserAsset;
        bool copiedAttributes;
        bool openAfter;
        const char* status; // "" for none
        // Read for two things: it is compared with the shown tone when a message is expected, and
        // blocked marks the rows in which prepare must not run.
        WorkspaceActionTone tone;
    };
    using T = WorkspaceActionTone;
    // Read a row as state before, then state after. The second showEQPanel row, for example,
    // starts open with no clip, is refused, and so stays open with the blocked message.
    const Case cases[] = {
        // plain toggle, both ways
        {"showStemsExporter", false, "", "", false, true, "", T::info},
        {"showStemsExporter", true, "", "", false, false, "", T::info},
        // gated: refused without a selected clip, also while the panel is open
        {"showEQPanel", false, "", "", false, false, "Select a clip to open the EQ.", T::blocked},
        {"showEQPanel", true, "", "", false, true, "Select a clip to open the EQ.", T::blocked},
        {"showEQPanel", false, "c1", "", false, true, "", T::info},
        {"showEQPanel", true, "c1", "", false, false, "", T::info},
        // a gated slot passes for any non-empty id, even one no clip has
        {"showColorCurvesPanel", false, "gone", "", false, true, "", T::info},
        // open-only: a second call leaves it open
        {"showSmartDialoguePanel", true, "", "", false, true, "", T::info},
        {"showSmartDialoguePanel", false, "", "", false, true, "", T::info},
        // toggles that report
        {"showRolesEditor", false, "", "", false, true, "Roles Editor open.", T::success},
        {"showRolesEditor", true, "", "", false, false, "Roles Editor closed.", T::success},
        {"showAudioRoleMixer", false, "", "", false, true, "Audio Roles Mixer shown.", T::success},
        {"showAudioRoleMixer", true, "", "", false, false, "Audio Roles Mixer hidden.", T::success},
        {"showEffectMaskPanel", false, "", "", false, false, "Select a clip to add a mask to.", T::blocked},
        {"showEffectMaskPanel", false, "c1", "", false, true, "Effect Masks open.", T::success},
        // guarded by the browser's asset and by copied attributes
        {"showThreePointEdit", false, "c1", "", false, false, "Select an asset in the browser first.", T::blocked},
        {"showThreePointEdit", false, "", "A1", false, true, "", T::info},
        {"showThreePointEdit", false, "", "missing", false, false, "Select an asset in the browser first.", T::blocked},
        {"showPasteAttributesSheet", false, "c1", "", false, false,
         "No attributes copied yet. Use Copy Attributes first.", T::blocked},
        {"showPasteAttributesSheet", false, "", "", true, true, "", T::info},
        {"showPasteAttributesSheet", true, "", "", true, true, "", T::info},
        // waiting for a draft: opened, and the status says why nothing shows yet
        {"showAIDraftReviewPanel", false, "", "", false, true, "No AI draft to review yet.", T::info},
        {"showAIDraftReviewPanel", true, "", "", false, false, "", T::info},
        // no command of its own
        {"showSilencePanel", false, "c1", "", true, false, "", T::info},
    };
    for (const Case& c : cases) {
        const QString flag = QString::fromLatin1(c.flag);
        SCOPED_TRACE(c.flag + std::string(c.openBefore ? " open" : " closed") + " sel=" + c.selectedClip);
        select(QString::fromLatin1(c.selectedClip), QString::fromLatin1(c.browserAsset));
        setOpen(flag, c.openBefore);
        // A marker message tells a silent command from one that clears or rewrites the status:
        // where the row expects "", the text must still be "before".
        session->showStatus(QStringLiteral("before"), WorkspaceActionTone::info);
        int prepared = 0;
        FloatingPanelCommandHooks hooks;
        hooks.prepare = [&] { ++prepared; };
        // Copied attributes are supplied by the hook and not read from the session, which lets a
        // row switch them freely.
        hooks.hasCopiedAttributes = [&] { return c.copiedAttributes; };

        FloatingPanelCommands::run(*session, *FloatingPanelTable::find(flag), hooks);

        EXPECT_EQ(FloatingPanelFlags::isOpen(*session, flag), c.openAfter);
        const QString expected = QString::fromUtf8(c.status);
        EXPECT_EQ(status(), expected.isEmpty() ? QStringLiteral("before") : expected);
        if (!expected.isEmpty()) {
            EXPECT_EQ(session->workspaceStatus()->tone, c.tone);
        }
        const bool refused = c.tone == T::blocked;
        // The showSilencePanel row has tone info and so does not count as refused; it needs its
        // own exception because no command opens it and run leaves the prepare hook alone.
        const bool hasCommand = flag != QStringLiteral("showSilencePanel");
        // One call is expected for closing too, and for showSmartDialoguePanel when it is already
        // open, where the flag does not change at all.
        EXPECT_EQ(prepared, hasCommand && !refused ? 1 : 0) << "prepare runs once the guard passed";
        // The first take drops the animation noted by the command, the second the one noted by
        // closing the panel here, so a later row for the same flag starts closed with nothing
        // pending.
        FloatingPanelFlags::takeAnimation(*session, flag);
        setOpen(flag, false);
        FloatingPanelFlags::takeAnimation(*session, flag);
    }
}

TEST_F(FloatingPanelCommandsTest, TheHostTakesTheAnimationOfTheChange)
{
    struct Case {
        const char* flag;
        KitAnimation animation;
    };
    const Case cases[] = {
        {"showStemsExporter", KitAnimation::panelToggle()},
        {"showSmartDialoguePanel", KitAnimation::easeInOut(0.2)},
        {"showAudioRoleMixer", KitAnimation::standard()},
        {"showGotoTimecodeHUD", KitAnimation::spring(0.25, 0.825)},
    };
    for (const Case& c : cases) {
        // The hooks argument is left out: these rows pass with no prepare step and no attribute
        // check supplied.
        FloatingPanelCommands::run(*session, *FloatingPanelTable::find(c.flag));
        EXPECT_EQ(FloatingPanelFlags::takeAnimation(*session, c.flag), c.animation) << c.flag;
    }
    // Closing after a result runs in the default animation; a change made without a
    // note animates like a command; an explicit none is shown at once.
    FloatingPanelFlags::close(*session, QStringLiteral("showStemsExporter"));
    EXPECT_EQ(FloatingPanelFlags::takeAnimation(*session, "showStemsExporter"), KitAnimation::standard());
    session->updateWindowState([](EditorWindowState& s) { s.openToolPanels.insert(QStringLiteral("showEQPanel")); });
    EXPECT_EQ(FloatingPanelFlags::takeAnimation(*session, "showEQPanel"), KitAnimation::panelToggle());
    // Keeps "noted as none" apart from "nothing noted": if both were stored alike, the next line
    // would get panelToggle as above.
    FloatingPanelFlags::setOpen(*session, QStringLiteral("showEQPanel"), false, std::nullopt);
    EXPECT_EQ(FloatingPanelFlags::takeAnimation(*session, "showEQPanel"), std::nullopt);
}

TEST_F(FloatingPanelCommandsTest, OpeningOnePanelLeavesEveryOtherFlagAlone)
{
    setOpen(QStringLiteral("showEQPanel"), true);
    select(QStringLiteral("c1"));
    FloatingPanelCommands::run(*session, *FloatingPanelTable::find("showCompressorPanel"));
    // Compares the whole set, so a command that replaced the set with its own flag, or closed the
    // panel opened before it, fails here.
    EXPECT_EQ(session->windowState().openToolPanels,
              (QSet<QString>{QStringLiteral("showEQPanel"), QStringLiteral("showCompressorPanel")}));
}

TEST_F(FloatingPanelCommandsTest, SecondConditionsFollowTheDraftAndTheBrowserSelection)
{
    const FloatingPanelRow& draft = *FloatingPanelTable::find("showAIDraftReviewPanel");
    const FloatingPanelRow& threePoint = *FloatingPanelTable::find("showThreePointEdit");
    EXPECT_FALSE(FloatingPanelCommands::conditionHolds(*session, draft));
    // A default-constructed plan is enough: the condition asks whether a draft is pending, not
    // what it holds.
    store().analysis().setPendingAIDraft(AIEditPlan{});
    EXPECT_TRUE(FloatingPanelCommands::conditionHolds(*session, draft));
    EXPECT_FALSE(FloatingPanelCommands::conditionHolds(*session, threePoint));
    select({}, QStringLiteral("A1"));
    EXPECT_TRUE(FloatingPanelCommands::conditionHolds(*session, threePoint));
    // The clip id is empty here, yet the condition of the EQ row holds: needing a clip is checked
    // when the command runs, not as a second condition.
    EXPECT_TRUE(FloatingPanelCommands::conditionHolds(*session, *FloatingPanelTable::find("showEQPanel")));
}

} // namespace
} // namespace oryn::test
