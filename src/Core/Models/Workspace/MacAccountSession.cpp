/*
 * Converts the account session to and from JSON through a single list of fields, which the writer
 * and the reader share.
 */
#include "Core/Models/Workspace/MacAccountSession.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<MacAccountSession>)
{
    // Both tokens are listed as ordinary fields, so the JSON is as secret as the session itself.
    // The link date goes through as plain text, with no date conversion.
    return std::tuple{field("userId", &MacAccountSession::userId),
                      field("email", &MacAccountSession::email),
                      field("displayName", &MacAccountSession::displayName),
                      field("syncState", &MacAccountSession::syncState),
                      field("linkedAt", &MacAccountSession::linkedAt),
                      field("accessToken", &MacAccountSession::accessToken),
                      field("refreshToken", &MacAccountSession::refreshToken)};
}

Json toJson(const MacAccountSession& session)
{
    return RecordJson::write(session);
}

JsonStatus fromJson(const Json& j, MacAccountSession& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
