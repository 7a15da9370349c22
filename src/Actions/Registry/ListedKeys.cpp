#include "Actions/Registry/CommandRegistry.h"
#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/KeyListing.h"
#include "Core/Input/KeyboardCustomizerStore.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

// The key lists of Core/Input and the help sheet read their rows from here: the rows
// live with the command declarations, above Core/Input, so they are put together in
// the registry's folder.

namespace oryn {

namespace {

QString utf8Text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The key a command declares (the one its menu item installs in the shortcut
// router), as `list` writes keys: the key and, for the customizer, the modifier names.
std::optional<std::pair<QString, QString>> commandKey(KeyList list, const QString& notation)
{
    const auto combo = notation.isEmpty() ? std::nullopt : KeyCombo::parse(notation);
    if (!combo)
        return std::nullopt;
    switch (list) {
    case KeyList::shortcutTable: return std::pair{KeyGlyphs::fromCombo(*combo), QString()};
    case KeyList::keyboardHelp: return std::pair{combo->portableText(), QString()};
    case KeyList::keyboardCustomizer:
        if (const auto binding = KeyboardCustomizerStore::bindingOf(KeyGlyphs::fromCombo(*combo)))
            return std::pair{binding->first, binding->second.join(u',')};
        break;
    }
    return std::nullopt;
}

ListedKey resolved(const KeyListing& row, const CommandDescriptor* command)
{
    ListedKey key;
    key.id = utf8Text(row.command);
    key.group = utf8Text(row.group);
    key.name = !row.name.empty() || !command ? utf8Text(row.name) : utf8Text(command->title);
    key.modifiers = utf8Text(row.modifiers);
    // A command with a key of its own shows that key in every list, whatever the row
    // once wrote: it is the key that runs the command. A row keeps its own key for a
    // command that declares none (a key the window's hidden buttons hold for it).
    const auto own = command ? commandKey(row.list, utf8Text(command->shortcut)) : std::nullopt;
    if (own) {
        key.key = own->first;
        key.modifiers = own->second;
    } else if (row.key) {
        key.key = utf8Text(*row.key);
    }
    key.isCommand = command != nullptr;
    return key;
}

} // namespace

QList<ListedKey> CommandRegistry::listedKeys(KeyList list) const
{
    std::vector<std::pair<const KeyListing*, const CommandDescriptor*>> rows;
    for (const KeyListing& row : m_keys)
        if (row.list == list)
            rows.emplace_back(&row, find(utf8Text(row.command)));
    for (const KeyListing& row : keysWithoutCommand())
        if (row.list == list)
            rows.emplace_back(&row, nullptr);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first->row < b.first->row; });
    QList<ListedKey> shown;
    shown.reserve(qsizetype(rows.size()));
    for (const auto& [row, command] : rows)
        shown.append(resolved(*row, command));
    return shown;
}

const QList<ListedKey>& listedKeys(KeyList list)
{
    static const std::array<QList<ListedKey>, 3> lists = [] {
        const CommandRegistry& registry = CommandRegistry::shared();
        return std::array{registry.listedKeys(KeyList::shortcutTable), registry.listedKeys(KeyList::keyboardHelp),
                          registry.listedKeys(KeyList::keyboardCustomizer)};
    }();
    return lists[size_t(list)];
}

} // namespace oryn
