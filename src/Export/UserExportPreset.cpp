/*
 * Resolves a preset's stored id against the destination catalogue and passes its JSON conversion
 * to the shared record code.
 */
#include "Export/UserExportPreset.h"

#include "Export/ExportDestination.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

ExportDestination UserExportPreset::resolvedDestination() const
{
    for (const ExportDestination& d : ExportDestination::all())
        if (d.id == destinationID)
            return d;
    // An unknown id falls back here, so the catalogue must not be empty.
    return ExportDestination::all().first();
}

Json toJson(const UserExportPreset& preset)
{
    return RecordJson::write(preset);
}

JsonStatus fromJson(const Json& j, UserExportPreset& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
