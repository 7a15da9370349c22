#include "App/SocialAccountMapping/SocialAccountRecord.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const SocialAccountRecord& record)
{
    return RecordJson::write(record);
}

JsonStatus fromJson(const Json& j, SocialAccountRecord& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
