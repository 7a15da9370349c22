#include "Core/Store/History/ProjectSnapshot.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ProjectSnapshot& snapshot)
{
    return recordToJson(snapshot);
}

JsonStatus fromJson(const Json& j, ProjectSnapshot& out)
{
    return recordFromJson(j, out);
}

} // namespace oryn
