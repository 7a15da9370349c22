/*
 * Keeps the editable list of keyboard shortcuts: defaults come from the declared key rows, and the
 * user's changes are laid over them from stored settings. An edit or reset updates the entry,
 * passes the change on to the shared ShortcutStore if the action is a declared command, updates
 * the stored settings and then recomputes conflicts. detectConflicts() comes last because it also
 * emits changed(), which tells views to refresh. Entries are addressed by a per-instance id, but
 * stored settings by action name.
 */
#include "Core/Input/KeyboardCustomizerStore.h"

#include "Core/Input/KeyListing.h"
#include "Core/Input/ShortcutStore.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>

namespace oryn {

Q_LOGGING_CATEGORY(lcCustomizer, "oryn.keyboardCustomizer")

namespace {

// The recorder's key names as this list writes keys.
QString keyName(const QString& recorded)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("←"), QStringLiteral("Left")},      {QStringLiteral("→"), QStringLiteral("Right")},
        {QStringLiteral("↑"), QStringLiteral("Up")},        {QStringLiteral("↓"), QStringLiteral("Down")},
        {QStringLiteral("↖"), QStringLiteral("Home")},      {QStringLiteral("↘"), QStringLiteral("End")},
        {QStringLiteral("⌫"), QStringLiteral("Delete")},    {QStringLiteral("⌦"), QStringLiteral("Forward Delete")},
        {QStringLiteral("↩"), QStringLiteral("Return")},    {QStringLiteral("↵"), QStringLiteral("Enter")},
        {QStringLiteral("⇥"), QStringLiteral("Tab")},       {QStringLiteral("⇞"), QStringLiteral("Page Up")},
        {QStringLiteral("⇟"), QStringLiteral("Page Down")},
    };
    // Names without an entry, such as K, F5 or Space, are the same in both notations and come back
    // unchanged.
    return names.value(recorded, recorded);
}

/// A key string as modifier names in this list's order and a key; none without a key.
std::optional<std::pair<QString, QStringList>> binding(const QString& keyString)
{
    // This order differs from the recorder's ⌃ ⌥ ⇧ ⌘. The modifiers are first collected in a set
    // and then listed by this table, so ⇧⌘B and ⌘⇧B both give B with cmd, shift.
    static const std::pair<QChar, const char*> kOrder[] = {
        {QChar(0x2318), "cmd"}, {QChar(0x2325), "opt"}, {QChar(0x21E7), "shift"}, {QChar(0x2303), "ctrl"}};
    qsizetype at = 0;
    QSet<QString> held;
    while (at < keyString.size()) {
        const auto glyph =
            std::find_if(std::begin(kOrder), std::end(kOrder), [&](const auto& m) { return m.first == keyString[at]; });
        if (glyph == std::end(kOrder))
            break;
        held.insert(QLatin1String(glyph->second));
        ++at;
    }
    const QString key = keyString.mid(at);
    // Modifiers alone, or an empty string, bind nothing; setCustomBinding() then returns false
    // without changing the entry.
    if (key.isEmpty())
        return std::nullopt;
    QStringList modifiers;
    for (const auto& [glyph, name] : kOrder)
        if (held.contains(QLatin1String(name)))
            modifiers.append(QLatin1String(name));
    return std::pair{keyName(key), modifiers};
}

} // namespace

std::optional<std::pair<QString, QStringList>> KeyboardCustomizerStore::bindingOf(const QString& keyString)
{
    return binding(keyString);
}

const QStringList& KeyboardCustomizerStore::sharedActions()
{
    // The rows declared with a command; the others bind nothing of the editor's own.
    static const QStringList actions = [] {
        QStringList ids;
        for (const ListedKey& row : listedKeys(KeyList::keyboardCustomizer))
            if (row.isCommand)
                ids.append(row.id);
        return ids;
    }();
    return actions;
}

