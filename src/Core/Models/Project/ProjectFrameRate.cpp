/*
 * Maps each offered frame rate to its number and back through one table, which also supplies the
 * labels, the list of choices and the JSON form. The number is the rate's identity, so lookups
 * compare doubles exactly. The hash of the creation settings uses it as well.
 */
#include "Core/Models/Project/ProjectFrameRate.h"
#include "Core/Models/Project/ProjectCreationSettings.h"

#include "Core/Models/ModelHash.h"
#include "Core/Models/RationalFrameRate.h"
#include "Platform/Foundation/JsonCodec.h"

#include <array>
#include <cmath>

namespace oryn {

namespace {

struct RateCase {
    ProjectFrameRate rate;
    double value;
};

// The order is what allProjectFrameRates returns, so a new rate goes in by speed. A rate missing
// here gets 0 from rawValue.
constexpr std::array<RateCase, 8> kRates{{
    {ProjectFrameRate::fps23_976, 24000.0 / 1001.0},
    {ProjectFrameRate::fps24, 24.0},
    {ProjectFrameRate::fps25, 25.0},
    {ProjectFrameRate::fps29_97, 30000.0 / 1001.0},
    {ProjectFrameRate::fps30, 30.0},
    {ProjectFrameRate::fps50, 50.0},
    {ProjectFrameRate::fps59_94, 60000.0 / 1001.0},
    {ProjectFrameRate::fps60, 60.0},
}};

} // namespace

double rawValue(ProjectFrameRate rate)
{
    for (const auto& c : kRates)
        if (c.rate == rate)
            return c.value;
    return 0;
}

// Exact on purpose: 30000.0 / 1001.0 is about 29.97003, so a typed 29.97 matches nothing.
std::optional<ProjectFrameRate> projectFrameRate(double value)
{
    for (const auto& c : kRates)
        if (c.value == value)
            return c.rate;
    return std::nullopt;
}

QString label(ProjectFrameRate rate)
{
    return RationalFrameRate::fromFramesPerSecond(rawValue(rate)).label() + QStringLiteral(" fps");
}

QList<ProjectFrameRate> allProjectFrameRates()
{
    QList<ProjectFrameRate> result;
    for (const auto& c : kRates)
        result.append(c.rate);
    return result;
}

Json toJson(ProjectFrameRate rate)
{
    return Json(rawValue(rate));
}

JsonStatus fromJson(const Json& j, ProjectFrameRate& out)
{
    double value = 0;
    if (auto status = oryn::fromJson(j, value); !status)
        return status;
    // A readable number still has to be in the table; out is written only after both checks pass.
    const auto rate = projectFrameRate(value);
    if (!rate)
        return std::unexpected(jsonError(QStringLiteral("%1 is not an offered frame rate").arg(value)));
    out = *rate;
    return {};
}

size_t qHash(const ProjectCreationSettings& s, size_t seed)
{
    // The URL is reduced to its own hash first, and the seed enters through hashFields.
    return hashFields(seed, s.name, static_cast<qint64>(::qHash(s.saveLocation)), s.width, s.height,
                      rawValue(s.frameRate), s.colorSpace, s.startingTimelineName);
}

} // namespace oryn
