#include "Core/Store/ColorGradePreset.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const ColorGradePreset& preset, size_t seed)
{
    return recordHash(preset, seed);
}

Json toJson(const ColorGradePreset& preset)
{
    return recordToJson(preset);
}

JsonStatus fromJson(const Json& j, ColorGradePreset& out)
{
    return recordFromJson(j, out);
}

} // namespace oryn
