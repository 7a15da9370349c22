#include "Core/Models/Effects/VideoFilter.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

QByteArray VideoFilter::toJson() const
{
    return encodeJson(RecordJson::write(*this)).value_or(QByteArray());
}

std::optional<VideoFilter> VideoFilter::fromJson(QByteArrayView text)
{
    const JsonResult<Json> parsed = parseJson(text);
    VideoFilter f;
    if (!parsed || !RecordJson::read(*parsed, f))
        return std::nullopt;
    return f;
}

} // namespace oryn
