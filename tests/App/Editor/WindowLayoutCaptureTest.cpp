/*
 * Checks that window zones survive a round trip through WindowLayoutCapture. Each test writes a
 * project, opens a session, sets zone sizes through updateWindowState, captures them and applies
 * the result to the same session. A workspace layout holds absolute sizes for one window height,
 * while a window preset holds fractions of the window's size.
 */
#include "App/Editor/WindowLayoutCapture.h"
#include "App/Editor/EditorWindowState.h"
#include "SessionFixture.h"

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

class LayoutModelsCapture : public test::SessionTest { };

TEST_F(LayoutModelsCapture, AWorkspaceLayoutPutsTheWindowBackAsItWas)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    session.updateWindowState([](EditorWindowState& w) {
        w.sidebarWidth = 250;
        w.inspectorWidth = 360;
        w.timelineHeight = 300;
        w.showVideoScopes = true;
        w.inspectorTab = ORYNInspectorTab::audio;
        w.setFlag(QStringLiteral("showAudioRoleMixer"), true);
    });
    // The layout stores the height above the timeline, not the timeline's own: 900 - 300 gives a
    // browserHeight of 600. Applying it needs the window height again to turn it back.
    const WorkspaceLayout captured = WindowLayoutCapture::workspaceLayout(session.windowState(), u"Mix"_s, 900);
    EXPECT_EQ(captured.browserHeight, 600);
    EXPECT_EQ(captured.activeInspectorTab, u"Audio");
    EXPECT_TRUE(captured.showAudioMixer);
    const EditorWindowState before = session.windowState();
    session.updateWindowState([](EditorWindowState& w) {
        w.sidebarWidth = 200;
        w.inspectorWidth = 200;
        w.timelineHeight = 150;
        w.showVideoScopes = false;
        w.inspectorTab = ORYNInspectorTab::info;
        w.setFlag(QStringLiteral("showAudioRoleMixer"), false);
    });
    WindowLayoutCapture::applyWorkspaceLayout(session, captured, 900);
    // Compares the whole state, so a field that the capture drops or the apply step changes by
    // mistake also fails here.
    EXPECT_EQ(session.windowState(), before);

    // A stored layout with numbers that fit no window keeps sensible zones.
    WorkspaceLayout odd = captured;
    odd.sidebarWidth = std::numeric_limits<double>::infinity();
    odd.inspectorWidth = -40;
    odd.browserHeight = 5000;
    odd.activeInspectorTab = u"Nonsense"_s;
    WindowLayoutCapture::applyWorkspaceLayout(session, odd, 900);
    // An infinite width is ignored and the current 250 stays, while finite misfits are raised to
    // 120: the inspector from -40, the timeline from 900 - 5000 = -4100. An unknown tab name
    // leaves the current tab.
    EXPECT_EQ(session.windowState().sidebarWidth, 250);
    EXPECT_EQ(session.windowState().inspectorWidth, 120);
    EXPECT_EQ(session.windowState().timelineHeight, 120);
    EXPECT_EQ(session.windowState().inspectorTab, ORYNInspectorTab::audio);
}

TEST_F(LayoutModelsCapture, AWindowPresetScalesWithTheWindow)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    session.updateWindowState([](EditorWindowState& w) {
        w.sidebarWidth = 240;
        w.inspectorWidth = 300;
        w.timelineHeight = 250;
        w.showSidebar = false;
    });
    const WindowLayoutPreset preset =
        WindowLayoutCapture::windowPreset(session.windowState(), u"Wide"_s, QSizeF(1200, 1000));
    // Widths are divided by the window's width and heights by its height: 240 / 1200 = 0.2 and 250
    // / 1000 = 0.25. The viewer gets the remaining 0.75.
    EXPECT_DOUBLE_EQ(preset.sidebarWidthFraction, 0.2);
    EXPECT_DOUBLE_EQ(preset.timelineHeightFraction, 0.25);
    EXPECT_DOUBLE_EQ(preset.viewerHeightFraction, 0.75);
    EXPECT_FALSE(preset.showSidebar);
    // In a window twice as large the zones grow with it.
    WindowLayoutCapture::applyWindowPreset(session, preset, QSizeF(2400, 2000));
    EXPECT_DOUBLE_EQ(session.windowState().sidebarWidth, 480);
    EXPECT_DOUBLE_EQ(session.windowState().inspectorWidth, 600);
    EXPECT_DOUBLE_EQ(session.windowState().timelineHeight, 500);
    EXPECT_FALSE(session.windowState().showSidebar);
}

} // namespace
} // namespace oryn
