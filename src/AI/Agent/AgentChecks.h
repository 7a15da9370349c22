#pragma once

#include <QString>

#include <optional>

namespace oryn::AgentChecks {

/// A readable refusal when `value` is not a finite number from `low` to `high`:
/// "<label> must be a number from <low> to <high>.".
std::optional<QString> number(double value, double low, double high, const QString& label);
/// The same for whole numbers: "<label> must be from <low> to <high>.".
std::optional<QString> count(qint64 value, qint64 low, qint64 high, const QString& label);
/// `value` truncated toward zero for a message: 0 for a value that is not a
/// number, the nearest end of the range past it.
qint64 truncated(double value);
/// `value` with `decimals` decimals as printf's "%.*f" gives them (2.5 with none
/// reads "2"); a value that is not a number reads 0.
QString fixed(double value, int decimals);
/// `value` in its shortest exact decimal form, with ".0" after a whole number
/// ("-1.0", "0.7", "1e+16").
QString decimal(double value);

} // namespace oryn::AgentChecks
