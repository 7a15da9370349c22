#include "Core/Store/SyncTools/SyncClip.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QUuid>

namespace oryn {

QString SyncClip::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

Json toJson(const SyncClip& c)
{
    return JsonObjectWriter()
        .put("id", c.id)
        .put("name", c.name)
        .put("type", c.type)
        .put("duration", c.duration)
        .put("offsetSec", c.offsetSec)
        .put("isEnabled", c.isEnabled)
        .put("isMasterAudio", c.isMasterAudio)
        .take();
}

JsonStatus fromJson(const Json& j, SyncClip& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    SyncClip c;
    JsonObjectReader r(j);
    r.required("id", c.id)
        .required("name", c.name)
        .required("type", c.type)
        .required("duration", c.duration)
        .required("offsetSec", c.offsetSec)
        .required("isEnabled", c.isEnabled)
        .required("isMasterAudio", c.isMasterAudio);
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
