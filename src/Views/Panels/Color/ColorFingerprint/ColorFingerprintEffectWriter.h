#pragma once

#include "Platform/Foundation/Json.h"

namespace oryn {

struct PanelApplyContext;

/// The colour fingerprint panel's group match; one entry per fingerprint's clip,
/// so it fits no row.
namespace ColorFingerprintEffectWriter {

/// Colour fingerprints matched as groups: each fingerprint's clip (the first of
/// its name, storyline then connected clips) gets a "colorMatch" entry whose
/// targets are the means of its group (its own values without a group), as one
/// step "Color Match Group". No message; the panel stays open.
void write(const PanelApplyContext& context, const Json& fingerprints);

} // namespace ColorFingerprintEffectWriter

} // namespace oryn
