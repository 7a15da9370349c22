/*
 * Hashes a basic grade and converts it to and from JSON; both conversions go through one field
 * table.
 */
#include "Core/Models/Color/GradeParams.h"

#include "Platform/Foundation/RecordJson.h"

#include <QHashFunctions>

namespace oryn {

namespace {
// Equal values hash alike: 0.0 and -0.0 compare equal.
double normalised(double v)
{
    // The comparison also holds for -0.0, so both zeros come out as 0.0; other values pass
    // unchanged.
    return v == 0 ? 0.0 : v;
}
} // namespace

size_t qHash(const GradeParams& g, size_t seed)
{
    return qHashMulti(seed, normalised(g.exposure), normalised(g.contrast), normalised(g.brightness),
                      normalised(g.highlights), normalised(g.shadows), normalised(g.saturation),
                      normalised(g.temperature), normalised(g.tint), g.sceneName);
}

// The quoted names are the stored keys. Since all nine are required on reading, renaming one makes
// presets saved earlier fail to load.
constexpr auto recordFields(std::type_identity<GradeParams>)
{
    using G = GradeParams;
    return std::tuple{
        field("exposure", &G::exposure),       field("contrast", &G::contrast), field("brightness", &G::brightness),
        field("highlights", &G::highlights),   field("shadows", &G::shadows),   field("saturation", &G::saturation),
        field("temperature", &G::temperature), field("tint", &G::tint),         field("sceneName", &G::sceneName)};
}

Json toJson(const GradeParams& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, GradeParams& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
