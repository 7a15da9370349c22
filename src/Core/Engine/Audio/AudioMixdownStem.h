#pragma once

#include "Core/Models/Audio/StemType.h"

namespace oryn {

/// One stem of a mixdown with the panel's settings: level (dB) and pan apply to
/// its clips in the full mix and in its own file; a muted stem (or, while any stem
/// is soloed, one that is not) is left out of the full mix and not written; a
/// stem that is not enabled gets no file of its own. The full mix's own row sets
/// the full mix file's level.
struct AudioMixdownStem {
    StemType stemType = StemType::dialogue;
    double levelDB = 0;
    double pan = 0;
    bool isMuted = false;
    bool isSoloed = false;
    bool isEnabled = true;

    bool operator==(const AudioMixdownStem&) const = default;
};

} // namespace oryn
