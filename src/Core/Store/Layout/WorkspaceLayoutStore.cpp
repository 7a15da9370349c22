#include "Core/Store/Layout/WorkspaceLayoutStore.h"

#include "Core/Store/Layout/LayoutListCodec.h"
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
    , m_layouts(builtIns())
{
    if (const auto bytes = m_defaults.dataValue(QLatin1String(kDefaultsKey))) {
        JsonError why;
        if (!LayoutListCodec::appendStored(m_layouts, *bytes, &why))
            qCWarning(lcWorkspaceLayouts) << "the stored workspace layouts do not read; ignored:" << why.message();
    }
    m_active = m_defaults.stringValue(QLatin1String(kActiveKey)).value_or(QString());
    if (!find(m_active))
        m_active = m_layouts.first().id;
}

const WorkspaceLayout* WorkspaceLayoutStore::find(const QString& id) const
{
    return LayoutListCodec::findById(m_layouts, id);
}

void WorkspaceLayoutStore::save()
{
    const auto bytes = LayoutListCodec::write(LayoutListCodec::ownRecords(m_layouts));
    if (!bytes || !m_defaults.setData(QLatin1String(kDefaultsKey), *bytes)
        || !m_defaults.setString(QLatin1String(kActiveKey), m_active))
        qCWarning(lcWorkspaceLayouts) << "the workspace layouts could not be saved";
}

bool WorkspaceLayoutStore::add(const WorkspaceLayout& layout)
{
    if (layout.id.isEmpty() || find(layout.id))
        return false;
    WorkspaceLayout own = layout;
    own.isBuiltIn = false;
    m_layouts.append(own);
    save();
    Q_EMIT changed();
    return true;
}

bool WorkspaceLayoutStore::update(const WorkspaceLayout& layout)
{
    for (WorkspaceLayout& existing : m_layouts) {
        if (existing.id != layout.id || existing.isBuiltIn)
            continue;
        if (existing == layout)
            return true;
        existing = layout;
        existing.isBuiltIn = false;
        save();
        Q_EMIT changed();
        return true;
    }
    return false;
}

bool WorkspaceLayoutStore::remove(const QString& id)
{
    if (!LayoutListCodec::removeOwn(m_layouts, id))
        return false;
    if (!find(m_active))
        m_active = m_layouts.first().id;
    save();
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
    save();
    Q_EMIT changed();
    return true;
}

} // namespace oryn
