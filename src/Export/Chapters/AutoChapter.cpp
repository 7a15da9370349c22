#include "Export/Chapters/AutoChapter.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

QString AutoChapter::timecodeFormatted() const
{
    const double whole = std::trunc(timecodeSeconds);
    const long long s = std::isfinite(whole) && std::abs(whole) < 9.0e15 ? static_cast<long long>(whole) : 0;
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, s / 60 - s / 3600 * 60, s % 60);
}

constexpr auto recordFields(std::type_identity<AutoChapter>)
{
    return std::tuple{field("id", &AutoChapter::id), field("title", &AutoChapter::title),
                      field("timecodeSeconds", &AutoChapter::timecodeSeconds),
                      field("description", &AutoChapter::description), field("isEnabled", &AutoChapter::isEnabled)};
}

Json toJson(const AutoChapter& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, AutoChapter& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
