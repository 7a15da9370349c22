/*
 * Implements the JSON functions of the publish target, result, referrer and analytics records by
 * handing each one to RecordJson. The headers declare plain functions and do not include
 * RecordJson.h, so code that only needs to convert a record can do without it.
 */
#include "Core/Models/Publish/PublishAnalytics.h"
#include "Core/Models/Publish/PublishResult.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const PublishTarget& target)
{
    return RecordJson::write(target);
}

JsonStatus fromJson(const Json& j, PublishTarget& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const PublishResult& result)
{
    return RecordJson::write(result);
}

JsonStatus fromJson(const Json& j, PublishResult& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const PublishReferrer& referrer)
{
    return RecordJson::write(referrer);
}

JsonStatus fromJson(const Json& j, PublishReferrer& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const PublishAnalytics& analytics)
{
    return RecordJson::write(analytics);
}

JsonStatus fromJson(const Json& j, PublishAnalytics& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
