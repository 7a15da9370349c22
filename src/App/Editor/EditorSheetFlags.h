#pragma once

#include <QString>

#include <optional>
#include <span>

namespace oryn {

struct EditorWindowState;

/// The window-state flags that present a sheet of the editor window, by name,
/// in the order the sheets are layered (later ones above earlier ones).
struct EditorSheetFlags {
    struct Entry {
        const char* name;
        bool EditorWindowState::*flag;
    };
    static std::span<const Entry> all();
    /// The flag of a sheet name, or none for a name that is not a sheet flag.
    static std::optional<bool EditorWindowState::*> flagNamed(const QString& name);
};

} // namespace oryn
