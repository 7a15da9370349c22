/*
 * Stores a mosaic cell as JSON and reads it back, with one field list serving both directions.
 */
#include "Core/Models/Workspace/LayoutCell.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The return type is deduced, so this definition stands ahead of the functions that rely on it.
constexpr auto recordFields(std::type_identity<LayoutCell>)
{
    // The quoted names are the stored keys: renaming a member is harmless, but changing a string
    // makes existing text lose that field.
    return std::tuple{field("id", &LayoutCell::id),
                      field("x", &LayoutCell::x),
                      field("y", &LayoutCell::y),
                      field("w", &LayoutCell::w),
                      field("h", &LayoutCell::h),
                      field("assignedClipName", &LayoutCell::assignedClipName),
                      field("borderWidth", &LayoutCell::borderWidth),
                      field("cornerRadius", &LayoutCell::cornerRadius)};
}

Json toJson(const LayoutCell& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, LayoutCell& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
