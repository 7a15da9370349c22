#pragma once

namespace oryn {

/// The colour scheme the theme setting forces; none follows the system.
enum class EditorColorScheme { dark, light };

} // namespace oryn
