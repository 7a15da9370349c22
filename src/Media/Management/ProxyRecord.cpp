#include "Media/Management/ProxyRecord.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const ProxyRecord& r)
{
    return JsonObjectWriter()
        .put("id", r.id)
        .put("originalPath", r.originalPath)
        .put("proxyPath", r.proxyPath)
        .put("optimizedPath", r.optimizedPath)
        .put("proxyStatus", r.proxyStatus)
        .put("proxyProgress", r.proxyProgress)
        .take();
}

JsonStatus fromJson(const Json& j, ProxyRecord& out)
{
    ProxyRecord r;
    JsonObjectReader reader(j);
    reader.required("id", r.id)
        .required("originalPath", r.originalPath)
        .optional("proxyPath", r.proxyPath)
        .optional("optimizedPath", r.optimizedPath)
        .required("proxyStatus", r.proxyStatus)
        .required("proxyProgress", r.proxyProgress);
    if (!reader.ok())
        return reader.status();
    out = std::move(r);
    return {};
}

} // namespace oryn
