#include "Core/Models/IsoTimestamp.h"

#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QHashFunctions>

namespace oryn {

Json toJson(const IsoTimestamp& timestamp)
{
    return toJson(IsoDate::toString(timestamp.value));
}

JsonStatus fromJson(const Json& j, IsoTimestamp& out)
{
    QString text;
    if (auto status = fromJson(j, text); !status)
        return status;
    // An unset time is written as empty text; it reads back unset rather than
    // failing the whole record it sits in.
    if (text.isEmpty()) {
        out.value = QDateTime();
        return {};
    }
    const auto parsed = IsoDate::parse(text, IsoDate::Form::wholeSeconds);
    if (!parsed)
        return std::unexpected(jsonError(QStringLiteral("not an ISO-8601 date-time: ") + text));
    out.value = *parsed;
    return {};
}

size_t qHash(const IsoTimestamp& timestamp, size_t seed)
{
    return ::qHash(timestamp.value.toMSecsSinceEpoch(), seed);
}

} // namespace oryn
