#include "Media/Management/IngestOptions.h"
#include "Media/Management/IngestSource.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const IngestSource& s)
{
    return JsonObjectWriter()
        .put("id", s.id)
        .put("path", s.path)
        .put("deviceName", s.deviceName)
        .put("mediaType", s.mediaType)
        .put("clipCount", s.clipCount)
        .put("totalSizeGB", s.totalSizeGB)
        .put("status", s.status)
        .put("progress", s.progress)
        .take();
}

JsonStatus fromJson(const Json& j, IngestSource& out)
{
    IngestSource s;
    JsonObjectReader r(j);
    r.required("id", s.id)
        .required("path", s.path)
        .required("deviceName", s.deviceName)
        .required("mediaType", s.mediaType)
        .required("clipCount", s.clipCount)
        .required("totalSizeGB", s.totalSizeGB)
        .required("status", s.status)
        .required("progress", s.progress);
    if (!r.ok())
        return r.status();
    out = std::move(s);
    return {};
}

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
