#pragma once

#include "Platform/Media/LutFileError.h"

#include <expected>
#include <optional>
#include <string_view>

namespace oryn::LutGridSizes {

/// Looks at the lattice sizes and curve lengths a LUT's text declares, in the
/// words of every format the LUT transform opens, before any reader takes them:
/// a lattice of fewer than 2 points a side, or a curve of fewer than 2 entries, is
/// no LUT (OpenColorIO's inversion of a 1-point lattice never ends, and a forward
/// one divides by its zero span); a lattice larger than the transform's bound, or
/// a curve longer than it, would have a reader set aside the memory for it before
/// counting its rows. OpenColorIO tries every format's reader on a file its own
/// suffix's reader refuses, so each format's declarations are looked for in every
/// file, and in every file a process list refers to (a size too small only in the
/// words of the text's own kind, XML or not, where a reader would make a LUT of
/// it). The refusal names the declaration.
///
/// The 3dl formats declare no size: their lattice is as large as their first
/// line of numbers is long, and their readers count its rows before they keep any.
std::expected<void, LutFileError> check(std::string_view text, bool xml);

/// The size a reader may take from a token that names one: its leading whole
/// number, as a lenient reader reads "2200_D" as 2200 (and allocates for it),
/// negative ones too; beyond a long, the long's end; none when it starts with none.
std::optional<long> sizeNamedBy(std::string_view token);

} // namespace oryn::LutGridSizes
