#pragma once

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/LoopbackHttpServer.h"

namespace oryn::StandinReplies {

/// A refusal as the services send it: {"ok": false, "error": message} with `status`.
inline LoopbackResponse failure(int status, const char* message)
{
    Json body = Json::object();
    body["ok"] = false;
    body["error"] = message;
    return LoopbackResponse::json(status, encodeJson(body).value_or("{}"));
}

} // namespace oryn::StandinReplies
