/*
 * Converts macros and their steps to and from JSON. Text and list fields go through the chained
 * reader and are checked first; the numbers that may lie out of range then go through readClamped,
 * and dates through ReferenceDateSeconds. Each reader fills a local value and moves it into the
 * caller's object as its last act, so an error at any stage leaves that object unchanged.
 */
#include "Core/Models/Macro.h"

#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

// A whole count or delay that a hand-edited file may have pushed past the 64-bit
// range: any number reads, clamped into [low, high]; fractions are dropped.
JsonStatus readClamped(const JsonObjectReader& reader, const char* key, qint64 low, qint64 high, qint64& out)
{
    // A missing key is an error here, although any number is accepted. None of the error returns
    // writes to out.
    const Json* value = reader.find(key);
    if (!value)
        return std::unexpected(jsonError(QStringLiteral("missing key")).within(QString::fromLatin1(key)));
    // Tested before the signed case because is_number_integer also holds for unsigned values, and
    // reading one above the qint64 range as signed would wrap it to a negative number.
    if (value->is_number_unsigned()) {
        const auto wide = value->get<quint64>();
        // The comparison is made in quint64, so the cast to qint64 runs only for values no greater
        // than high.
        out = wide > quint64(high) ? high : std::max(low, qint64(wide));
        return {};
    }
    if (value->is_number_integer()) {
        out = std::clamp(value->get<qint64>(), low, high);
        return {};
    }
    // NaN has no place in the range and falls through to the type mismatch below.
    if (value->is_number_float() && !std::isnan(value->get<double>())) {
        const double v = std::trunc(value->get<double>());
        // Fractions are cut towards zero, so 2.9 gives 2. When high is the largest qint64,
        // double(high) rounds up to 2^63, which no qint64 can hold; testing with >= therefore
        // sends 2^63 and 1e19 to high, and the last cast sees only values that fit.
        out = v >= double(high) ? high : v <= double(low) ? low : qint64(v);
        return {};
    }
    return std::unexpected(jsonTypeMismatch("number", *value).within(QString::fromLatin1(key)));
}

constexpr qint64 kMinInt = std::numeric_limits<qint64>::min();
constexpr qint64 kMaxInt = std::numeric_limits<qint64>::max();

} // namespace

Json toJson(const MacroStep& step)
{
    JsonObjectWriter writer;
    writer.put("id", step.id)
        .put("actionName", step.actionName)
        .put("parameters", step.parameters)
        .put("delayBeforeMs", step.delayBeforeMs)
        .put("description", step.description);
    return writer.take();
}

JsonStatus fromJson(const Json& j, MacroStep& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    MacroStep step;
    JsonObjectReader reader(j);
    reader.required("id", step.id)
        .required("actionName", step.actionName)
        .required("parameters", step.parameters)
        .required("description", step.description);
    if (!reader.ok())
        return reader.status();
    // Only the upper end is limited: a negative delay is kept as read, while one above kMaxDelayMs
    // becomes kMaxDelayMs.
    if (auto status = readClamped(reader, "delayBeforeMs", kMinInt, MacroStep::kMaxDelayMs, step.delayBeforeMs);
        !status)
        return status;
    out = std::move(step);
    return {};
}

Json toJson(const Macro& m)
{
    JsonObjectWriter writer;
    writer.put("id", m.id).put("name", m.name).put("description", m.description).put("steps", m.steps);
    // Without a shortcut the key is left out altogether, which the optional read in fromJson
    // accepts.
    if (m.shortcutKey)
        writer.put("shortcutKey", *m.shortcutKey);
    writer.put("category", m.category);
    if (m.lastUsedDate)
        writer.put("lastUsedDate", ReferenceDateSeconds::write(*m.lastUsedDate));
    writer.put("useCount", m.useCount).put("createdDate", ReferenceDateSeconds::write(m.createdDate));
    return writer.take();
}

JsonStatus fromJson(const Json& j, Macro& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    Macro m;
    JsonObjectReader reader(j);
    reader.required("id", m.id)
        .required("name", m.name)
        .required("description", m.description)
        .required("steps", m.steps)
        .optional("shortcutKey", m.shortcutKey)
        .required("category", m.category);
    if (!reader.ok())
        return reader.status();
    // A count of -3 reads as 0 and one of 1e30 as the largest qint64, so neither stops the macro
    // from loading.
    if (auto status = readClamped(reader, "useCount", 0, kMaxInt, m.useCount); !status)
        return status;
    // Missing and null both mean never used and leave the optional empty. Any other value has to
    // read as a date, or the whole macro fails.
    if (const Json* used = reader.find("lastUsedDate"); used && !used->is_null()) {
        QDateTime date;
        if (auto status = ReferenceDateSeconds::read(*used, date); !status)
            return std::unexpected(status.error().within(QStringLiteral("lastUsedDate")));
        m.lastUsedDate = date;
    }
    // Unlike lastUsedDate, this key must be there; its absence gets its own error naming the key.
    const Json* created = reader.find("createdDate");
    if (!created)
        return std::unexpected(jsonError(QStringLiteral("missing key")).within(QStringLiteral("createdDate")));
    if (auto status = ReferenceDateSeconds::read(*created, m.createdDate); !status)
        return std::unexpected(status.error().within(QStringLiteral("createdDate")));
    out = std::move(m);
    return {};
}

} // namespace oryn
