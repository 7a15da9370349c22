#include "App/AppFixture.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/Editor/Wiring/HiddenKeyButton.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/JobRegistry.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Both key routes in one router, as the editor window has them: the menu bar's
// key equivalents and the hidden buttons, over an open project whose session is
// wired into the application's command centre.
class KeyRoutes : public test::AppTest {
protected:
    std::unique_ptr<ORYNApp> app;
    ShortcutRouter router;
    JobRegistry jobs;
    std::unique_ptr<EditorSession> session;
    std::unique_ptr<EditorShellActions> shell;
    EditorWiringContext context;
    QSet<KeyCombo> combos;

    void SetUp() override
    {
        AppTest::SetUp();
        app = make();
        ASSERT_TRUE(registerMenuShortcuts(menuBarModel(), router, *app));
        newProject(QStringLiteral("A"));
        app->windowContentShown();
        app->openSelectedProject();
        ASSERT_TRUE(app->isWorkspaceRoute());

        EditorSessionServices services;
        services.scheduler = &scheduler;
        services.defaults = &defaults();
        services.jobs = &jobs;
        session = std::make_unique<EditorSession>(EditorSessionOptions{}, services);
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        Clip clip;
        clip.id = QStringLiteral("a");
        clip.durationFrames = 100;
        clip.sourceOutFrame = 100;
        timeline.primaryStoryline = {clip};
        Project project;
        project.timelines = {timeline};
        session->store().setProject(project);
        session->store().setSelectedTimelineID(timeline.id);
        session->playbackEngine().configure(30, TimelineEngine::timelineDurationFrames(timeline));

        shell = std::make_unique<EditorShellActions>(*session);
        context.shellActions = shell.get();
        context.panelAvailable = [](const QString&) { return true; };
        context.router = &router;
        wireEditorCommands(*session, app->commandCenter(), context);

        for (const HiddenKeyButton& button : hiddenKeyButtons(*context.actions, app->commandCenter(), context))
            combos.insert(button.combo);
        std::function<void(const QList<MenuEntry>&)> collect = [&](const QList<MenuEntry>& entries) {
            for (const MenuEntry& entry : entries) {
                if (entry.kind == MenuEntry::Kind::submenu)
                    collect(entry.children);
                else if (entry.kind == MenuEntry::Kind::item && !entry.item.shortcut.isEmpty())
                    combos.insert(*KeyCombo::parse(entry.item.shortcut));
            }
        };
        for (const Menu& menu : menuBarModel())
            collect(menu.entries);
    }

    void TearDown() override
    {
        unwireEditorCommands(app->commandCenter(), context);
        shell.reset();
        session.reset();
        jobs.shutdown();
        AppTest::TearDown();
    }

    QString owner(const char* notation) const
    {
        const ShortcutRouter::Binding* binding = router.resolve(*KeyCombo::parse(QString::fromUtf8(notation)));
        return binding ? binding->actionId : QString();
    }
};

TEST_F(KeyRoutes, EveryCombinationResolvesToAtMostOneActionAtEachPrecedence)
{
    // Within each route a combination has one live action; between the routes the
    // hidden button outranks the menu item, so a press never runs two.
    for (const EditorTool tool : {EditorTool::select, EditorTool::trim}) {
        session->store().viewState().setActiveTool(tool);
        for (const KeyCombo& combo : std::as_const(combos)) {
            QHash<int, int> livePerPrecedence;
            for (const ShortcutRouter::Binding& binding : router.bindings(combo))
                if (!binding.isEnabled || binding.isEnabled())
                    ++livePerPrecedence[binding.precedence >= kHiddenKeyPrecedence ? 1 : 0];
            EXPECT_LE(livePerPrecedence.value(0), 1) << combo.portableText().toStdString();
            EXPECT_LE(livePerPrecedence.value(1), 1) << combo.portableText().toStdString();
        }
    }
}

TEST_F(KeyRoutes, AHiddenButtonTakesASharedKeyOnlyWhileItIsLive)
{
    // A hidden button shares a key only with the menu item whose action it runs: the
    // lane toggle sits on View › Show Video Animation's key, not on bare V (Clip ›
    // Toggle Clip Enabled), and "Insert Gap" on Clip › Insert Gap's, not on Option+G
    // (Clip › New Compound Clip).
    EXPECT_EQ(owner("Option+Shift+\"v\""), QStringLiteral("Hidden/videoAnimation/Toggle Video Animation"));
    EXPECT_FALSE(owner("\"v\"").startsWith(QStringLiteral("Hidden/")));
    EXPECT_EQ(owner("Option+\"w\""), QStringLiteral("Hidden/timelineControl/Insert Gap"));
    EXPECT_FALSE(owner("Option+\"g\"").startsWith(QStringLiteral("Hidden/")));
    // Comma: the menu's nudge while the select tool is active, the trim nudge with the trim tool.
    EXPECT_EQ(owner("\",\""), QStringLiteral("Clip/Nudge Left 1 Frame"));
    session->store().viewState().setActiveTool(EditorTool::trim);
    EXPECT_EQ(owner("\",\""), QStringLiteral("Hidden/trimNudge/Trim -1 Frame"));
    // W: neither the hidden insert nor the menu's has a handler yet: nothing answers.
    EXPECT_EQ(owner("\"w\""), QString());
    // Command+B: the menu item and the hidden button both wait for the blade handler.
    EXPECT_EQ(owner("Command+\"b\""), QString());
}

} // namespace
} // namespace oryn
