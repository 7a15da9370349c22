// The command palette in the editor window: opened by its hidden key, and each
// kind of row reaching what it runs.

#include "App/Editor/EditorWindowState.h"
#include "App/Editor/UI/CommandPaletteDispatch.h"
#include "App/Editor/UI/MilestoneSheets.h"
#include "App/Editor/UI/SettingsSheets.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Palette/CommandPaletteCatalogue.h"
#include "Core/Store/Settings/SettingsWindowModel.h"
#include "EditorLayoutTestFixture.h"
#include "Views/Sheets/CommandPalette/ORYNCommandPalette.h"
#include "Views/Sheets/KeyboardRemap/ORYNKeyboardRemapPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace oryn {
namespace {

// Fixture for dispatching palette rows against a real editor window. What a row reaches is
// recorded in plain members: exports counts runs of the export action, aiLines keeps in order the
// text of lines handed to the AI handler. Each test calls openEditor() first, because row(), run()
// and status() work on the window, session and stores it opens.
class CommandPaletteWindow : public test::EditorLayoutTest {
protected:
    ShortcutRouter router;
    QStringList aiLines;
    int exports = 0;

    void openEditor()
    {
        wireCommands = true;
        wiring.router = &router;
        openWindow(mediaProject(3), QSize(1200, 760), {}, false);
        // As the main window does: a sheet of the window is as good as a floating panel.
        wiring.panelAvailable = [floating = panels.availability(), this](const QString& flag) {
            return floating(flag) || window->hasSheetContent(flag);
        };
        session->open();
        ASSERT_TRUE(waitForOpen());
        // The two receivers are kept apart on purpose: a row sent down the wrong path shows up as
        // a wrong count or as an extra line.
        commandCenter.setAction(QStringLiteral("exportProject"), [this] { ++exports; });
        commandCenter.setHandleAIQuery([this](const QString& line) { aiLines.append(line); });
        QApplication::setActiveWindow(window.get());
    }
    // Searches the catalogue for the exact id. An unknown id records a failure and returns an
    // empty item, so the test carries on; a fatal ASSERT cannot be used here because it needs a
    // function returning void.
    CommandPaletteItem row(const QString& id) const
    {
        for (const CommandPaletteItem& item : CommandPaletteCatalogue::allItems(learning.allModules()))
            if (item.id == id)
                return item;
        ADD_FAILURE() << "no row " << id.toStdString();
        return {};
    }
    // Goes straight to the dispatcher, without the palette widget, so a test of a row does not
    // depend on search text or ranking.
    void run(const QString& id) { CommandPaletteDispatch::run(*window, *accounts, row(id)); }
    // Gives an empty string when there is no status, so comparing with a non-empty message also
    // proves that a status was set.
    QString status() const
    {
        const auto& s = session->workspaceStatus();
        return s ? s->message : QString();
    }
};

TEST_F(CommandPaletteWindow, HiddenKeysOpenThePaletteAndTheRemapSheet)
{
    openEditor();
    ASSERT_TRUE(router.trigger(KeyCombo{Qt::ControlModifier, Qt::Key_K}));
    window->syncNow();
    // The cast gives null both when no sheet is presented and when it is of another type, so the
    // one assertion below covers both.
    auto* palette = qobject_cast<ORYNCommandPalette*>(window->presentedSheet(QStringLiteral("showCommandPalette")));
    ASSERT_NE(palette, nullptr);
    // Typing and Return run the row and close the palette.
    QTest::keyClicks(palette->queryField(), QStringLiteral("workspace review"));
    // Brings the palette up to date between typing and Return, so that Return acts on the rows for
    // the whole query.
    palette->syncNow();
    QTest::keyClick(palette->queryField(), Qt::Key_Return);
    EXPECT_FALSE(session->windowState().showCommandPalette);
    // Two effects are checked: the preset is stored by name, and its layout is applied to the
    // window state. The coloring preset further down expects 320 here, not 240.
    EXPECT_EQ(defaults.stringValue(QLatin1String(PersistedKeys::kWorkspacePreset)), u"review");
    EXPECT_EQ(session->windowState().inspectorWidth, 240);

    ASSERT_TRUE(router.trigger(KeyCombo{Qt::ControlModifier | Qt::AltModifier, Qt::Key_Slash}));
    window->syncNow();
    EXPECT_NE(qobject_cast<ORYNKeyboardRemapPanel*>(window->presentedSheet(QStringLiteral("showKeyboardRemapper"))),
              nullptr);
}

TEST_F(CommandPaletteWindow, EachKindOfRowReachesItsReceiver)
{
    openEditor();
    run(QStringLiteral("act.export"));
    EXPECT_EQ(exports, 1);
    EXPECT_TRUE(aiLines.isEmpty()) << "the export line is not an AI command";
    run(QStringLiteral("act.fix"));
    run(QStringLiteral("p4.duplicate_clip_detection"));
    // The whole list is compared, so order and extra lines count too. A p4 row swaps its prefix
    // for a word: "p4.duplicate_clip_detection" arrives as "phase4 duplicate_clip_detection".
    EXPECT_EQ(aiLines, (QStringList{QStringLiteral("fix audio"), QStringLiteral("phase4 duplicate_clip_detection")}));

    run(QStringLiteral("ws.coloring"));
    EXPECT_EQ(defaults.stringValue(QLatin1String(PersistedKeys::kWorkspacePreset)), u"coloring");
    EXPECT_EQ(session->windowState().inspectorWidth, 320);
    EXPECT_TRUE(session->windowState().showVideoScopes);

    // The settings open at the row's category; a milestone row opens its sheet a
    // fifth of a second later.
    run(QStringLiteral("set.About"));
    EXPECT_TRUE(session->windowState().showSettingsPanel);
    // Asserted, not expected, because the next line dereferences the model.
    ASSERT_NE(SettingsSheets::model(*window), nullptr);
    EXPECT_EQ(SettingsSheets::model(*window)->category(), SettingsCategory::about);
    run(QStringLiteral("rm.M9.17 — Voice-trained assistant"));
    // The fake clock has to be moved by hand; the delayed opening does not happen in real time.
    clock.advance(MilestoneSheets::kChoiceDelayMs);
    EXPECT_TRUE(session->windowState().showRoadmapFeatureSheet);
}

TEST_F(CommandPaletteWindow, RowsForSheetsTheWindowLacksSaySo)
{
    openEditor();
    // A window without the sheets says so instead of doing nothing.
    window->setSheetContent(QStringLiteral("showSettingsPanel"), {});
    window->setSheetContent(QStringLiteral("showRoadmapFeatureSheet"), {});
    window->setSheetContent(QStringLiteral("showCloudQueue"), {});
    run(QStringLiteral("set.About"));
    EXPECT_EQ(status(), QStringLiteral("Settings — About cannot open: this window has no Settings sheet."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    // The clock is not advanced here or for the queue row below, so the refusal has to come at
    // once and not after the opening delay. The name in the message is the row id without "rm.".
    run(QStringLiteral("rm.M9.17 — Voice-trained assistant"));
    EXPECT_EQ(status(),
              QStringLiteral("M9.17 — Voice-trained assistant cannot open: this window has no roadmap sheet."));
    run(QStringLiteral("cloud.queue"));
    EXPECT_EQ(status(), QStringLiteral("The Cloud Queue cannot open: this window has no queue sheet."));
}

TEST_F(CommandPaletteWindow, TheCloudQueueOpensAFifthOfASecondLater)
{
    openEditor();
    // The window needs content for this flag, or the row would only report that it cannot open.
    // The label is parented to p, so Qt deletes it along with that widget.
    ASSERT_TRUE(window->setSheetContent(QStringLiteral("showCloudQueue"),
                                        [](QWidget* p) { return new QLabel(QStringLiteral("Queue"), p); }));
    run(QStringLiteral("cloud.queue"));
    EXPECT_FALSE(session->windowState().showCloudQueue);
    // Pins the delay from both sides: still closed at 179 ms, open at 179 + 1 = 180 ms.
    clock.advance(179);
    EXPECT_FALSE(session->windowState().showCloudQueue);
    clock.advance(1);
    EXPECT_TRUE(session->windowState().showCloudQueue);
}

TEST_F(CommandPaletteWindow, SignOutSavesTheOpenProjectFirst)
{
    openEditor();
    MacAccountSession signedIn;
    signedIn.userId = QStringLiteral("u1");
    signedIn.email = QStringLiteral("ed@example.org");
    signedIn.syncState = AccountSyncState::active;
    accounts->setSession(signedIn);
    // An edit not yet saved.
    EditorStore& store = session->store();
    store.seek(10);
    store.setSelectedClipIDs({QStringLiteral("clip0")});
    // Both timelines are copies, so renaming the clip in after leaves before as it was. The
    // command needs the two full states.
    const Timeline before = *store.currentTimeline();
    Timeline after = before;
    after.primaryStoryline.first().name = QStringLiteral("Opening");
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Rename"), before, after, false));
    // Without this check the test could pass with no save at all, since a store that was never
    // modified also reports false at the end.
    ASSERT_TRUE(store.isModified());

    run(QStringLiteral("sys.signOut"));
    // The order matters: first the background work finishes, then the event loop delivers what
    // that work queued for this thread.
    session->waitForBackgroundWork();
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.isModified()) << "saved before the session ended";
    EXPECT_EQ(accounts->session(), MacAccountSession::empty());
}

} // namespace
} // namespace oryn
