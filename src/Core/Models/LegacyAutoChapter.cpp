/*
 * Formats a chapter's start as a timestamp text and carries the chapter to and from JSON.
 */
#include "Core/Models/LegacyAutoChapter.h"

#include "Platform/Foundation/JsonCodec.h"

#include <cmath>
#include <limits>

namespace oryn {

QString LegacyAutoChapter::youtubeTimestamp() const
{
    // Times come from frame counts over a rate of at least 1; anything else reads 0.
    const double whole = std::trunc(startSeconds);
    // Converting a double beyond the qint64 range is undefined, so NaN, infinities and huge values
    // become 0 before the cast.
    const qint64 s = std::isfinite(whole) && std::abs(whole) < 9.0e15 ? qint64(whole) : 0;
    // Minutes are not carried into hours: 75.9 seconds gives "1:15" and 3725 gives "62:05".
    return QString::asprintf("%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
}

Json toJson(const LegacyAutoChapter& c)
{
    return JsonObjectWriter()
        .put("id", c.id)
        .put("title", c.title)
        .put("startSeconds", c.startSeconds)
        .put("endSeconds", c.endSeconds)
        .put("confidence", c.confidence)
        .put("trigger", c.trigger)
        .put("selected", c.selected)
        .put("edited", c.edited)
        .take();
}

JsonStatus fromJson(const Json& j, LegacyAutoChapter& out)
{
    // Moved into `out` only once all eight keys have been read, so a failed read changes nothing.
    LegacyAutoChapter c;
    JsonObjectReader r(j);
    r.required("id", c.id)
        .required("title", c.title)
        .required("startSeconds", c.startSeconds)
        .required("endSeconds", c.endSeconds)
        .required("confidence", c.confidence)
        .required("trigger", c.trigger)
        .required("selected", c.selected)
        .required("edited", c.edited);
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
