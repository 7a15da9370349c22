/*
 * Ties the members of the account replies to their JSON names and lets RecordJson do the reading
 * and writing. Each reply type has one field table, used in both directions, so a renamed key
 * changes what is sent and what is accepted alike.
 */
#include "Core/Services/AccountWireFormat.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The tag argument carries only a type: it tells the overloads apart, and its template argument
// lets argument-dependent lookup find them in this namespace.
constexpr auto recordFields(std::type_identity<RemoteAuthSession>)
{
    return std::tuple{
        field("userId", &RemoteAuthSession::userId),           field("email", &RemoteAuthSession::email),
        field("username", &RemoteAuthSession::username),       field("displayName", &RemoteAuthSession::displayName),
        field("accessToken", &RemoteAuthSession::accessToken), field("refreshToken", &RemoteAuthSession::refreshToken)};
}

Json toJson(const RemoteAuthSession& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, RemoteAuthSession& out)
{
    return RecordJson::read(j, out);
}

// Only `ok` is not optional, so a refusal with just `ok` and `error` still decodes.
constexpr auto recordFields(std::type_identity<RemoteAuthResponse>)
{
    return std::tuple{field("ok", &RemoteAuthResponse::ok), field("session", &RemoteAuthResponse::session),
                      field("error", &RemoteAuthResponse::error), field("errors", &RemoteAuthResponse::errors)};
}

Json toJson(const RemoteAuthResponse& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, RemoteAuthResponse& out)
{
    return RecordJson::read(j, out);
}

// A wrongly typed `expiresInSeconds` still makes the whole reply undecodable, although nothing
// uses its value.
constexpr auto recordFields(std::type_identity<RemoteRefreshResponse>)
{
    return std::tuple{field("ok", &RemoteRefreshResponse::ok),
                      field("accessToken", &RemoteRefreshResponse::accessToken),
                      field("refreshToken", &RemoteRefreshResponse::refreshToken),
                      field("expiresInSeconds", &RemoteRefreshResponse::expiresInSeconds),
                      field("error", &RemoteRefreshResponse::error)};
}

Json toJson(const RemoteRefreshResponse& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, RemoteRefreshResponse& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
