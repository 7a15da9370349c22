/*
 * Maps panel flags to the factories that build their widgets, accepting only flags found in the
 * panel table, and reports which hosted flags still lack one.
 */
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"

#include "App/Editor/FloatingPanels/FloatingPanelTable.h"

namespace oryn {

FloatingPanelRegistry& FloatingPanelRegistry::shared()
{
    static FloatingPanelRegistry registry;
    return registry;
}

bool FloatingPanelRegistry::registerPanel(const QString& flag, Factory factory)
{
    // An empty factory is refused too, so build can call whatever it finds, and a refused call
    // leaves an earlier registration in place.
    if (!FloatingPanelTable::find(flag) || !factory)
        return false;
    m_factories.insert(flag, std::move(factory));
    return true;
}

std::function<bool(const QString&)> FloatingPanelRegistry::availability() const
{
    // The predicate looks the flag up at each call, so it sees later registrations; it holds a
    // pointer to this registry and must not outlive it.
    return [this](const QString& flag) { return isRegistered(flag); };
}

QWidget* FloatingPanelRegistry::build(const FloatingPanelBuild& build) const
{
    const auto it = m_factories.constFind(build.flag);
    return it == m_factories.cend() ? nullptr : (*it)(build);
}

QStringList FloatingPanelRegistry::unregisteredFlags() const
{
    QStringList missing;
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        const QString flag = FloatingPanelTable::flagName(row);
        if (!isRegistered(flag))
            missing.append(flag);
    }
    return missing;
}

} // namespace oryn
