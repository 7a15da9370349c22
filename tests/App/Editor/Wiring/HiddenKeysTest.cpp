/*
 * Presses keyboard combinations through the shortcut router and checks what each does to the
 * store, the window state and the status line. The fixture supplies a wired session. A test sets
 * up a selection, marks or tool, triggers a combination, then reads back the state. Most checks
 * rest on the router's boolean answer: false means the key was inert, while true also covers a
 * command that ran and refused with a message. Tests that change the context's edit handlers or
 * panel availability call wire() again before pressing.
 */
#include "App/Editor/Wiring/HiddenKeyButton.h"
#include "Core/Store/TimelineViewState.h"
#include "WiringFixture.h"

#include <QHash>
#include <QMap>

namespace oryn {
namespace {

class HiddenKeys : public test::WiringTest {
protected:
    // The result tells an inert key from a handled one, so a refusal that shows a message still
    // counts as true.
    bool press(Qt::KeyboardModifiers modifiers, Qt::Key key) { return router.trigger(KeyCombo{modifiers, key}); }
    QString owner(Qt::KeyboardModifiers modifiers, Qt::Key key) const
    {
        const ShortcutRouter::Binding* binding = router.resolve(KeyCombo{modifiers, key});
        return binding ? binding->actionId : QString();
    }
    // Qt reports the Command key on macOS as ControlModifier, so this is Command there and Ctrl on
    // other platforms.
    static constexpr Qt::KeyboardModifiers kCommand = Qt::ControlModifier;
    static constexpr Qt::KeyboardModifiers kOption = Qt::AltModifier;
    static constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
};

// Checks the button table on its own first, then against the router. A combination used by two
// buttons would make one key press ambiguous.
TEST_F(HiddenKeys, TwelveGroupsWithOneActionPerCombination)
{
    const QList<HiddenKeyButton> buttons = hiddenKeyButtons(actions(), commands, context);
    QMap<QString, int> perGroup;
    QHash<KeyCombo, QString> byCombo;
    for (const HiddenKeyButton& button : buttons) {
        ++perGroup[button.group];
        // Tested before the insert, so the failure message can name the button that already holds
        // the combination.
        EXPECT_FALSE(byCombo.contains(button.combo))
            << button.label.toStdString() << " shares its key with " << byCombo.value(button.combo).toStdString();
        byCombo.insert(button.combo, button.label);
    }
    // The maps are compared whole, so adding, removing or regrouping a button fails here until the
    // count is updated. The counts add up to 72 buttons.
    EXPECT_EQ(perGroup,
              (QMap<QString, int>{{"edit", 20},
                                  {"videoAnimation", 2},
                                  {"audioAnimation", 2},
                                  {"trimSubMode", 4},
                                  {"trimNudge", 4},
                                  {"editNavigation", 4},
                                  {"timelineControl", 9},
                                  {"colorLabel", 8},
                                  {"arrow", 8},
                                  {"clipLayerNudge", 7},
                                  {"viewer", 2},
                                  {"sheets", 2}}));
    // Every registered combination has exactly one registration in this route.
    ASSERT_EQ(context.registeredHiddenKeys.size(), buttons.size());
    for (const HiddenKeyButton& button : buttons)
        EXPECT_EQ(router.bindings(button.combo).size(), 1) << button.label.toStdString();
}

TEST_F(HiddenKeys, ButtonsWhoseHandlerIsMissingStayInert)
{
    // Slots of the timeline edit handlers are empty here, and no edit handler is given.
    for (const auto& [modifiers, key] :
         {std::pair{Qt::KeyboardModifiers{}, Qt::Key_W}, std::pair{Qt::KeyboardModifiers{}, Qt::Key_E},
          std::pair{kCommand, Qt::Key_B}, std::pair{kCommand | kShift, Qt::Key_B}, std::pair{kCommand, Qt::Key_G},
          std::pair{kCommand | kShift, Qt::Key_D}})
        EXPECT_FALSE(press(modifiers, key)) << QKeyCombination(modifiers, key).toCombined();

    // Once a group supplies them, the same keys reach them.
    int storylines = 0;
    int blades = 0;
    // The two handlers arrive by different routes. The edit handler goes into the context before
    // wire(), which has to run again to take it up. The blade action is put into its slot after
    // wire(), so that key works only if the slot is looked up at the moment of the press.
    context.editHandlers.insert(QStringLiteral("createSecondaryStoryline"), [&] { ++storylines; });
    wire();
    commands.setAction(QStringLiteral("bladeAtPlayhead"), [&] { ++blades; });
    EXPECT_TRUE(press(kCommand, Qt::Key_G));
    EXPECT_TRUE(press(kCommand, Qt::Key_B));
    EXPECT_EQ(storylines, 1);
    EXPECT_EQ(blades, 1);
}

TEST_F(HiddenKeys, TrimKeysFollowTheToolAndSubModesSwitchToTrim)
{
    // With a clip selected, the refusal that follows can only come from the active tool, not from
    // an empty selection.
    store().setSelectedClipIDs({QStringLiteral("a")});
    EXPECT_FALSE(press({}, Qt::Key_Comma)); // select tool: inert

    // Starting from a tool other than trim shows that a sub-mode key changes both the sub-mode and
    // the tool.
    store().viewState().setActiveTool(EditorTool::blade);
    ASSERT_TRUE(press(kShift, Qt::Key_Y));
    EXPECT_EQ(store().viewState().trimSubMode(), TrimSubMode::slip);
    EXPECT_EQ(store().viewState().activeTool(), EditorTool::trim);
    EXPECT_EQ(status(), QStringLiteral("Trim tool."));
    // The id is kept because the text could not show a repeat: a second "Trim tool." message would
    // read the same but carry a new id.
    const QUuid shown = session->workspaceStatus()->id;
    ASSERT_TRUE(press(kShift, Qt::Key_U));
    EXPECT_EQ(store().viewState().trimSubMode(), TrimSubMode::slide);
    EXPECT_EQ(session->workspaceStatus()->id, shown); // already trimming: nothing shown

    // Shift makes the step five frames instead of one, and period lengthens where comma shortens:
    // 100 becomes 105, then 104. The labels use the minus sign U+2212, not a hyphen, so a plain
    // "-1f" would not match.
    ASSERT_TRUE(press(kShift, Qt::Key_Period));
    EXPECT_EQ(timeline().primaryStoryline[0].durationFrames, 105);
    EXPECT_EQ(lastStep(), QStringLiteral("Trim +5f"));
    ASSERT_TRUE(press({}, Qt::Key_Comma));
    EXPECT_EQ(lastStep(), QStringLiteral("Trim \u22121f"));
    EXPECT_EQ(status(), QStringLiteral("Trimmed \u22121 frame."));
}

// The same keys go from inert to working as marks appear, with no wire() call in the test, so
// whether a button is enabled is decided at the press. Going to the in mark needs that mark alone;
// trimming to the selection needs both.
TEST_F(HiddenKeys, MarksEnableTheirButtons)
{
    EXPECT_FALSE(press(kShift, Qt::Key_I));
    EXPECT_FALSE(press(kCommand | kOption, Qt::Key_X));
    placeMarks(120, std::nullopt);
    ASSERT_TRUE(press(kShift, Qt::Key_I));
    EXPECT_EQ(store().playheadFrame(), 120);
    EXPECT_FALSE(press(kCommand | kOption, Qt::Key_X)); // only the in mark
    placeMarks(50, 150);
    ASSERT_TRUE(press(kCommand | kOption, Qt::Key_X));
    EXPECT_EQ(lastStep(), QStringLiteral("Trim to Selection"));
    EXPECT_FALSE(press(kCommand | kOption, Qt::Key_X)); // the marks are used up
}

TEST_F(HiddenKeys, InlineActionsRunHeadless)
{
    // Viewer overlays: one press switches, the same press again turns off.
    press(kOption | kShift, Qt::Key_T);
    // The overlay mode is a single value, so crop replaces the transform press before it instead
    // of adding to it, and one more crop press leaves none.
    press(kOption | kShift, Qt::Key_C);
    EXPECT_EQ(session->windowState().viewerOSCMode, ViewerOSCMode::crop);
    press(kOption | kShift, Qt::Key_C);
    EXPECT_EQ(session->windowState().viewerOSCMode, ViewerOSCMode::none);

    // Animation lanes and their parameters.
    press(kOption | kShift, Qt::Key_V);
    EXPECT_TRUE(store().viewState().showVideoAnimation());
    store().viewState().setVideoAnimationParameter(QStringLiteral("rotation"));
    press(kShift, Qt::Key_V);
    EXPECT_EQ(store().viewState().videoAnimationParameter(), QStringLiteral("volume"));
    // An empty parameter name is a valid starting point: one press moves on to "pan".
    store().viewState().setAudioAnimationParameter(QString());
    press(kShift, Qt::Key_A);
    EXPECT_EQ(store().viewState().audioAnimationParameter(), QStringLiteral("pan"));

    // Colour labels on the selection, one step.
    store().setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("t")});
    // The selection spans the primary storyline and a connected clip, so the label must reach both
    // lanes in a single undo step.
    press(kOption | kCommand, Qt::Key_3);
    EXPECT_EQ(timeline().primaryStoryline[0].details().colorLabel, QStringLiteral("yellow"));
    EXPECT_EQ(timeline().connectedClips[0].details().colorLabel, QStringLiteral("yellow"));
    EXPECT_EQ(lastStep(), QStringLiteral("Label: Yellow"));
    EXPECT_EQ(status(), QStringLiteral("Color label \"Yellow\" applied."));
    // Clearing leaves the label without a value, which is not the same as an empty string.
    press(kOption | kCommand, Qt::Key_0);
    EXPECT_EQ(timeline().primaryStoryline[0].details().colorLabel, std::nullopt);
    EXPECT_EQ(status(), QStringLiteral("Color label cleared."));

