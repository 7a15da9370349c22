/*
 * Creates window layout presets and converts them to and from JSON through the field list in the
 * struct.
 */
#include "Core/Models/Workspace/WindowLayoutPreset.h"

#include "Platform/Foundation/RecordJson.h"

#include "Platform/Foundation/Uuid.h"

namespace oryn {

WindowLayoutPreset WindowLayoutPreset::make(const QString& name, const QString& icon, bool isBuiltIn)
{
    // Fills in identity, look and creation time; the tabs stay empty and the four fractions zero
    // until the caller sets them.
    WindowLayoutPreset preset;
    preset.id = newUuidString();
    preset.name = name;
    preset.icon = icon;
    preset.isBuiltIn = isBuiltIn;
    // Stored to the millisecond: a preset read back equals the one written.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Built in UTC, so the stored time does not depend on the machine's time zone.
    preset.createdAt = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC);
    return preset;
}

Json toJson(const WindowLayoutPreset& preset)
{
    return RecordJson::write(preset);
}

JsonStatus fromJson(const Json& json, WindowLayoutPreset& out)
{
    return RecordJson::read(json, out);
}

} // namespace oryn
