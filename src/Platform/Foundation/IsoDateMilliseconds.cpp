#include "Platform/Foundation/IsoDateMilliseconds.h"

#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

QString IsoDateMilliseconds::write(const QDateTime& date)
{
    return IsoDate::toString(date, IsoDate::Form::milliseconds);
}

JsonStatus IsoDateMilliseconds::read(const Json& j, QDateTime& out)
{
    if (j.is_null())
        return std::unexpected(jsonError(QStringLiteral("null where a value is required")));
    QString text;
    if (auto status = fromJson(j, text); !status)
        return status;
    // An unset date is written as empty text; it reads back unset rather than
    // failing the record it sits in.
    if (text.isEmpty()) {
        out = QDateTime();
        return {};
    }
    const auto parsed = IsoDate::parse(text);
    if (!parsed)
        return std::unexpected(jsonError(QStringLiteral("not an ISO-8601 date")));
    out = *parsed;
    return {};
}

} // namespace oryn
