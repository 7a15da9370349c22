#include "Core/Store/ClipMetadata/ClipTag.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

namespace {

/// A confidence that is not finite is written as zero, so a tag never makes its
/// clip's metadata unwritable.
struct FiniteOrZero {
    static double write(double value) { return std::isfinite(value) ? value : 0.0; }
    static JsonStatus read(const Json& j, double& out)
    {
        if (j.is_null())
            return std::unexpected(jsonError(QStringLiteral("null where a value is required")));
        return fromJson(j, out);
    }
    static double hashKey(double value) { return write(value); }
};

} // namespace

constexpr auto recordFields(std::type_identity<ClipTag>)
{
    return std::tuple{field("id", &ClipTag::id), field("name", &ClipTag::name), field("category", &ClipTag::category),
                      fieldAs<FiniteOrZero>("confidence", &ClipTag::confidence),
                      field("aiGenerated", &ClipTag::aiGenerated)};
}

Json toJson(const ClipTag& tag)
{
    return RecordJson::write(tag);
}

JsonStatus fromJson(const Json& j, ClipTag& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
