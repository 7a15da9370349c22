#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArrayView>

#include <optional>

namespace oryn::JsonElementSalvage {

/// What is left of a stored list whose text the JSON reader refuses as a whole.
struct Salvaged {
    /// The elements that read on their own: an array, or for an object the members.
    Json tree;
    /// How many elements were left out because their own text does not read.
    qsizetype leftOut = 0;
};

/// Splits `text`, a top-level array (or, with `members`, an object), into its
/// elements by bracket depth outside strings, and reads each one alone, so that one
/// element the reader refuses (nesting too deep, a lone surrogate, a byte that is no
/// UTF-8, a number out of range, a bare NaN) does not take the others with it.
///
/// None when the text is not an array (object) at the top, or its brackets or
/// strings do not close: then no element can be told from the next. Linear in the
/// text: every byte is looked at once by the split and once by one element's read.
std::optional<Salvaged> salvage(QByteArrayView text, bool members);

} // namespace oryn::JsonElementSalvage
