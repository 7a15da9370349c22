#include "Media/Management/IngestOptions.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const IngestOptions& o)
{
    return JsonObjectWriter()
        .put("createProxies", o.createProxies)
        .put("proxyResolution", o.proxyResolution)
        .put("organizeIntoBins", o.organizeIntoBins)
        .put("binNamingScheme", o.binNamingScheme)
        .put("verifyAfterCopy", o.verifyAfterCopy)
        .put("generateThumbnails", o.generateThumbnails)
        .put("transcodeToOptimizedMedia", o.transcodeToOptimizedMedia)
        .put("deleteFromCardAfter", o.deleteFromCardAfter)
        .take();
}

JsonStatus fromJson(const Json& j, IngestOptions& out)
{
    IngestOptions o;
    JsonObjectReader r(j);
    r.required("createProxies", o.createProxies)
        .required("proxyResolution", o.proxyResolution)
        .required("organizeIntoBins", o.organizeIntoBins)
        .required("binNamingScheme", o.binNamingScheme)
        .required("verifyAfterCopy", o.verifyAfterCopy)
        .required("generateThumbnails", o.generateThumbnails)
        .required("transcodeToOptimizedMedia", o.transcodeToOptimizedMedia)
        .required("deleteFromCardAfter", o.deleteFromCardAfter);
    if (!r.ok())
        return r.status();
    out = std::move(o);
    return {};
}

} // namespace oryn
