#include "Core/Store/ColorGradePreset.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDate.h"

#include <QHashFunctions>

namespace oryn {

size_t qHash(const ColorGradePreset& preset, size_t seed)
{
    return qHashMulti(seed, preset.id, preset.name, preset.grade, preset.createdAt.toMSecsSinceEpoch());
}

Json toJson(const ColorGradePreset& preset)
{
    return JsonObjectWriter()
        .put("id", preset.id)
        .put("name", preset.name)
        .put("grade", preset.grade)
        .put("createdAt", secondsSinceReferenceDate(preset.createdAt))
        .take();
}

JsonStatus fromJson(const Json& j, ColorGradePreset& out)
{
    if (!j.is_object())
        return std::unexpected(jsonError(QStringLiteral("expected an object")));
    ColorGradePreset preset;
    double seconds = 0;
    JsonObjectReader reader(j);
    reader.required("id", preset.id).required("name", preset.name).required("grade", preset.grade);
    reader.required("createdAt", seconds);
    if (!reader.ok())
        return reader.status();
    auto date = dateFromSecondsSinceReferenceDate(seconds);
    if (!date)
        return std::unexpected(jsonError(QStringLiteral("date out of range")).within(QStringLiteral("createdAt")));
    preset.createdAt = *date;
    out = std::move(preset);
    return {};
}

} // namespace oryn