KeyboardCustomizerStore::KeyboardCustomizerStore(UserDefaults& defaults, ShortcutStore* shortcuts, QObject* parent)
    : QObject(parent)
    , m_stored(defaults, PersistedKeys::keyboardCustomizer(), lcCustomizer())
    , m_shortcutStore(shortcuts)
{
    // Each row is declared with the command it binds, or among the reference rows
    // (KeyList::keyboardCustomizer).
    for (const ListedKey& row : listedKeys(KeyList::keyboardCustomizer)) {
        KeyboardShortcut2 entry;
        // The id is new for each store object, so it must not be saved or compared across runs;
        // the action is the lasting name.
        entry.id = newUuidString();
        entry.action = row.id;
        entry.category = row.group;
        entry.displayName = row.name;
        entry.defaultKey = row.key;
        // Skipping empty parts matters for rows without modifiers: an empty text gives an empty
        // list, not a list with one empty name.
        entry.defaultModifiers = row.modifiers.split(u',', Qt::SkipEmptyParts);
        m_shortcuts.append(entry);
    }
    // Needs the entries built above, since load() only fills in rows that exist. Conflicts are
    // computed afterwards so that they reflect the user's bindings and not just the defaults.
    load();
    detectConflicts();
}

// Both JSON functions below work from this one list, so reading and writing use the same member
// names. Those names are part of the stored settings: renaming one affects bindings that users
// have already saved.
constexpr auto recordFields(std::type_identity<KeyboardCustomBinding>)
{
    using B = KeyboardCustomBinding;
    return std::tuple{field("customKey", &B::customKey), field("customModifiers", &B::customModifiers)};
}

JsonStatus fromJson(const Json& j, KeyboardCustomBinding& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const KeyboardCustomBinding& binding)
{
    return RecordJson::write(binding);
}

void KeyboardCustomizerStore::load()
{
    // Entries without a stored member keep their state. The inner loop does not stop at a match,
    // so with a repeated name the last member wins.
    for (KeyboardShortcut2& entry : m_shortcuts) {
        for (const auto& member : m_stored.items()) {
            if (member.name == entry.action) {
                entry.customKey = member.value.customKey;
                entry.customModifiers = member.value.customModifiers;
            }
        }
    }
}

// Rebuilds the whole stored set: members with unlisted actions first, then the customised entries
// in list order. Dropping the first part would erase such bindings at the next edit.
void KeyboardCustomizerStore::save()
{
    // Bindings of actions this build does not list stay as they are.
    QList<PersistedMember<KeyboardCustomBinding>> next;
    for (const auto& member : m_stored.items()) {
        const bool listed = std::any_of(m_shortcuts.cbegin(), m_shortcuts.cend(),
                                        [&](const KeyboardShortcut2& entry) { return entry.action == member.name; });
        if (!listed)
            next.append(member);
    }
    // An entry counts as customised for storage once it has a custom key. If it has no custom
    // modifiers, the default ones are written, so the stored binding is complete by itself.
    for (const KeyboardShortcut2& entry : std::as_const(m_shortcuts))
        if (entry.customKey)
            next.append({entry.action, {*entry.customKey, entry.customModifiers.value_or(entry.defaultModifiers)}});
    // With nothing left to keep, the setting is removed instead of being stored as an empty set.
    if (next.isEmpty())
        m_stored.clear();
    else
        m_stored.set(std::move(next));
}

