#include "Core/Store/History/ProjectSnapshot.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ProjectSnapshot& snapshot)
{
    return RecordJson::write(snapshot);
}

JsonStatus fromJson(const Json& j, ProjectSnapshot& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
