#pragma once

#include "Platform/Foundation/Json.h"

namespace oryn {

struct PanelApplyContext;

/// Dual-system sync results recorded as effects on the clips they name, one per
/// synced candidate, so they fit no row.
namespace DualSystemSyncEffectWriter {

/// Dual-system sync: each synced candidate appends "dual_system_sync" to the first
/// storyline clip of its video clip's name, as one step "Dual-System Sync (n
/// clips)"; then the message and closing. n counts the synced candidates.
void write(const PanelApplyContext& context, const Json& candidates);

} // namespace DualSystemSyncEffectWriter

} // namespace oryn
