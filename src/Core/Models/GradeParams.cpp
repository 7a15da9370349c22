/*
 * Hashes grade settings and carries them to and from JSON. Writer and reader share the same nine
 * keys, so a key changed in one must change in the other. Reading builds a separate value and
 * hands it over only at the end.
 */
#include "Core/Models/GradeParams.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QHashFunctions>

namespace oryn {

namespace {
// Equal values hash alike: 0.0 and -0.0 compare equal.
double normalised(double v)
{
    // The test is true for -0.0 as well, which therefore comes back as 0.0; other values pass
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

Json toJson(const GradeParams& g)
{
    return JsonObjectWriter()
        .put("exposure", g.exposure)
        .put("contrast", g.contrast)
        .put("brightness", g.brightness)
        .put("highlights", g.highlights)
        .put("shadows", g.shadows)
        .put("saturation", g.saturation)
        .put("temperature", g.temperature)
        .put("tint", g.tint)
        .put("sceneName", g.sceneName)
        .take();
}

JsonStatus fromJson(const Json& j, GradeParams& out)
{
    // Rejects arrays, numbers and null with a clear message before the reader looks for any key.
    if (!j.is_object())
        return std::unexpected(jsonError(QStringLiteral("expected an object")));
    // Filled in place of `out`, so a failure halfway leaves the caller's settings as they were.
    GradeParams g;
    JsonObjectReader reader(j);
    // All nine keys are required; the chain is checked once, after the last of them.
    reader.required("exposure", g.exposure)
        .required("contrast", g.contrast)
        .required("brightness", g.brightness)
        .required("highlights", g.highlights)
        .required("shadows", g.shadows)
        .required("saturation", g.saturation)
        .required("temperature", g.temperature)
        .required("tint", g.tint)
        .required("sceneName", g.sceneName);
    if (!reader.ok())
        return reader.status();
    out = std::move(g);
    return {};
}

} // namespace oryn
