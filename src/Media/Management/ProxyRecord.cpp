/*
 * Converts proxy records to and from JSON through a single field table, so both directions use the
 * same keys. A new member needs an entry there to be stored, and changing a key changes the stored
 * format.
 */
#include "Media/Management/ProxyRecord.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<ProxyRecord>)
{
    return std::tuple{field("id", &ProxyRecord::id),
                      field("originalPath", &ProxyRecord::originalPath),
                      field("proxyPath", &ProxyRecord::proxyPath),
                      field("optimizedPath", &ProxyRecord::optimizedPath),
                      field("proxyStatus", &ProxyRecord::proxyStatus),
                      field("proxyProgress", &ProxyRecord::proxyProgress)};
}

Json toJson(const ProxyRecord& r)
{
    return RecordJson::write(r);
}

JsonStatus fromJson(const Json& j, ProxyRecord& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
