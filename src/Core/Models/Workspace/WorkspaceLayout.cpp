/*
 * Creates layouts under a fresh id and leaves JSON conversion and hashing to RecordJson, so the
 * struct's field table, not this code, decides what is stored.
 */
#include "Core/Models/Workspace/WorkspaceLayout.h"

#include "Platform/Foundation/RecordJson.h"

#include "Platform/Foundation/Uuid.h"

namespace oryn {

WorkspaceLayout WorkspaceLayout::make(const QString& name, const QString& icon, bool isBuiltIn)
{
    // Members not set here keep the struct's defaults, such as zero widths and a visible timeline.
    WorkspaceLayout layout;
    layout.id = newUuidString();
    layout.name = name;
    layout.icon = icon;
    layout.isBuiltIn = isBuiltIn;
    return layout;
}

Json toJson(const WorkspaceLayout& layout)
{
    return RecordJson::write(layout);
}

JsonStatus fromJson(const Json& json, WorkspaceLayout& out)
{
    return RecordJson::read(json, out);
}

size_t qHash(const WorkspaceLayout& layout, size_t seed)
{
    return RecordJson::hash(layout, seed);
}

} // namespace oryn
