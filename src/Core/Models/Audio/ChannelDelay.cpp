#include "Core/Models/Audio/ChannelDelay.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ChannelDelay& delay)
{
    return RecordJson::write(delay);
}

JsonStatus fromJson(const Json& j, ChannelDelay& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
