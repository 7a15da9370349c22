#include "App/Editor/WindowLayoutCapture.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "Media/Browser/SidebarSection.h"

#include <cmath>

namespace oryn {

namespace {

const QString kAudioMixerFlag = QStringLiteral("showAudioRoleMixer");
// The smallest zones the window keeps, whatever a stored layout says.
constexpr double kMinZone = 120;

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

double share(double part, double whole)
{
    return whole > 0 ? std::clamp(part / whole, 0.0, 1.0) : 0.0;
}

double zone(double fraction, double whole, double fallback)
{
    if (!std::isfinite(fraction) || fraction <= 0 || whole <= 0)
        return fallback;
    return std::max(kMinZone, std::clamp(fraction, 0.0, 1.0) * whole);
}

template <class E>
void readTab(const QString& raw, E& out)
{
    if (const auto value = enumFromRaw<E>(QStringView(raw)))
        out = *value;
}

} // namespace

WorkspaceLayout WindowLayoutCapture::workspaceLayout(const EditorWindowState& state, const QString& name,
                                                     double windowHeight)
{
    WorkspaceLayout layout = WorkspaceLayout::make(name, QStringLiteral("rectangle.3.group"), false);
    layout.sidebarWidth = state.sidebarWidth;
    layout.inspectorWidth = state.inspectorWidth;
    layout.browserHeight = std::max(0.0, finiteOr(windowHeight, 0) - state.timelineHeight);
    layout.showBrowser = true;
    layout.showInspector = state.showInspector;
    layout.showTimeline = true;
    layout.showAudioMixer = state.isFlagSet(kAudioMixerFlag);
    layout.showVideoScopes = state.showVideoScopes;
    layout.activeInspectorTab = rawValue(state.inspectorTab);
    layout.activeSidebarSection = rawValue(state.sidebarSection);
    return layout;
}

void WindowLayoutCapture::applyWorkspaceLayout(EditorSession& session, const WorkspaceLayout& layout,
                                               double windowHeight)
{
    session.updateWindowState([&](EditorWindowState& w) {
        w.sidebarWidth = std::max(kMinZone, finiteOr(layout.sidebarWidth, w.sidebarWidth));
        w.inspectorWidth = std::max(kMinZone, finiteOr(layout.inspectorWidth, w.inspectorWidth));
        const double height = finiteOr(windowHeight, 0);
        if (height > 0 && std::isfinite(layout.browserHeight) && layout.browserHeight > 0)
            w.timelineHeight = std::max(kMinZone, height - layout.browserHeight);
        w.showInspector = layout.showInspector;
        w.showVideoScopes = layout.showVideoScopes;
        w.setFlag(kAudioMixerFlag, layout.showAudioMixer);
        readTab(layout.activeInspectorTab, w.inspectorTab);
        readTab(layout.activeSidebarSection, w.sidebarSection);
    });
}

WindowLayoutPreset WindowLayoutCapture::windowPreset(const EditorWindowState& state, const QString& name, QSizeF window)
{
    WindowLayoutPreset preset = WindowLayoutPreset::make(name, QStringLiteral("rectangle.split.3x1"), false);
    preset.sidebarTab = rawValue(state.sidebarSection);
    preset.inspectorTab = rawValue(state.inspectorTab);
    preset.showTimeline = true;
    preset.showInspector = state.showInspector;
    preset.showSidebar = state.showSidebar;
    preset.showViewer = true;
    preset.sidebarWidthFraction = share(state.sidebarWidth, window.width());
    preset.inspectorWidthFraction = share(state.inspectorWidth, window.width());
    preset.timelineHeightFraction = share(state.timelineHeight, window.height());
    preset.viewerHeightFraction = 1.0 - preset.timelineHeightFraction;
    return preset;
}

void WindowLayoutCapture::applyWindowPreset(EditorSession& session, const WindowLayoutPreset& preset, QSizeF window)
{
    session.updateWindowState([&](EditorWindowState& w) {
        w.showSidebar = preset.showSidebar;
        w.showInspector = preset.showInspector;
        w.sidebarWidth = zone(preset.sidebarWidthFraction, window.width(), w.sidebarWidth);
        w.inspectorWidth = zone(preset.inspectorWidthFraction, window.width(), w.inspectorWidth);
        w.timelineHeight = zone(preset.timelineHeightFraction, window.height(), w.timelineHeight);
        readTab(preset.inspectorTab, w.inspectorTab);
        readTab(preset.sidebarTab, w.sidebarSection);
    });
}

} // namespace oryn
