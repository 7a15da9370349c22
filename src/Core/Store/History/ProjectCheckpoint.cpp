#include "Core/Store/History/ProjectCheckpoint.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ProjectCheckpoint& checkpoint)
{
    return RecordJson::write(checkpoint);
}

JsonStatus fromJson(const Json& j, ProjectCheckpoint& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
