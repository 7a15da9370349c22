#pragma once

// Internal to the codec: include it in Json.cpp only.

#include "Platform/Foundation/Json.h"

#include <QByteArrayView>

#include <optional>

namespace oryn::detail {

/// Reads well-formed UTF-8 JSON text into the same tree the JSON library's parser
/// builds: integers signed or unsigned exactly as the library classifies them (one
/// past 64 bits as the nearest double, a number too small for a double as zero), a
/// later duplicate key replacing the earlier value in its place (found through an
/// index, so keys out of order cost one look each), a leading byte order mark
/// skipped. What a reading that stops had built is freed without allocating.
/// It is several times faster on large documents, because it skips indentation in
/// runs, copies strings without escapes in one piece and appends keys that arrive
/// in ascending order (as every sorted file has them) without searching for them.
///
/// Gives none for anything it does not accept; the caller then asks the library's
/// parser, which gives the canonical error. It never accepts text the library
/// rejects, nor text nested deeper than kMaxJsonDepth (the caller's check names it).
std::optional<Json> readJsonFast(QByteArrayView text);

} // namespace oryn::detail
