#include "Core/Store/History/ProjectVersion.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ProjectVersion& version)
{
    return recordToJson(version);
}

JsonStatus fromJson(const Json& j, ProjectVersion& out)
{
    return recordFromJson(j, out);
}

} // namespace oryn
