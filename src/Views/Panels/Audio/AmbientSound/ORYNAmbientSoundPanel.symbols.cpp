#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAmbientSoundPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"waveform.circle.fill", u"view-media-equalizer"},
        {u"house.fill", u"go-home"},
        {u"building.2.fill", u"globe"},
        {u"leaf.fill", u"flower-shape"},
        {u"cup.and.saucer.fill", u"food"},
    };
    // clang-format on
    table.declare(entries);
}
