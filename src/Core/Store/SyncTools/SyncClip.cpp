#include "Core/Store/SyncTools/SyncClip.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <QUuid>

namespace oryn {

QString SyncClip::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

constexpr auto recordFields(std::type_identity<SyncClip>)
{
    return std::tuple{field("id", &SyncClip::id),
                      field("name", &SyncClip::name),
                      field("type", &SyncClip::type),
                      field("duration", &SyncClip::duration),
                      field("offsetSec", &SyncClip::offsetSec),
                      field("isEnabled", &SyncClip::isEnabled),
                      field("isMasterAudio", &SyncClip::isMasterAudio)};
}

Json toJson(const SyncClip& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, SyncClip& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
