#include "Core/Store/ClipMetadata/SmartBin.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<SmartBin>)
{
    return std::tuple{field("id", &SmartBin::id), field("name", &SmartBin::name), field("query", &SmartBin::query),
                      field("matchedClipNames", &SmartBin::matchedClipNames)};
}

Json toJson(const SmartBin& bin)
{
    return RecordJson::write(bin);
}

JsonStatus fromJson(const Json& j, SmartBin& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
