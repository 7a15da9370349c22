#pragma once

#include "Core/Store/Publishing/PublishingPackStore.h"

namespace oryn {

class ApprovalCenter;

/// Publishing packs go through the approval register: a pack's request is a
/// "publish" approval, and the register's decisions move the pack on.
namespace PublishingPackApprovals {

/// Files a pack's request in `center` (expiring after 72 hours); gives its id.
PublishingPackStore::ApprovalRequester requester(ApprovalCenter& center);
/// Passes every decision of `center` on a pack's request to `packs`, now and
/// whenever the register changes, for as long as both exist.
void follow(ApprovalCenter& center, PublishingPackStore& packs);
/// The application's packs, in the user defaults, requesting and following their
/// approvals in the shared approval register.
PublishingPackStore& shared();

} // namespace PublishingPackApprovals

} // namespace oryn
