#include "Platform/Foundation/ReferenceDateSeconds.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDate.h"

namespace oryn {

double ReferenceDateSeconds::write(const QDateTime& date)
{
    return secondsSinceReferenceDate(date);
}

JsonStatus ReferenceDateSeconds::read(const Json& j, QDateTime& out)
{
    double seconds = 0;
    if (j.is_null())
        return std::unexpected(jsonError(QStringLiteral("null where a value is required")));
    if (auto status = fromJson(j, seconds); !status)
        return status;
    const auto date = dateFromSecondsSinceReferenceDate(seconds);
    if (!date)
        return std::unexpected(jsonError(QStringLiteral("date out of range")));
    out = *date;
    return {};
}

} // namespace oryn
