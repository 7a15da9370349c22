/*
 * Builds the command table once, on first use, from the rows of KeyList::shortcutTable, and finds
 * default keys by scanning it from the front.
 */
#include "Core/Input/ShortcutEntry.h"

#include "Core/Input/KeyListing.h"

namespace oryn {

const QList<ShortcutEntry>& ShortcutEntry::catalog()
{
    // Each row is declared with the command it lists (KeyList::shortcutTable).
    static const QList<ShortcutEntry> entries = [] {
        QList<ShortcutEntry> list;
        for (const ListedKey& row : listedKeys(KeyList::shortcutTable))
            list.append({row.id, row.name, row.group, row.key});
        return list;
    }();
    return entries;
}

QString ShortcutEntry::defaultKeyOf(const QString& id)
{
    // The first match ends the search, even when that row's key is empty.
    for (const ShortcutEntry& entry : catalog())
        if (entry.id == id)
            return entry.defaultKey;
    return {};
}

} // namespace oryn
