/*
 * Hashes, writes and reads a preset through RecordJson, so the three follow one field list, the
 * preset's own fields().
 */
#include "Core/Store/ColorGradePreset.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const ColorGradePreset& preset, size_t seed)
{
    return RecordJson::hash(preset, seed);
}

Json toJson(const ColorGradePreset& preset)
{
    return RecordJson::write(preset);
}

JsonStatus fromJson(const Json& j, ColorGradePreset& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
