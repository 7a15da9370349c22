#include "Core/Store/History/ProjectVersion.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ProjectVersion& version)
{
    return RecordJson::write(version);
}

JsonStatus fromJson(const Json& j, ProjectVersion& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
