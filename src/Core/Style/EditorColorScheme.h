#pragma once

namespace oryn {

/// The two colour schemes of the editor's palette: the dark one the kit is drawn
/// in by default and the bright one ("Bright" in the theme settings).
enum class EditorColorScheme { dark, light };

} // namespace oryn
