#pragma once

namespace oryn {

/// The parts a title animation moves one after another.
enum class TitleUnitKind { line, word, character };

} // namespace oryn