    // Deselect all, the AI inspector, and the engine's step at frame 0.
    press(kCommand | kShift, Qt::Key_A);
    EXPECT_TRUE(store().selectedClipIDs().isEmpty());
    // The inspector is hidden first so that its being visible afterwards can only be the key's
    // doing.
    session->updateWindowState([](EditorWindowState& w) { w.showInspector = false; });
    press(kOption | kCommand, Qt::Key_O);
    EXPECT_TRUE(session->windowState().showInspector);
    EXPECT_EQ(session->windowState().inspectorTab, ORYNInspectorTab::ai);
    // Stepping back at the first frame must stay at 0 and not go negative.
    press({}, Qt::Key_Left);
    EXPECT_EQ(session->playbackEngine().playheadFrame(), 0);

    // The edit jumps by semicolon and apostrophe.
    store().seek(100);
    press({}, Qt::Key_Apostrophe);
    EXPECT_EQ(store().playheadFrame(), 250);
}

// With nothing selected the key is still handled: it reports the reason and leaves the slot
// uncalled. The counter separates the two outcomes, staying at 0 after the refusal and reaching 1
// once a clip is selected.
TEST_F(HiddenKeys, ChangeDurationLooksForAClipBeforeCallingTheSlot)
{
    int opened = 0;
    commands.setAction(QStringLiteral("changeDuration"), [&] { ++opened; });
    ASSERT_TRUE(press(kCommand | kShift, Qt::Key_D));
    EXPECT_EQ(status(), QStringLiteral("Select a clip to change its duration."));
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
    EXPECT_EQ(opened, 0);
    store().setSelectedClipIDs({QStringLiteral("b")});
    press(kCommand | kShift, Qt::Key_D);
    EXPECT_EQ(opened, 1);
}

