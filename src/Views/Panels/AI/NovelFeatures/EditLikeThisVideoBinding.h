#pragma once

#include "AI/Director/EditLikeThisVideoServices.h"

namespace oryn {

class AIDirector;
class ChannelReferenceClient;

/// Connects the edit-like-this-video engine to the services it calls: the
/// channel-reference client resolves the address, fetches and adopts the channel's
/// style DNA, and the AI director takes the plan as its active one. The engine and
/// the channel client live in different feature folders, so the views bind them.
namespace EditLikeThisVideoBinding {

/// The engine's outside calls through `client` and `director`, which must outlive
/// the engine's use of them.
EditLikeThisVideoServices services(ChannelReferenceClient& client, AIDirector& director);

/// Binds the shared engine to the shared channel client and the shared director.
void bindShared();

} // namespace EditLikeThisVideoBinding

} // namespace oryn
