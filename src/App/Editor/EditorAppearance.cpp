#include "App/Editor/EditorAppearance.h"

#include "App/Editor/EditorSession.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/UserDefaults.h"

#include <algorithm>
#include <array>

namespace oryn {
namespace {

struct PresetZones {
    const char* key;
    const char* title;
    double browserWidth;
    double inspectorWidth;
    ORYNInspectorTab inspectorTab;
    bool showVideoScopes;
};

constexpr std::array<PresetZones, 4> kPresets{{
    {"editing", "Editing", 260, 280, ORYNInspectorTab::video, false},
    {"coloring", "Coloring", 200, 320, ORYNInspectorTab::effects, true},
    {"audio", "Audio", 200, 360, ORYNInspectorTab::audio, false},
    {"review", "Review", 220, 240, ORYNInspectorTab::info, false},
}};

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
    const auto preset = std::find_if(kPresets.begin(), kPresets.end(),
                                     [&](const PresetZones& p) { return key == QLatin1String(p.key); });
    if (preset == kPresets.end())
        return;
    session.updateWindowState([&](EditorWindowState& w) {
        w.browserWidth = preset->browserWidth;
        w.inspectorWidth = preset->inspectorWidth;
        w.showInspector = true;
        w.inspectorTab = preset->inspectorTab;
        w.showVideoScopes = preset->showVideoScopes;
    });
    ActivityCenter::shared().log(ActivityEntry::Kind::timelineEdit, QStringLiteral("Workspace preset applied"),
                                 QStringLiteral("%1 — browser %2 / inspector %3")
                                     .arg(QLatin1String(preset->title))
                                     .arg(qint64(preset->browserWidth))
                                     .arg(qint64(preset->inspectorWidth)));
}

} // namespace oryn
