#pragma once

#include "Core/Input/KeyboardShortcut2.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

class ShortcutStore;

/// One stored custom binding: {"customKey": …, "customModifiers": […]}.
struct KeyboardCustomBinding {
    QString customKey;
    QStringList customModifiers;
    bool operator==(const KeyboardCustomBinding&) const = default;
};
JsonStatus fromJson(const Json& j, KeyboardCustomBinding& out);
Json toJson(const KeyboardCustomBinding& binding);

/// The keyboard customizer's list: 34 bindings in five groups, with search, a
/// group filter, conflict marking (enabled entries whose binding texts are equal),
/// resets and a JSON export of the customised entries.
///
/// A custom binding comes from the key recorder (a key string, see KeyGlyphs) and
/// is kept under "oryn.keyboardCustomizer.v1" (one JSON object: action to its custom
/// key and modifiers, PersistedKeys::keyboardCustomizer()), so the list reads the
/// same every time it is shown; a stored binding that does not read is logged, its
/// row keeps its default, and it is written back unchanged by every save. The rows
/// are declared with their commands (KeyList::keyboardCustomizer); eleven actions are
/// such commands of the shortcut store (sharedActions()): a custom key on one of them
/// is that command's override too, and a reset clears it. The other rows, declared
/// among keysWithoutCommand(), describe bindings only: they are a reference list.
///
/// Main thread only; changed() follows every change.
class KeyboardCustomizerStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultsKey = "oryn.keyboardCustomizer.v1";

    /// `shortcuts` may be null (then no override is touched).
    KeyboardCustomizerStore(UserDefaults& defaults, ShortcutStore* shortcuts, QObject* parent = nullptr);

    /// The actions that are shortcut-store commands too: the rows declared with a command.
    static const QStringList& sharedActions();
    static bool isSharedAction(const QString& action) { return sharedActions().contains(action); }
    /// A key string (see KeyGlyphs) as this list writes bindings: the key's name
    /// ("J", "Home", "Space") and the modifier names in the list's order ("cmd",
    /// "opt", "shift", "ctrl"); none without a key.
    static std::optional<std::pair<QString, QStringList>> bindingOf(const QString& keyString);

    const QList<KeyboardShortcut2>& shortcuts() const { return m_shortcuts; }
    const QSet<QString>& conflicts() const { return m_conflicts; }
    const QString& searchText() const { return m_searchText; }
    const QString& categoryFilter() const { return m_categoryFilter; }
    void setSearchText(const QString& text);
    void setCategoryFilter(const QString& category);

    /// "All", then the groups sorted.
    QStringList categories() const;
    /// The entries of the chosen group whose name or binding text contains the search
    /// text (case-insensitive), in list order.
    QList<KeyboardShortcut2> filteredShortcuts() const;
    qsizetype customisedCount() const;

    /// Gives the entry the binding of a recorded key string. False (nothing changes)
    /// for an unknown id or a key string without a key.
    bool setCustomBinding(const QString& id, const QString& keyString);
    void resetShortcut(const QString& id);
    void resetAll();
    void detectConflicts();

    /// The customised entries as a compact JSON array ("[]" when none).
    QString exportJSON() const;
    /// Writes exportJSON() to `path` atomically: on failure the previous file is
    /// intact, no partial file is left, and the error says why.
    std::expected<void, QString> exportToFile(const QString& path) const;

Q_SIGNALS:
    void changed();

private:
    void load();
    void save();
    KeyboardShortcut2* find(const QString& id);

    /// The custom bindings by action; also those of actions this build does not list.
    PersistedList<PersistedMember<KeyboardCustomBinding>> m_stored;
    ShortcutStore* m_shortcutStore;
    QList<KeyboardShortcut2> m_shortcuts;
    QString m_searchText;
    QString m_categoryFilter = QStringLiteral("All");
    QSet<QString> m_conflicts;
};

} // namespace oryn
