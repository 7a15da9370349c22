#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

struct ColorLUT;
struct LUTStackEntry;
struct LUTStack;
struct HueSatCurvePoint;
struct HueSatCurve;
struct SecondaryColorCorrection;

// The stored forms of the colour pipeline's values: keys are the field names in
// declaration order; every key is required except a LUT's "filePath" (left out
// when absent, read back from a missing key or null); enumerations as their raw
// strings; unknown keys ignored; a failed read changes nothing.
Json toJson(const ColorLUT& lut);
JsonStatus fromJson(const Json& j, ColorLUT& out);
Json toJson(const LUTStackEntry& entry);
JsonStatus fromJson(const Json& j, LUTStackEntry& out);
Json toJson(const LUTStack& stack);
JsonStatus fromJson(const Json& j, LUTStack& out);
Json toJson(const HueSatCurvePoint& point);
JsonStatus fromJson(const Json& j, HueSatCurvePoint& out);
Json toJson(const HueSatCurve& curve);
JsonStatus fromJson(const Json& j, HueSatCurve& out);
Json toJson(const SecondaryColorCorrection& correction);
JsonStatus fromJson(const Json& j, SecondaryColorCorrection& out);

/// The texts a clip's "advanced_color_grade" effect stores: compact JSON with every
/// object's keys sorted.
namespace ColorPipelineJson {

std::expected<QString, JsonError> stackText(const LUTStack& stack);
JsonResult<LUTStack> readStack(const QString& text);
std::expected<QString, JsonError> secondariesText(const QList<SecondaryColorCorrection>& secondaries);
JsonResult<QList<SecondaryColorCorrection>> readSecondaries(const QString& text);

} // namespace ColorPipelineJson

} // namespace oryn