// Returns a pointer into m_shortcuts, valid only until the list is resized, or null for an unknown
// id.
KeyboardShortcut2* KeyboardCustomizerStore::find(const QString& id)
{
    for (KeyboardShortcut2& entry : m_shortcuts)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

void KeyboardCustomizerStore::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void KeyboardCustomizerStore::setCategoryFilter(const QString& category)
{
    if (category == m_categoryFilter)
        return;
    m_categoryFilter = category;
    Q_EMIT changed();
}

QStringList KeyboardCustomizerStore::categories() const
{
    QStringList groups;
    for (const KeyboardShortcut2& entry : m_shortcuts)
        if (!groups.contains(entry.category))
            groups.append(entry.category);
    // Sorting happens before "All" is added, which keeps that choice first whatever the group
    // names are.
    std::sort(groups.begin(), groups.end());
    groups.prepend(QStringLiteral("All"));
    return groups;
}

QList<KeyboardShortcut2> KeyboardCustomizerStore::filteredShortcuts() const
{
    QList<KeyboardShortcut2> shown;
    for (const KeyboardShortcut2& entry : m_shortcuts) {
        // "All" must match the text that categories() offers. Category and search both have to
        // accept an entry, and list order is kept.
        if (m_categoryFilter != u"All" && entry.category != m_categoryFilter)
            continue;
        // The search text may match either the name or the displayed binding, so typing a key
        // finds the commands bound to it.
        if (!m_searchText.isEmpty() && !entry.displayName.contains(m_searchText, Qt::CaseInsensitive)
            && !entry.displayBinding().contains(m_searchText, Qt::CaseInsensitive))
            continue;
        shown.append(entry);
    }
    return shown;
}

qsizetype KeyboardCustomizerStore::customisedCount() const
{
    return std::count_if(m_shortcuts.cbegin(), m_shortcuts.cend(),
                         [](const KeyboardShortcut2& e) { return e.isCustomised(); });
}

// Both the id and the key string are checked before anything changes. A binding that is already
// taken is still accepted; detectConflicts() marks it afterwards.
bool KeyboardCustomizerStore::setCustomBinding(const QString& id, const QString& keyString)
{
    KeyboardShortcut2* entry = find(id);
    const auto parsed = binding(keyString);
    if (!entry || !parsed)
        return false;
    entry->customKey = parsed->first;
    entry->customModifiers = parsed->second;
    // The shared store receives the original glyph string, not the names parsed for this list.
    // Without a shared store, or for a row that lists no command, the change stays in this list.
    if (m_shortcutStore && isSharedAction(entry->action))
        m_shortcutStore->set(entry->action, keyString);
    save();
    detectConflicts();
    return true;
}

void KeyboardCustomizerStore::resetShortcut(const QString& id)
{
    KeyboardShortcut2* entry = find(id);
    if (!entry)
        return;
    // Has to be read before the reset below clears the key. It limits the shared reset to actions
    // customised in this list, so an override set elsewhere is left alone.
    const bool wasCustom = entry->customKey.has_value();
    entry->customKey.reset();
    entry->customModifiers.reset();
    if (wasCustom && m_shortcutStore && isSharedAction(entry->action))
        m_shortcutStore->reset(entry->action);
    save();
    detectConflicts();
}

void KeyboardCustomizerStore::resetAll()
{
    for (KeyboardShortcut2& entry : m_shortcuts) {
        // Tested before the key is cleared, for the same reason as in resetShortcut().
        if (entry.customKey && m_shortcutStore && isSharedAction(entry.action))
            m_shortcutStore->reset(entry.action);
        entry.customKey.reset();
        entry.customModifiers.reset();
    }
    // Every binding goes, those of actions this build does not list too.
    m_stored.clear();
    detectConflicts();
}

// Finds entries with equal binding text in one pass by remembering the first holder of each text.
// If A, B and C share one, A is remembered, B adds A and B, and C adds A and C; the set absorbs
// the repeated A.
void KeyboardCustomizerStore::detectConflicts()
{
    QSet<QString> found;
    QHash<QString, QString> first;
    for (const KeyboardShortcut2& entry : std::as_const(m_shortcuts)) {
        // A disabled entry is neither marked nor remembered, so it cannot put another entry in
        // conflict.
        if (!entry.isEnabled)
            continue;
        const QString text = entry.displayBinding();
        const auto it = first.constFind(text);
        if (it != first.cend()) {
            found.insert(entry.id);
            found.insert(*it);
        } else {
            first.insert(text, entry.id);
        }
    }
    m_conflicts = std::move(found);
    // Emitted even if the conflicts are the same as before, because callers rely on it to announce
    // their own edits. The new set is in place by then, so receivers read current data.
    Q_EMIT changed();
}

// Only customised entries are exported. A failed encoding gives the same empty array as a list
// without changes, so callers cannot tell the two apart.
QString KeyboardCustomizerStore::exportJSON() const
{
    Json array = Json::array();
    for (const KeyboardShortcut2& entry : m_shortcuts)
        if (entry.isCustomised())
            array.push_back(toJson(entry));
    const auto bytes = encodeJson(array);
    if (!bytes)
        return QStringLiteral("[]");
    return QString::fromUtf8(*bytes);
}

// Only a failed write is reported as an error, with its message as plain text.
std::expected<void, QString> KeyboardCustomizerStore::exportToFile(const QString& path) const
{
    const QByteArray bytes = exportJSON().toUtf8();
    if (auto written = AtomicFile::write(path, bytes); !written)
        return std::unexpected(written.error().message());
    return {};
}

} // namespace oryn
