#pragma once

#include "Actions/EffectWriter/EffectWriterRow.h"

namespace oryn::EffectWriterTexts {

// What the rows of the panels' `*.effectrows.cpp` build their texts from: small
// readers of the result and the pieces of a message.

/// A fixed text.
EffectWriterRow::Text says(const QString& text);
/// A number member of the result (0 when absent or not a number).
double numberIn(const Json& argument, const QString& member);
/// A text member of the result (empty when absent or not a text).
QString textIn(const Json& argument, const QString& member);
/// The length of a list member (the result itself for an empty name).
qsizetype lengthOf(const Json& argument, const QString& member = {});
/// The number cut toward zero, in decimal; "0" when it is not finite or does not fit.
QString wholeNumber(double value);
/// `before`, the length of a list member (the result itself for an empty name), then `after`.
EffectWriterRow::Text counted(const QString& before, const QString& after, const QString& member = {});
/// Whether a list element is switched on: its flag `key` is absent, not a flag, or true.
bool isEnabled(const Json& element, const char* key);
/// How many object elements of a list member are switched on (see isEnabled()).
qsizetype enabledCount(const Json& argument, const QString& member, const char* key);

} // namespace oryn::EffectWriterTexts
