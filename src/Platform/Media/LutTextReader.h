#pragma once

#include "Platform/Media/LutTextContents.h"

#include <QString>

#include <expected>
#include <string_view>

namespace oryn {

/// Readers of the two LUT texts that grading tools write most, into
/// `LutTextContents`; on a fault, a line saying what and where.
///
///     cube  TITLE, LUT_1D_SIZE, LUT_3D_SIZE, DOMAIN_MIN / DOMAIN_MAX and
///           LUT_1D_INPUT_RANGE / LUT_3D_INPUT_RANGE in any order before or
///           between the rows, other keywords passed over; "#" comments and blank
///           lines anywhere. With both sizes the 1D rows come first and shape the
///           input of the lattice. DOMAIN applies to the file's first part.
///     3dl   the input mesh line (the levels of the lattice's points) and rows of
///           whole numbers, blue fastest; "3DMESH", "Mesh <in> <out>", "LUT8",
///           "gamma" lines and "#" comments. The output depth is the one "Mesh"
///           names; without it, 12-bit when the mesh line is 10-bit or deeper (as
///           Flame and Lustre write them), 16-bit when a value passes 4095, and
///           otherwise the smallest common depth that holds every value.
///
/// Sizes are bounded (a lattice of at most 129 points per side, a curve of at most
/// 65536 rows) before anything is allocated for them.
namespace LutTextReader {

std::expected<LutTextContents, QString> readCube(std::string_view text);
std::expected<LutTextContents, QString> readThreeDL(std::string_view text);

} // namespace LutTextReader

} // namespace oryn
