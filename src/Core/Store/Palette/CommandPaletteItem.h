#pragma once

#include "Core/Store/Palette/CommandPaletteCategory.h"
#include "Core/Store/Palette/CommandPalettePayload.h"

#include <QString>

#include <optional>

namespace oryn {

/// One row of the command palette. The id's prefix tells where the row comes from
/// ("act.", "p4.", "set.", "ws.", "lm.", "sys.signOut", "rm.", "cloud.queue"); ids
/// are compared exactly and are what the recent list stores. `shortcut` is a label
/// shown on the row, never a key the palette binds.
struct CommandPaletteItem {
    QString id;
    QString title;
    QString subtitle;
    CommandPaletteCategory category = CommandPaletteCategory::action;
    std::optional<QString> shortcut;
    CommandPalettePayload payload;

    bool operator==(const CommandPaletteItem&) const = default;
};

} // namespace oryn
