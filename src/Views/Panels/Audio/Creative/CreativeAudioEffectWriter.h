#pragma once

#include "Platform/Foundation/Json.h"

#include <QStringList>

namespace oryn {

struct PanelApplyContext;

/// The creative audio panel's write; one effect per entry, so it fits no row.
namespace CreativeAudioEffectWriter {

/// The creative audio chain: one "audio_creative_" + effect effect appended per
/// entry on the inspector clip, as one step "Creative Audio Effects"; then "N
/// creative effect(s) applied." and closing. An entry with an unknown effect, a
/// value that is not a number or a chain too large to store is refused whole.
void write(const PanelApplyContext& context, const Json& entries);

/// The raw texts of the creative audio effects.
const QStringList& effectTypes();

} // namespace CreativeAudioEffectWriter

} // namespace oryn
