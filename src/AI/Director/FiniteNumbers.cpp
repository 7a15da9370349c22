/*
 * Checks for records read from outside: numbers must be finite and arrays must stay within a
 * limit. Each failure is returned as a JSON error that carries the path to the value, and nothing
 * is modified.
 */
#include "AI/Director/FiniteNumbers.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn::FiniteNumbers {

JsonStatus check(const char* key, double value)
{
    if (std::isfinite(value))
        return {};
    return std::unexpected(jsonError(QStringLiteral("not a finite number")).within(QString::fromUtf8(key)));
}

JsonStatus check(const char* key, const std::optional<double>& value)
{
    // An absent value passes, since there is no number to judge.
    return value ? check(key, *value) : JsonStatus{};
}

JsonStatus check(const char* key, const QMap<QString, double>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The innermost name is added first and the map's key wraps it; the first bad value in key
        // order ends the check.
        if (!std::isfinite(it.value()))
            return std::unexpected(
                jsonError(QStringLiteral("not a finite number")).within(it.key()).within(QString::fromUtf8(key)));
    }
    return {};
}

JsonStatus checkCount(const Json& record, const char* key, qsizetype limit)
{
    if (!record.is_object())
        return {};
    const auto it = record.find(key);
    if (it == record.end() || !it->is_array())
        return {};
    const auto count = static_cast<qsizetype>(it->size());
    // The limit itself is allowed: with a limit of 3, three entries pass and four fail.
    if (count <= limit)
        return {};
    return std::unexpected(
        jsonError(QStringLiteral("%1, at most %2 allowed").arg(CountText::of(count, u"entry", u"entries")).arg(limit))
            .within(QString::fromUtf8(key)));
}

} // namespace oryn::FiniteNumbers
