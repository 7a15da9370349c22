#pragma once

#include <QString>

namespace oryn {

/// Readouts written with the C library's conversions: exact values, ties to even
/// ("%.1f" of 0.25 is "0.2"), unlike QString::asprintf, which rounds ties away
/// from zero. The format is UTF-8.
namespace PrintfText {

[[gnu::format(printf, 1, 2)]] QString format(const char* format, ...);

} // namespace PrintfText

} // namespace oryn
