#include "Core/Store/Layout/WorkspaceLayoutStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Store/Layout/LayoutListCodec.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

Q_LOGGING_CATEGORY(lcWorkspaceLayouts, "oryn.layout.workspace")

namespace {

WorkspaceLayout builtIn(const char* id, const char* name, const char* icon, double inspector, bool scopes, bool mixer,
                        const char* tab)
{
    WorkspaceLayout l;
    l.id = QString::fromLatin1(id);
    l.name = QString::fromLatin1(name);
    l.icon = QString::fromLatin1(icon);
    l.sidebarWidth = 224;
    l.inspectorWidth = inspector;
    l.browserHeight = 420;
    l.showVideoScopes = scopes;
    l.showAudioMixer = mixer;
    l.activeInspectorTab = QString::fromLatin1(tab);
    l.activeSidebarSection = QStringLiteral("Libraries");
    l.isBuiltIn = true;
    return l;
}

} // namespace

QList<WorkspaceLayout> WorkspaceLayoutStore::builtIns()
{
    return {builtIn("builtin.editing", "Editing", "film", 280, false, false, "Video"),
            builtIn("builtin.color", "Color", "paintpalette", 320, true, false, "Effects"),
            builtIn("builtin.audio", "Audio", "waveform", 360, false, true, "Audio"),
            builtIn("builtin.review", "Review", "eye", 240, false, false, "Info")};
}

WorkspaceLayoutStore::WorkspaceLayoutStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_own(defaults, PersistedKeys::workspaceLayouts(), lcWorkspaceLayouts())
{
    merge();
    m_active = m_defaults.stringValue(QLatin1String(kActiveKey)).value_or(QString());
    if (!find(m_active))
        m_active = m_layouts.first().id;
}

void WorkspaceLayoutStore::merge()
{
    m_layouts = LayoutListCodec::merged(builtIns(), m_own.items());
}

const WorkspaceLayout* WorkspaceLayoutStore::find(const QString& id) const
{
    return LayoutListCodec::findById(m_layouts, id);
}

void WorkspaceLayoutStore::saveActive()
{
    if (!m_defaults.setString(QLatin1String(kActiveKey), m_active))
        qCWarning(lcWorkspaceLayouts) << "the active workspace layout could not be saved";
}

bool WorkspaceLayoutStore::add(const WorkspaceLayout& layout)
{
    if (layout.id.isEmpty() || find(layout.id))
        return false;
    WorkspaceLayout own = layout;
    own.isBuiltIn = false;
    m_own.append(own);
    merge();
    saveActive();
    Q_EMIT changed();
    return true;
}

bool WorkspaceLayoutStore::update(const WorkspaceLayout& layout)
{
    const WorkspaceLayout* existing = find(layout.id);
    if (!existing || existing->isBuiltIn)
        return false;
    if (*existing == layout)
        return true;
    WorkspaceLayout own = layout;
    own.isBuiltIn = false;
    m_own.replaceOrAppend(own, [&](const WorkspaceLayout& stored) { return stored.id == own.id; });
    merge();
    saveActive();
    Q_EMIT changed();
    return true;
}

bool WorkspaceLayoutStore::remove(const QString& id)
{
    const WorkspaceLayout* existing = find(id);
    if (!existing || existing->isBuiltIn)
        return false;
    m_own.removeIf([&](const WorkspaceLayout& stored) { return stored.id == id && !stored.isBuiltIn; });
    merge();
    if (!find(m_active))
        m_active = m_layouts.first().id;
    saveActive();
    Q_EMIT changed();
    return true;
}

bool WorkspaceLayoutStore::setActive(const QString& id)
{
    if (!find(id))
        return false;
    if (id == m_active)
        return true;
    m_active = id;
    saveActive();
    Q_EMIT changed();
    return true;
}

} // namespace oryn
