#include "Core/Models/Export/LegacyAutoChapter.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <cmath>
#include <limits>

namespace oryn {

QString LegacyAutoChapter::youtubeTimestamp() const
{
    return Timecode::clockText(Timecode::secondsFields(startSeconds), u"m:ss");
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
