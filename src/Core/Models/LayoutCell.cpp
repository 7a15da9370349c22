/*
 * Carries one layout cell to and from JSON, with all-or-nothing reading.
 */
#include "Core/Models/LayoutCell.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const LayoutCell& c)
{
    return JsonObjectWriter()
        .put("id", c.id)
        .put("x", c.x)
        .put("y", c.y)
        .put("w", c.w)
        .put("h", c.h)
        .put("assignedClipName", c.assignedClipName)
        .put("borderWidth", c.borderWidth)
        .put("cornerRadius", c.cornerRadius)
        .take();
}

JsonStatus fromJson(const Json& j, LayoutCell& out)
{
    LayoutCell c;
    JsonObjectReader r(j);
    // Only the clip name may be missing, as a cell can stand without a clip. Position, size,
    // border and corner radius must be present, or the whole cell fails.
    r.required("id", c.id)
        .required("x", c.x)
        .required("y", c.y)
        .required("w", c.w)
        .required("h", c.h)
        .optional("assignedClipName", c.assignedClipName)
        .required("borderWidth", c.borderWidth)
        .required("cornerRadius", c.cornerRadius);
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
