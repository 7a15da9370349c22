#include "App/Editor/EditorAppearance.h"

#include "App/Editor/EditorSession.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Workspace/WorkspacePreset.h"
#include "Platform/Foundation/UserDefaults.h"

namespace oryn {
namespace {

// The inspector tab each preset shows; the widths and scopes are the preset's own.
ORYNInspectorTab inspectorTabOf(WorkspacePreset preset)
{
    switch (preset) {
    case WorkspacePreset::editing: return ORYNInspectorTab::video;
    case WorkspacePreset::coloring: return ORYNInspectorTab::effects;
    case WorkspacePreset::audio: return ORYNInspectorTab::audio;
    case WorkspacePreset::review: return ORYNInspectorTab::info;
    }
    return ORYNInspectorTab::video;
}

QString stored(const UserDefaults& defaults, const char* key, const QString& fallback)
{
    return defaults.stringValue(QLatin1String(key)).value_or(fallback);
}

} // namespace

QString EditorAppearance::chromeRaw(const UserDefaults& defaults)
{
    return stored(defaults, PersistedKeys::kChromeVariant, QStringLiteral("studio"));
}

void EditorAppearance::setChromeRaw(UserDefaults& defaults, const QString& value)
{
    defaults.setString(QLatin1String(PersistedKeys::kChromeVariant), value);
}

QString EditorAppearance::themeModeRaw(const UserDefaults& defaults)
{
    return stored(defaults, PersistedKeys::kThemeMode, QStringLiteral("system"));
}

void EditorAppearance::setThemeModeRaw(UserDefaults& defaults, const QString& value)
{
    defaults.setString(QLatin1String(PersistedKeys::kThemeMode), value);
}

std::optional<EditorColorScheme> EditorAppearance::resolvedColorScheme(const UserDefaults& defaults)
{
    const QString mode = themeModeRaw(defaults);
    if (mode == u"dark")
        return EditorColorScheme::dark;
    if (mode == u"light")
        return EditorColorScheme::light;
    return std::nullopt;
}

QString EditorAppearance::activeWorkspacePreset(const UserDefaults& defaults)
{
    return stored(defaults, PersistedKeys::kWorkspacePreset, QStringLiteral("editing"));
}

void EditorAppearance::setActiveWorkspacePreset(EditorSession& session, const QString& key)
{
    if (key == activeWorkspacePreset(session.defaults()))
        return;
    session.defaults().setString(QLatin1String(PersistedKeys::kWorkspacePreset), key);
    applyWorkspacePreset(session, key);
}

void EditorAppearance::applyWorkspacePreset(EditorSession& session, const QString& key)
{
    const std::optional<WorkspacePreset> preset = enumFromRaw<WorkspacePreset>(QStringView(key));
    if (!preset)
        return;
    const WorkspacePresetLayout layout = WorkspacePresetLayout::of(*preset);
    session.updateWindowState([&](EditorWindowState& w) {
        w.browserWidth = layout.browserWidth;
        w.inspectorWidth = layout.inspectorWidth;
        w.showInspector = true;
        w.inspectorTab = inspectorTabOf(*preset);
        w.showVideoScopes = layout.showsVideoScopes;
    });
    ActivityCenter::shared().log(ActivityEntry::Kind::timelineEdit, QStringLiteral("Workspace preset applied"),
                                 layout.activityDetail());
}

} // namespace oryn
