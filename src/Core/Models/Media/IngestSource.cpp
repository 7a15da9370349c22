/*
 * Names the stored fields of an ingest source in one table, which RecordJson uses for both writing
 * and reading.
 */
#include "Core/Models/Media/IngestSource.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The empty type_identity argument only selects the overload for this record. A new member of
// IngestSource is not stored until it is listed here.
constexpr auto recordFields(std::type_identity<IngestSource>)
{
    return std::tuple{field("id", &IngestSource::id),
                      field("path", &IngestSource::path),
                      field("deviceName", &IngestSource::deviceName),
                      field("mediaType", &IngestSource::mediaType),
                      field("clipCount", &IngestSource::clipCount),
                      field("totalSizeGB", &IngestSource::totalSizeGB),
                      field("status", &IngestSource::status),
                      field("progress", &IngestSource::progress)};
}

Json toJson(const IngestSource& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, IngestSource& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
