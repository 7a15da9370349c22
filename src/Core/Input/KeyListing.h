#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

namespace oryn {

/// The lists that show keys to the user, each in its own notation: the shortcut table
/// of the remap sheet (key strings, see KeyGlyphs), the keyboard help sheet (keys as
/// the menus write them, "Ctrl+Alt+,"), and the keyboard customizer (a key name and
/// modifier names, "j" with "cmd,opt").
enum class KeyList { shortcutTable, keyboardHelp, keyboardCustomizer };

/// One row a key list shows, declared with the command it lists (in the command's
/// `*.commands.cpp`, or the panel's descriptor for a panel's command), so a command's
/// name and key reach every list from one declaration. The few rows no command has
/// (gestures, keys the hidden buttons and the viewer hold, the customizer's reference
/// bindings) are declared together in keysWithoutCommand().
///
/// Texts are string literals: the lists keep views of them.
struct KeyListing {
    std::string_view command; ///< the command's id (an entry's own id when none)
    KeyList list = KeyList::shortcutTable;
    /// The row's place in its list; the lists show their rows in this order.
    int row = 0;
    std::string_view group;
    /// What the row says; empty: the command's title.
    std::string_view name;
    /// The key in the list's notation; none: the command's own key, written as the
    /// list writes keys ("" shows no key).
    std::optional<std::string_view> key;
    /// The customizer's modifier names, comma-separated.
    std::string_view modifiers;
};

/// A row of a key list as shown: the declaration's texts with the command's title and
/// key filled in.
struct ListedKey {
    QString id;
    QString group;
    QString name;
    QString key;
    QString modifiers;
    /// Whether the row lists a declared command (false: keysWithoutCommand()).
    bool isCommand = false;

    bool operator==(const ListedKey&) const = default;
};

/// The rows of one list in their order. Made once from the program's command
/// declarations (CommandRegistry::shared()) and keysWithoutCommand().
const QList<ListedKey>& listedKeys(KeyList list);

/// The rows that list no command, in one place (see KeysWithoutCommand.cpp).
std::span<const KeyListing> keysWithoutCommand();

} // namespace oryn
