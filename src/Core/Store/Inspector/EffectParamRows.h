#pragma once

#include <QList>
#include <QString>

namespace oryn {

struct Effect;

/// One slider of the effect parameter editor: the parameter it edits, its label,
/// range and the value shown when the parameter holds no number.
struct EffectParamRow {
    QString key;
    QString label;
    double lower = 0;
    double upper = 100;
    double defaultValue = 0;
    bool operator==(const EffectParamRow&) const = default;
};

/// The rows an applied effect's parameter editor shows, and how a row reads and
/// writes its parameter. Pure; any thread.
namespace EffectParamRows {

/// The fixed group whose types list the effect's type (exact, case-sensitive,
/// first group in order), else the generic group: one row per parameter other
/// than "source" and "kind" that holds a number, by key in code-point order,
/// labelled with the key capitalised, on 0…100, defaulting to its own value.
QList<EffectParamRow> rows(const Effect& effect);
/// The parameter's number (an integer converted), else the row's default.
double value(const Effect& effect, const EffectParamRow& row);
/// The effect with the parameter set to `newValue` as a double; id, type, enabled
/// flag, keyframes and the other parameters unchanged.
Effect withValue(const Effect& effect, const QString& key, double newValue);
/// "%.0f" of the value (halves to even, as C's formatted output).
QString valueText(double number);

} // namespace EffectParamRows

} // namespace oryn
