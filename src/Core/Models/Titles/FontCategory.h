#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The font browser's category filters; `all` and `favorites` select, the others
/// are what a family is.
enum class FontCategory { all, sans, serif, mono, display, handwriting, favorites };

template <>
struct EnumTraits<FontCategory> {
    static constexpr std::array<EnumCase<FontCategory>, 7> cases{{
        {FontCategory::all, "All"},
        {FontCategory::sans, "Sans-Serif"},
        {FontCategory::serif, "Serif"},
        {FontCategory::mono, "Monospace"},
        {FontCategory::display, "Display"},
        {FontCategory::handwriting, "Handwriting"},
        {FontCategory::favorites, "Favorites"},
    }};
};

} // namespace oryn
