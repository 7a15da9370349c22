/*
 * Converts ingest options to and from JSON by handing one shared field table to RecordJson for
 * both directions, so that reading and writing cannot drift apart.
 */
#include "Media/Management/IngestOptions.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<IngestOptions>)
{
    using O = IngestOptions;
    // An option left out of this tuple is neither saved nor restored, so a new member needs an
    // entry here too.
    return std::tuple{field("createProxies", &O::createProxies),
                      field("proxyResolution", &O::proxyResolution),
                      field("organizeIntoBins", &O::organizeIntoBins),
                      field("binNamingScheme", &O::binNamingScheme),
                      field("verifyAfterCopy", &O::verifyAfterCopy),
                      field("generateThumbnails", &O::generateThumbnails),
                      field("transcodeToOptimizedMedia", &O::transcodeToOptimizedMedia),
                      field("deleteFromCardAfter", &O::deleteFromCardAfter)};
}

Json toJson(const IngestOptions& o)
{
    return RecordJson::write(o);
}

JsonStatus fromJson(const Json& j, IngestOptions& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
