#include "Core/Services/AccountWireFormat.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const RemoteAuthSession& value)
{
    return JsonObjectWriter()
        .put("userId", value.userId)
        .put("email", value.email)
        .put("username", value.username)
        .put("displayName", value.displayName)
        .put("accessToken", value.accessToken)
        .put("refreshToken", value.refreshToken)
        .take();
}

JsonStatus fromJson(const Json& j, RemoteAuthSession& out)
{
    RemoteAuthSession value;
    JsonObjectReader reader(j);
    reader.required("userId", value.userId)
        .optional("email", value.email)
        .optional("username", value.username)
        .optional("displayName", value.displayName)
        .optional("accessToken", value.accessToken)
        .optional("refreshToken", value.refreshToken);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

Json toJson(const RemoteAuthResponse& value)
{
    return JsonObjectWriter()
        .put("ok", value.ok)
        .put("session", value.session)
        .put("error", value.error)
        .put("errors", value.errors)
        .take();
}

JsonStatus fromJson(const Json& j, RemoteAuthResponse& out)
{
    RemoteAuthResponse value;
    JsonObjectReader reader(j);
    reader.required("ok", value.ok)
        .optional("session", value.session)
        .optional("error", value.error)
        .optional("errors", value.errors);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

Json toJson(const RemoteRefreshResponse& value)
{
    return JsonObjectWriter()
        .put("ok", value.ok)
        .put("accessToken", value.accessToken)
        .put("refreshToken", value.refreshToken)
        .put("expiresInSeconds", value.expiresInSeconds)
        .put("error", value.error)
        .take();
}

JsonStatus fromJson(const Json& j, RemoteRefreshResponse& out)
{
    RemoteRefreshResponse value;
    JsonObjectReader reader(j);
    reader.required("ok", value.ok)
        .optional("accessToken", value.accessToken)
        .optional("refreshToken", value.refreshToken)
        .optional("expiresInSeconds", value.expiresInSeconds)
        .optional("error", value.error);
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

} // namespace oryn
