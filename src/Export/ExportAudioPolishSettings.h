#pragma once

namespace oryn {

enum class ExportAudioLevelMode { standard, alternate, reduced };

struct ExportAudioPolishSettings {
    bool enabled = false;
    ExportAudioLevelMode mode = ExportAudioLevelMode::standard;
    bool headroom = false;
    bool limit = false;
    bool attenuate = false;
};

} // namespace oryn
