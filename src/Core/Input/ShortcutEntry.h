#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// One row of the editor's command table that the keyboard remap panel lists: a
/// command id, its display name and group, and the key written for it as a key
/// string (see KeyGlyphs; empty for none). Each row is declared with its command
/// (KeyList::shortcutTable, see KeyListing).
///
/// Ids are not unique in the table: ten commands stand in two groups. Both rows are
/// one command: they share one override, and the first row's key is the command's.
struct ShortcutEntry {
    QString id;
    QString name;
    QString category;
    QString defaultKey;

    bool operator==(const ShortcutEntry&) const = default;

    /// The 170 rows in table order: the order of groups and rows in the panel, of
    /// search results and of the conflict test.
    static const QList<ShortcutEntry>& catalog();
    /// The default key of the first row with `id`; empty when none has it.
    static QString defaultKeyOf(const QString& id);
};

} // namespace oryn
