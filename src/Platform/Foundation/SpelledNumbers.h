#pragma once

#include <QString>

namespace oryn {

/// Numbers as people type them in requests: "thirty seconds", "minus sixteen",
/// "twenty-three". Every reader of typed requests (the command bar's own
/// commands and the agent's keyword rules alike) reads them through this one
/// place, so a number spelled out means what its digits would.
namespace SpelledNumbers {

/// `lowercase` with spelled numbers written as digits: "two", "twenty three",
/// "twenty-three", "one hundred and twenty", "a hundred", "two thousand five
/// hundred", decimals with "point" ("one point five", "twenty three point two
/// five", "1 point 5"), "minus"/"negative" before a number as "-", "plus" as
/// "+", and the typographic minus as "-". Fractions become decimals: "one and a
/// half" (1.5), "two and three quarters" (2.75), and before a unit "three
/// quarters of a second", "two thirds of a second", "a half second"; so do "half a
/// second" and "a quarter of a second". Ordinals ("second", "third clip") and
/// A share or a multiple of a speed is a factor: "a third of normal speed",
/// "twice the speed". Fractions standing alone ("quarter speed") are left as words.
QString withDigits(const QString& lowercase);

} // namespace SpelledNumbers
} // namespace oryn
