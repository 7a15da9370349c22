#pragma once

#include "Panels/EffectWriterRow.h"

#include <QList>

namespace oryn::EffectWriterTables {

// The rows of each family, in table order; EffectWriterRows::all() joins them.
QList<EffectWriterRow> videoRows();
QList<EffectWriterRow> audioRows();

} // namespace oryn::EffectWriterTables

namespace oryn::EffectWriterTexts {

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
/// "" for one, "s" otherwise.
QString plural(qsizetype n);

} // namespace oryn::EffectWriterTexts
