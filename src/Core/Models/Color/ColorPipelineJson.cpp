/*
 * Gives the colour pipeline's records their JSON forms by handing each one to the generic record
 * reader and writer. The text functions at the end build on these overloads, turning a whole stack
 * or list of secondaries into a string and back.
 */
#include "Core/Models/Color/ColorPipelineJson.h"

#include "Core/Models/Color/LUTStack.h"
#include "Core/Models/Color/SecondaryColorCorrection.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ColorLUT& lut)
{
    // The keys come from the record's own field list, so renaming a field there changes the stored
    // form.
    return RecordJson::write(lut);
}
JsonStatus fromJson(const Json& j, ColorLUT& out)
{
    return RecordJson::read(j, out);
}
Json toJson(const LUTStackEntry& entry)
{
    return RecordJson::write(entry);
}
JsonStatus fromJson(const Json& j, LUTStackEntry& out)
{
    return RecordJson::read(j, out);
}
Json toJson(const LUTStack& stack)
{
    return RecordJson::write(stack);
}
JsonStatus fromJson(const Json& j, LUTStack& out)
{
    return RecordJson::read(j, out);
}
Json toJson(const HueSatCurvePoint& point)
{
    return RecordJson::write(point);
}
JsonStatus fromJson(const Json& j, HueSatCurvePoint& out)
{
    return RecordJson::read(j, out);
}
Json toJson(const HueSatCurve& curve)
{
    return RecordJson::write(curve);
}
JsonStatus fromJson(const Json& j, HueSatCurve& out)
{
    return RecordJson::read(j, out);
}
Json toJson(const SecondaryColorCorrection& correction)
{
    return RecordJson::write(correction);
}
JsonStatus fromJson(const Json& j, SecondaryColorCorrection& out)
{
    return RecordJson::read(j, out);
}

namespace ColorPipelineJson {
namespace {

// An encoding failure is passed on as the error, so a caller can tell it from a valid text. Sorted
// keys keep the text independent of the order in which fields are declared.
template <class T>
std::expected<QString, JsonError> sortedText(const T& value)
{
    const auto bytes = encodeJson(toJson(value), JsonStyle{false, true, true});
    if (!bytes)
        return std::unexpected(bytes.error());
    return QString::fromUtf8(*bytes);
}

} // namespace

std::expected<QString, JsonError> stackText(const LUTStack& stack)
{
    return sortedText(stack);
}

JsonResult<LUTStack> readStack(const QString& text)
{
    // Converts back to the UTF-8 bytes the writer produced, so names outside ASCII survive the
    // round trip.
    return decodeValue<LUTStack>(text.toUtf8());
}

std::expected<QString, JsonError> secondariesText(const QList<SecondaryColorCorrection>& secondaries)
{
    return sortedText(secondaries);
}

JsonResult<QList<SecondaryColorCorrection>> readSecondaries(const QString& text)
{
    return decodeValue<QList<SecondaryColorCorrection>>(text.toUtf8());
}

} // namespace ColorPipelineJson

} // namespace oryn
