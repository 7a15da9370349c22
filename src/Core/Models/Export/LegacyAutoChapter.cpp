#include "Core/Models/Export/LegacyAutoChapter.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <cmath>
#include <limits>

namespace oryn {

QString LegacyAutoChapter::youtubeTimestamp() const
{
    // Times come from frame counts over a rate of at least 1; anything else reads 0.
    const double whole = std::trunc(startSeconds);
    const qint64 s = std::isfinite(whole) && std::abs(whole) < 9.0e15 ? qint64(whole) : 0;
    return QString::asprintf("%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
}

constexpr auto recordFields(std::type_identity<LegacyAutoChapter>)
{
    return std::tuple{field("id", &LegacyAutoChapter::id),
                      field("title", &LegacyAutoChapter::title),
                      field("startSeconds", &LegacyAutoChapter::startSeconds),
                      field("endSeconds", &LegacyAutoChapter::endSeconds),
                      field("confidence", &LegacyAutoChapter::confidence),
                      field("trigger", &LegacyAutoChapter::trigger),
                      field("selected", &LegacyAutoChapter::selected),
                      field("edited", &LegacyAutoChapter::edited)};
}

Json toJson(const LegacyAutoChapter& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, LegacyAutoChapter& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
