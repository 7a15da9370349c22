#include "Actions/Registry/CommandRegistry.h"
#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/KeyListing.h"

#include <algorithm>
#include <array>

// The key lists of Core/Input and the help sheet read their rows from here: the rows
// live with the command declarations, above Core/Input, so they are put together in
// the registry's folder.

namespace oryn {

namespace {

QString utf8Text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The command's own key as `list` writes keys; empty without one.
QString commandKey(KeyList list, const QString& notation)
{
    const auto combo = KeyCombo::parse(notation);
    if (notation.isEmpty() || !combo)
        return {};
    switch (list) {
    case KeyList::shortcutTable: return KeyGlyphs::fromCombo(*combo);
    case KeyList::keyboardHelp: return combo->portableText();
    case KeyList::keyboardCustomizer: break;
    }
    return {};
}

ListedKey resolved(const KeyListing& row, const CommandDescriptor* command)
{
    ListedKey key;
    key.id = utf8Text(row.command);
    key.group = utf8Text(row.group);
    key.name = !row.name.empty() || !command ? utf8Text(row.name) : utf8Text(command->title);
    if (row.key)
        key.key = utf8Text(*row.key);
    else if (command)
        key.key = commandKey(row.list, utf8Text(command->shortcut));
    key.modifiers = utf8Text(row.modifiers);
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
