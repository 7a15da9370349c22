/*
 * Keeps the user's key overrides in a persisted list and mirrors them into a map for lookup and an
 * id list for order. Each change edits the list first, then rebuilds both mirrors through adopt(),
 * and emits changed() last, so a listener already reads the new state.
 */
#include "Core/Input/ShortcutStore.h"

#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/ShortcutEntry.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

Q_LOGGING_CATEGORY(lcShortcuts, "oryn.shortcuts")

namespace {
ShortcutStore* g_substitute = nullptr;
} // namespace

ShortcutStore::ShortcutStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_stored(defaults, PersistedKeys::shortcuts(), lcShortcuts())
{
    adopt();
}

ShortcutStore& ShortcutStore::shared()
{
    if (g_substitute)
        return *g_substitute;
    // Made on the first call that finds no substitute, and never deleted.
    static ShortcutStore* store = new ShortcutStore(UserDefaults::shared());
    return *store;
}

void ShortcutStore::setShared(ShortcutStore* store)
{
    g_substitute = store;
}

void ShortcutStore::adopt()
{
    QMap<QString, QString> overrides;
    QStringList order;
    for (const auto& member : m_stored.items()) {
        overrides.insert(member.name, member.value);
        // A name stored twice keeps one place, its last, to match the value the map keeps: A, B, A
        // gives the order B, A.
        order.removeAll(member.name);
        order.append(member.name);
    }
    m_overrides = std::move(overrides);
    m_order = std::move(order);
}

QString ShortcutStore::currentKey(const QString& id) const
{
    // An empty override still counts: it is returned as it is, and the default key is not used.
    const auto it = m_overrides.constFind(id);
    return it != m_overrides.cend() ? *it : ShortcutEntry::defaultKeyOf(id);
}

void ShortcutStore::set(const QString& id, const QString& key)
{
    // The one set last goes to the end.
    QList<PersistedMember<QString>> next = m_stored.items();
    next.removeIf([&](const auto& member) { return member.name == id; });
    next.append({id, key});
    m_stored.set(std::move(next));
    adopt();
    Q_EMIT changed();
}

void ShortcutStore::reset(const QString& id)
{
    m_stored.removeIf([&](const auto& member) { return member.name == id; });
    adopt();
    Q_EMIT changed();
}

void ShortcutStore::resetAll()
{
    m_stored.clear();
    adopt();
    Q_EMIT changed();
}

std::optional<QString> ShortcutStore::conflict(const QString& key, const QString& excluding) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QString wanted = KeyGlyphs::canonical(key);
    for (const ShortcutEntry& entry : ShortcutEntry::catalog()) {
        // Skipping by id passes over both rows of a command that is listed in two groups.
        if (entry.id == excluding)
            continue;
        const QString current = currentKey(entry.id);
        if (!current.isEmpty() && KeyGlyphs::canonical(current) == wanted)
            return entry.name;
    }
    return std::nullopt;
}

} // namespace oryn
