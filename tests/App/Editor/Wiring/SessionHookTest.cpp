/*
 * Opens a saved project in a session whose two hooks wire and unwire a command centre and a key
 * router, then checks both routes while it is open and after it closes. Setting the hooks wires
 * nothing by itself: the slots fill on open() and empty again on close().
 */
#include "../SessionFixture.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/EditorCommandCenter.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Store/EditorStore.h"

namespace oryn {
namespace {

// The wiring reaches a session through its lifecycle hooks: opening the project
// fills the slots and keys, closing the session empties them.
class WiringSessionHook : public test::SessionTest { };

TEST_F(WiringSessionHook, OpeningWiresAndClosingUnwires)
{
    writePackage(filmProject());
    EditorCommandCenter commands;
    ShortcutRouter router;
    EditorWiringContext context;
    context.router = &router;

    EditorSessionOptions options;
    options.projectFilePath = m_package;
    m_session = std::make_unique<EditorSession>(options, services());
    m_session->setCommandCenterWiring([&](EditorSession& s) { wireEditorCommands(s, commands, context); });
    m_session->setCommandCenterUnwiring([&](EditorSession&) { unwireEditorCommands(commands, context); });
    EXPECT_FALSE(commands.hasAction(QStringLiteral("undo")));
    m_session->open();
    // Loading goes on in the background after open(), so the test waits for it before using the
    // project's timeline.
    m_session->waitForBackgroundWork();
    ASSERT_FALSE(m_session->isProjectLoading());

    ASSERT_TRUE(commands.hasAction(QStringLiteral("addMarker")));
    commands.call(QStringLiteral("addMarker"));
    EXPECT_EQ(m_session->store().currentTimeline()->markers.size(), 1);
    // N reaches the snapping toggle through the router; a true result means a live binding took
    // the key.
    EXPECT_TRUE(router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_N}));
    EXPECT_FALSE(m_session->windowState().snappingEnabled);

    m_session->close();
    EXPECT_FALSE(commands.hasAction(QStringLiteral("addMarker")));
    EXPECT_FALSE(router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_N}));
}

} // namespace
} // namespace oryn
