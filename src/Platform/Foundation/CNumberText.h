#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace oryn {

/// The two number syntaxes of typed fields, read the same whatever locale the
/// application runs in.
namespace CNumberText {

/// A number spelled by the whole of `text` as the C library's strtod reads one in
/// the C locale (optional sign, digits with one full stop, exponent, "inf", "nan");
/// none for an empty text, leading white space or anything after the number.
std::optional<double> cNumber(QStringView text);

/// A decimal integer: an optional "+" or "-" then ASCII digits and nothing else,
/// within the signed 64-bit range; none otherwise (also on overflow).
std::optional<qint64> signedInteger(QStringView text);

} // namespace CNumberText
} // namespace oryn
