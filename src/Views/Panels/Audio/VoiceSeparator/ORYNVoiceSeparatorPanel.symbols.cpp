#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNVoiceSeparatorPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"waveform.badge.mic", u"audio-input-microphone"},
        {u"circles.hexagonpath", u"view-grid"},
        {u"pianokeys", u"media-album-track"},
    };
    // clang-format on
    table.declare(entries);
}
