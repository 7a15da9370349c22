/*
 * Turns an output destination into JSON and back through one table of fields, so writing and
 * reading use the same keys.
 */
#include "Export/OutputDestination.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<OutputDestination>)
{
    using D = OutputDestination;
    // The quoted names are the keys in stored data: changing one cuts the link to values saved
    // before. The date goes through ReferenceDateSeconds in both directions.
    return std::tuple{field("id", &D::id),
                      field("name", &D::name),
                      field("type", &D::type),
                      field("path", &D::path),
                      field("isDefault", &D::isDefault),
                      field("isEnabled", &D::isEnabled),
                      field("autoCopyOnExport", &D::autoCopyOnExport),
                      field("exportPresets", &D::exportPresets),
                      fieldAs<ReferenceDateSeconds>("lastUsed", &D::lastUsed),
                      field("note", &D::note)};
}

Json toJson(const OutputDestination& d)
{
    return RecordJson::write(d);
}

JsonStatus fromJson(const Json& j, OutputDestination& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
