#pragma once

#include <QString>

namespace oryn {

/// Numbers as people type them in requests: "thirty seconds", "minus sixteen",
/// "twenty-three". Every reader of typed requests (the command bar's own
/// commands and the agent's keyword rules alike) reads them through this one
/// place, so a number spelled out means what its digits would.
namespace SpelledNumbers {

/// `lowercase` with spelled numbers ("two", "twenty three", "twenty-three",
/// "one hundred") written as digits, "minus"/"negative" before a number as "-",
/// "plus" as "+", and the typographic minus as "-". Ordinals and fractions
/// ("second", "quarter") are left as words, except "one and a half" (1.5), "two
/// and a quarter" (2.25), "half a second" and "a
/// quarter of a second", which become 0.5 and 0.25 seconds.
QString withDigits(const QString& lowercase);

} // namespace SpelledNumbers
} // namespace oryn
