#pragma once

#include "Core/Models/AI/AIEditIntent.h"

#include <optional>

namespace oryn {

class EditorStore;
struct AICommandText;

/// The intents the in-house workflow's agent rows send, built from the command
/// and the values the store holds when the command arrives: the playhead, the
/// selection in timeline order, the learning thresholds and the project's name.
namespace InHouseAgentIntents {

/// The loudness run's row, and the level pass's, which hands a command naming a
/// loudness ("normalize the audio to -16") to the loudness run.
inline constexpr int kNormalizeAudioRow = 25;
inline constexpr int kNormalizeLevelsRow = 51;

/// The intent of agent row `row` (14, 17–38), none for any other row.
std::optional<AIEditIntent> intentFor(int row, const AICommandText& text, const EditorStore& store);

} // namespace InHouseAgentIntents

} // namespace oryn
