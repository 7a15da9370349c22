#pragma once

#include <QString>

namespace oryn {

/// Lattice points per axis of a created LUT.
enum class LUTSize { size17 = 17, size33 = 33, size65 = 65 };

/// "17³ (Fast)", "33³ (Standard)", "65³ (High Quality)".
QString labelOf(LUTSize size);

} // namespace oryn
