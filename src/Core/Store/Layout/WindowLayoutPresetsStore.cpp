/*
 * Manages the window layout presets: fixed built-in ones followed by the user's own, with at most
 * one active. The own list and the active id are persisted separately, while m_layouts is a merged
 * copy for lookups that must be rebuilt after each change to the own list. Saving a new preset is
 * a small sequence: beginCapture() opens it, setNewLayoutName() fills in the name, and
 * finishCapture() or cancelCapture() ends it.
 */
#include "Core/Store/Layout/WindowLayoutPresetsStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Store/Layout/LayoutListCodec.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

Q_LOGGING_CATEGORY(lcWindowPresets, "oryn.layout.windowPresets")

namespace {

WindowLayoutPreset builtIn(const char* id, const char* name, const char* icon, bool sidebar, bool inspector,
                           double viewer, double timeline)
{
    WindowLayoutPreset p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    p.icon = QString::fromLatin1(icon);
    p.isBuiltIn = true;
    p.sidebarTab = QStringLiteral("Libraries");
    p.inspectorTab = QStringLiteral("Video");
    p.showSidebar = sidebar;
    p.showInspector = inspector;
    // A hidden panel gets width 0, so Viewer Focus has 0 for both sides. The viewer and timeline
    // heights passed in add up to 1, such as 0.75 and 0.25.
    p.sidebarWidthFraction = sidebar ? 0.16 : 0;
    p.inspectorWidthFraction = inspector ? 0.22 : 0;
    p.viewerHeightFraction = viewer;
    p.timelineHeightFraction = timeline;
    // Fixed, so a built-in preset is the same value in every run.
    p.createdAt = QDateTime::fromMSecsSinceEpoch(978307200000, Qt::UTC);
    return p;
}

} // namespace

QList<WindowLayoutPreset> WindowLayoutPresetsStore::builtIns()
{
    return {builtIn("builtin.standard", "Standard", "rectangle.split.3x1", true, true, 0.6, 0.4),
            builtIn("builtin.viewerFocus", "Viewer Focus", "play.rectangle", false, false, 0.75, 0.25),
            builtIn("builtin.timelineFocus", "Timeline Focus", "timeline.selection", true, true, 0.4, 0.6)};
}

WindowLayoutPresetsStore::WindowLayoutPresetsStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_own(defaults, PersistedKeys::windowLayoutPresets(), lcWindowPresets())
{
    // The merged list must exist before the saved id is looked up in it. A saved id that no longer
    // names a preset leaves none active.
    merge();
    const auto active = m_defaults.stringValue(QLatin1String(kActiveKey));
    if (active && find(*active))
        m_active = *active;
}

const WindowLayoutPreset* WindowLayoutPresetsStore::find(const QString& id) const
{
    return LayoutListCodec::findById(m_layouts, id);
}

// Replaces the whole list, so pointers obtained from find() before this call must not be used
// after it.
void WindowLayoutPresetsStore::merge()
{
    m_layouts = LayoutListCodec::merged(builtIns(), m_own.items());
}

void WindowLayoutPresetsStore::saveActive()
{
    // Having no active preset is stored as an absent key, not as an empty string.
    const bool saved = m_active ? m_defaults.setString(QLatin1String(kActiveKey), *m_active)
                                : m_defaults.remove(QLatin1String(kActiveKey));
    if (!saved)
        qCWarning(lcWindowPresets) << "the active window preset could not be saved";
}

void WindowLayoutPresetsStore::beginCapture()
{
    m_capturing = true;
    m_newName.clear();
    Q_EMIT changed();
}

void WindowLayoutPresetsStore::setNewLayoutName(const QString& name)
{
    if (name == m_newName)
        return;
    m_newName = name;
    Q_EMIT changed();
}

void WindowLayoutPresetsStore::cancelCapture()
{
    m_capturing = false;
    m_newName.clear();
    Q_EMIT changed();
}

bool WindowLayoutPresetsStore::finishCapture(WindowLayoutPreset captured)
{
    const QString name = m_newName.trimmed();
    // A refusal changes nothing, so the capture stays open and another name can be tried; a name
    // of only spaces counts as empty. The id must be new because merge() skips a stored record
    // whose id is already listed, and the new preset would then never appear.
    if (!m_capturing || name.isEmpty() || captured.id.isEmpty() || find(captured.id))
        return false;
    captured.name = name;
    captured.isBuiltIn = false;
    m_own.append(captured);
    merge();
    m_active = captured.id;
    m_capturing = false;
    m_newName.clear();
    // Runs after m_active is set, since it writes that member, and before changed(), so listeners
    // find list, selection and capture state already settled.
    saveActive();
    Q_EMIT changed();
    return true;
}

bool WindowLayoutPresetsStore::remove(const QString& id)
{
    // Only valid until merge() below, so the built-in check comes first and later steps compare by
    // id.
    const WindowLayoutPreset* existing = find(id);
    if (!existing || existing->isBuiltIn)
        return false;
    m_own.removeIf([&](const WindowLayoutPreset& stored) { return stored.id == id && !stored.isBuiltIn; });
    merge();
    // Removing the active preset leaves none active; no other preset takes its place.
    if (m_active == id)
        m_active.reset();
    saveActive();
    Q_EMIT changed();
    return true;
}

bool WindowLayoutPresetsStore::setActive(const QString& id)
{
    if (!find(id))
        return false;
    // Already active counts as success, but nothing is written or signalled.
    if (m_active == id)
        return true;
    m_active = id;
    saveActive();
    Q_EMIT changed();
    return true;
}

} // namespace oryn
