#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oryn {

/// The settings' read-only card of built-in keys, grouped by area. It binds
/// nothing: each row names the commands its keys run, and the keys it shows are the
/// ones the window's shortcut router gives those commands now (a key the user moved
/// shows where it went). A row whose commands no key runs in this build keeps the
/// card's own keys and is shown unavailable.
namespace ShortcutReference {

struct Row {
    QString action;
    /// The card's keys, as the menus write them: "Ctrl+Shift+Z"; several keys are
    /// joined by " / ".
    QString keys;
    /// The command behind each of those keys, in order: a command slot or, for keys
    /// that call no slot (the application's menu items, the window's sheet keys),
    /// the router's action id.
    QStringList commands;
};

struct Group {
    QString title;
    QList<Row> rows;
};

/// The groups in display order.
const QList<Group>& groups();

/// What one row shows.
struct ShownKeys {
    QString keys;
    /// Every key of the row runs its command here.
    bool available = false;
};

/// The key a command has now (as the menus write keys), none when no key runs it.
using KeyOf = std::function<std::optional<QString>(const QString& command)>;

/// The router's keys for the row's commands, joined by " / ", when each has one;
/// else the card's keys, unavailable.
ShownKeys shown(const Row& row, const KeyOf& keyOf);

} // namespace ShortcutReference

} // namespace oryn
