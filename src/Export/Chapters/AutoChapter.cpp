#include "Export/Chapters/AutoChapter.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

QString AutoChapter::timecodeFormatted() const
{
    return Timecode::clockText(Timecode::secondsFields(timecodeSeconds), u"hh:mm:ss");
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
