#include "Export/Chapters/AutoChapter.h"

#include "Platform/Foundation/JsonCodec.h"

#include <cmath>

namespace oryn {

QString AutoChapter::timecodeFormatted() const
{
    const double whole = std::trunc(timecodeSeconds);
    const long long s = std::isfinite(whole) && std::abs(whole) < 9.0e15 ? static_cast<long long>(whole) : 0;
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, s / 60 - s / 3600 * 60, s % 60);
}

Json toJson(const AutoChapter& c)
{
    return JsonObjectWriter()
        .put("id", c.id)
        .put("title", c.title)
        .put("timecodeSeconds", c.timecodeSeconds)
        .put("description", c.description)
        .put("isEnabled", c.isEnabled)
        .take();
}

JsonStatus fromJson(const Json& j, AutoChapter& out)
{
    AutoChapter c;
    JsonObjectReader r(j);
    r.required("id", c.id)
        .required("title", c.title)
        .required("timecodeSeconds", c.timecodeSeconds)
        .required("description", c.description)
        .required("isEnabled", c.isEnabled);
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
