#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// One binding of the keyboard customizer's list. Modifiers are the names "cmd",
/// "opt", "shift" and "ctrl" in display order. The entry is customised exactly when
/// `customKey` is present; `customModifiers` alone changes the binding text only.
struct KeyboardShortcut2 {
    QString id; ///< a new upper-case UUID per entry, made with the list
    QString action;
    QString category;
    QString displayName;
    QString defaultKey; ///< "Space", "Left", "Delete"… or the character itself
    QStringList defaultModifiers;
    std::optional<QString> customKey;
    std::optional<QStringList> customModifiers;
    bool isEnabled = true;

    bool operator==(const KeyboardShortcut2&) const = default;

    bool isCustomised() const { return customKey.has_value(); }
    /// The modifier glyphs (⌘ ⌥ ⇧ ⌃; other names pass through) in list order, then
    /// the key upper-cased: "⌘⇧Z", "SPACE".
    QString displayBinding() const;
};

/// The entry as one JSON object; "customKey" and "customModifiers" only when present.
Json toJson(const KeyboardShortcut2& entry);
/// Strict: every other key is required with its type.
JsonStatus fromJson(const Json& json, KeyboardShortcut2& entry);

} // namespace oryn
