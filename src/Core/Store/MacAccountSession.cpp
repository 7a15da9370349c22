#include "Core/Store/MacAccountSession.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const MacAccountSession& value)
{
    return JsonObjectWriter()
        .put("userId", value.userId)
        .put("email", value.email)
        .put("displayName", value.displayName)
        .put("syncState", value.syncState)
        .put("linkedAt", value.linkedAt)
        .put("accessToken", value.accessToken)
        .put("refreshToken", value.refreshToken)
        .take();
}

JsonStatus fromJson(const Json& j, MacAccountSession& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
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
