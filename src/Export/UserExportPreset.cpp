#include "Export/UserExportPreset.h"

#include "Export/ExportDestination.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDate.h"

namespace oryn {

ExportDestination UserExportPreset::resolvedDestination() const
{
    for (const ExportDestination& d : ExportDestination::all())
        if (d.id == destinationID)
            return d;
    return ExportDestination::all().first();
}

Json toJson(const UserExportPreset& preset)
{
    return JsonObjectWriter()
        .put("id", preset.id)
        .put("name", preset.name)
        .put("destinationID", preset.destinationID)
        .put("outputTemplate", preset.outputTemplate)
        .put("createdAt", secondsSinceReferenceDate(preset.createdAt))
        .take();
}

JsonStatus fromJson(const Json& j, UserExportPreset& out)
{
    UserExportPreset p;
    double created = 0;
    JsonObjectReader r(j);
    r.required("id", p.id)
        .required("name", p.name)
        .required("destinationID", p.destinationID)
        .required("outputTemplate", p.outputTemplate)
        .required("createdAt", created);
    if (!r.ok())
        return r.status();
    const auto date = dateFromSecondsSinceReferenceDate(created);
    if (!date)
        return std::unexpected(jsonError(QStringLiteral("createdAt is not a date")));
    p.createdAt = *date;
    out = std::move(p);
    return {};
}

} // namespace oryn
