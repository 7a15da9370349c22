/*
 * Converts an account session to and from a JSON object, using the same key names in both
 * directions. On reading, syncState is the one required key; the chained reads share one status,
 * which is tested once at the end.
 */
#include "Core/Models/MacAccountSession.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const MacAccountSession& session)
{
    return JsonObjectWriter()
        .put("userId", session.userId)
        .put("email", session.email)
        .put("displayName", session.displayName)
        .put("syncState", session.syncState)
        .put("linkedAt", session.linkedAt)
        .put("accessToken", session.accessToken)
        .put("refreshToken", session.refreshToken)
        .take();
}

JsonStatus fromJson(const Json& j, MacAccountSession& out)
{
    // Filled in place of out, so a failed read leaves the caller's session as it was.
    MacAccountSession value;
    JsonObjectReader reader(j);
    reader.optional("userId", value.userId)
        .optional("email", value.email)
        .optional("displayName", value.displayName)
        .required("syncState", value.syncState)
        .optional("linkedAt", value.linkedAt)
        .optional("accessToken", value.accessToken)
        .optional("refreshToken", value.refreshToken);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

} // namespace oryn
