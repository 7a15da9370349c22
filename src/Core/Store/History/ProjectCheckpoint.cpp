#include "Core/Store/History/ProjectCheckpoint.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ProjectCheckpoint& checkpoint)
{
    return recordToJson(checkpoint);
}

JsonStatus fromJson(const Json& j, ProjectCheckpoint& out)
{
    return recordFromJson(j, out);
}

} // namespace oryn
