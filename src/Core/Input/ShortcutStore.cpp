#include "Core/Input/ShortcutStore.h"

#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/ShortcutEntry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

namespace oryn {

Q_LOGGING_CATEGORY(lcShortcuts, "oryn.shortcuts")

namespace {
ShortcutStore* g_substitute = nullptr;
} // namespace

ShortcutStore::ShortcutStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    load();
}

ShortcutStore& ShortcutStore::shared()
{
    if (g_substitute)
        return *g_substitute;
    static ShortcutStore* store = new ShortcutStore(UserDefaults::shared());
    return *store;
}

void ShortcutStore::setShared(ShortcutStore* store)
{
    g_substitute = store;
}

void ShortcutStore::load()
{
    const auto bytes = m_defaults.dataValue(QLatin1String(kDefaultsKey));
    if (!bytes)
        return;
    const auto tree = parseJson(*bytes);
    if (!tree || !tree->is_object()) {
        qCWarning(lcShortcuts) << "stored key overrides are not a JSON object; ignored";
        return;
    }
    QMap<QString, QString> read;
    QStringList order;
    for (const auto& [id, key] : tree->items()) {
        if (!key.is_string()) {
            qCWarning(lcShortcuts) << "stored key overrides hold a value that is not text; all ignored";
            return;
        }
        read.insert(QString::fromStdString(id), QString::fromStdString(key.get<std::string>()));
        order.removeAll(QString::fromStdString(id));
        order.append(QString::fromStdString(id));
    }
    m_overrides = std::move(read);
    m_order = std::move(order);
}

void ShortcutStore::save()
{
    Json object = Json::object();
    for (const QString& id : std::as_const(m_order))
        object[id.toStdString()] = m_overrides.value(id).toStdString();
    const auto bytes = encodeJson(object);
    if (!bytes || !m_defaults.setData(QLatin1String(kDefaultsKey), *bytes))
        qCWarning(lcShortcuts) << "key overrides could not be saved";
}

QString ShortcutStore::currentKey(const QString& id) const
{
    const auto it = m_overrides.constFind(id);
    return it != m_overrides.cend() ? *it : ShortcutEntry::defaultKeyOf(id);
}

void ShortcutStore::set(const QString& id, const QString& key)
{
    m_overrides.insert(id, key);
    m_order.removeAll(id);
    m_order.append(id);
    save();
    Q_EMIT changed();
}

void ShortcutStore::reset(const QString& id)
{
    m_overrides.remove(id);
    m_order.removeAll(id);
    save();
    Q_EMIT changed();
}

void ShortcutStore::resetAll()
{
    m_overrides.clear();
    m_order.clear();
    if (!m_defaults.remove(QLatin1String(kDefaultsKey)))
        qCWarning(lcShortcuts) << "stored key overrides could not be removed";
    Q_EMIT changed();
}

std::optional<QString> ShortcutStore::conflict(const QString& key, const QString& excluding) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QString wanted = KeyGlyphs::canonical(key);
    for (const ShortcutEntry& entry : ShortcutEntry::catalog()) {
        if (entry.id == excluding)
            continue;
        const QString current = currentKey(entry.id);
        if (!current.isEmpty() && KeyGlyphs::canonical(current) == wanted)
            return entry.name;
    }
    return std::nullopt;
}

} // namespace oryn