TEST_F(HiddenKeys, FindAndReplaceNeedsItsPanel)
{
    ASSERT_TRUE(press(kCommand, Qt::Key_H));
    EXPECT_TRUE(isOpen(QStringLiteral("showFindReplacePanel")));
    // An empty function stands for no panels at all. The key goes inert after wiring again, rather
    // than opening a flag that no panel would show.
    context.panelAvailable = {};
    wire();
    EXPECT_FALSE(press(kCommand, Qt::Key_H));
}

// Each key both opens and closes its sheet, so a second press must return the flag to false.
TEST_F(HiddenKeys, TheActivityCenterAndTheUniversalSearchToggleTheirSheets)
{
    ASSERT_TRUE(press(kCommand, Qt::Key_0));
    EXPECT_TRUE(session->windowState().showActivityCenter);
    press(kCommand, Qt::Key_0);
    EXPECT_FALSE(session->windowState().showActivityCenter);
    ASSERT_TRUE(press(kCommand | kShift, Qt::Key_F));
    EXPECT_TRUE(session->windowState().showUniversalSearch);
    press(kCommand | kShift, Qt::Key_F);
    EXPECT_FALSE(session->windowState().showUniversalSearch);
    // Without their sheets the keys do nothing.
    context.panelAvailable = {};
    wire();
    EXPECT_FALSE(press(kCommand, Qt::Key_0));
    EXPECT_FALSE(press(kCommand | kShift, Qt::Key_F));
}

} // namespace
} // namespace oryn
